/*
 * Keeps a day's entries whole and, beside them, a list of indexes of those the chosen filter lets
 * through. A view's row is looked up in that list first and then among the entries. SetEntries and
 * SetFilter both rebuild the list within a model reset, and filtering looks at an entry's kind
 * alone. The words of a cell are made when data is called for it, from a table that gives a kind
 * both its label and its filter.
 */
#include "journal/JournalTableModel.h"

#include <array>
#include <utility>

#include "core/TextFormats.h"

namespace {

// Ties a kind to its label and to the filter that picks it out. A part of All matches no narrower
// filter, so a warning or a message is hidden under Exam, Programme and Notes.
struct TKindWords {
    const char* kind;
    const char* words;
    TJournalTableModel::TFilter part;
};

using TFilter = TJournalTableModel::TFilter;

// Every kind's short Japanese name, and the part of the day it belongs to.
constexpr std::array kKinds{
    TKindWords{JournalKind::kPeriod, "計時", TFilter::Programme},
    TKindWords{JournalKind::kWarning, "予告", TFilter::All},
    TKindWords{JournalKind::kEnd, "終了", TFilter::Programme},
    TKindWords{JournalKind::kOvertime, "超過", TFilter::Programme},
    TKindWords{JournalKind::kStop, "中断", TFilter::Exam},
    TKindWords{JournalKind::kResume, "再開", TFilter::Exam},
    TKindWords{JournalKind::kItemStart, "項目開始", TFilter::Programme},
    TKindWords{JournalKind::kItemEnd, "項目終了", TFilter::Programme},
    TKindWords{JournalKind::kPaperStart, "試験開始", TFilter::Exam},
    TKindWords{JournalKind::kPaperStop, "試験中断", TFilter::Exam},
    TKindWords{JournalKind::kPaperResume, "試験再開", TFilter::Exam},
    TKindWords{JournalKind::kPaperFinish, "試験終了", TFilter::Exam},
    TKindWords{JournalKind::kBreakStart, "休憩開始", TFilter::Exam},
    TKindWords{JournalKind::kBreakEnd, "休憩終了", TFilter::Exam},
    TKindWords{JournalKind::kMessage, "伝言", TFilter::All},
    TKindWords{JournalKind::kMessageClear, "伝言消去", TFilter::All},
    TKindWords{JournalKind::kTrust, "時計", TFilter::All},
    TKindWords{JournalKind::kWeb, "ウェブ", TFilter::All},
    TKindWords{JournalKind::kRequest, "要求", TFilter::All},
    TKindWords{JournalKind::kNote, "メモ", TFilter::Notes},
};

// Walks the table comparing text and gives null for a kind the table lacks, which the callers must
// handle. The pointer leads into a constant table, so it stays good.
const TKindWords* KindOf(const std::string& kind) {
    for (const TKindWords& known : kKinds) {
        if (kind == known.kind) {
            return &known;
        }
    }
    return nullptr;
}

// A note and a message say their text; anything else its fields as "key=value".
QString EntryText(const TJournalEntry& entry) {
    // The text stands bare when it is the sole field; with a second field beside it, it is written
    // as a pair like the rest.
    if (entry.fields.size() == 1 && entry.fields.contains("text")) {
        return QString::fromStdString(entry.Field("text"));
    }
    QString text;
    for (const auto& [key, value] : entry.fields) {
        if (!text.isEmpty()) {
            text += QLatin1Char(' ');
        }
        text += QString::fromStdString(key) + QLatin1Char('=') + QString::fromStdString(value);
    }
    return text;
}

QString CellText(const TJournalEntry& entry, int column) {
    switch (column) {
        case TJournalTableModel::kTime: {
            const TDateTimeParts p = DecodeDateTime(entry.at);
            return QString::fromStdString(Format("%02d:%02d:%02d", p.hour, p.minute, p.second));
        }
        case TJournalTableModel::kKind: {
            const TKindWords* known = KindOf(entry.kind);
            // A kind the table lacks is shown by its raw name rather than as an empty cell.
            return known != nullptr ? QString::fromUtf8(known->words)
                                    : QString::fromStdString(entry.kind);
        }
        case TJournalTableModel::kText:
            return EntryText(entry);
        default:
            return QString::fromStdString(entry.source);
    }
}

}  // namespace

TJournalTableModel::TJournalTableModel(QObject* parent) : QAbstractTableModel(parent) {}

bool TJournalTableModel::Shows(TFilter filter, const std::string& kind) {
    if (filter == TFilter::All) {
        return true;
    }
    // A kind the table lacks passes under All but under no narrower filter, as no part is known
    // for it.
    const TKindWords* known = KindOf(kind);
    return known != nullptr && known->part == filter;
}

// The indexes in shown_ belong to the old entries until Refilter has run, so both change within
// one reset and no view reads between them.
void TJournalTableModel::SetEntries(std::vector<TJournalEntry> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    Refilter();
    endResetModel();
}

void TJournalTableModel::SetFilter(TFilter filter) {
    beginResetModel();
    filter_ = filter;
    Refilter();
    endResetModel();
}

// Has to follow every change of entries_ or filter_. The order of the entries is kept: stop, note,
// resume under Exam gives shown_ = {0, 2}.
void TJournalTableModel::Refilter() {
    shown_.clear();
    shown_.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (Shows(filter_, entries_[i].kind)) {
            shown_.push_back(static_cast<int>(i));
        }
    }
}

int TJournalTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and the cells of a table have no rows beneath them.
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int TJournalTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant TJournalTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() ||
        static_cast<std::size_t>(index.row()) >= shown_.size()) {
        return {};
    }
    // With shown_ = {0, 2}, row 1 reads entries_[2].
    return CellText(entries_[static_cast<std::size_t>(shown_[index.row()])], index.column());
}

QVariant TJournalTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
        return {};
    }
    static const std::array<QString, kColumnCount> kHeaders{
        QStringLiteral("時刻"), QStringLiteral("種類"), QStringLiteral("内容"),
        QStringLiteral("出所")};
    return section >= 0 && section < kColumnCount ? kHeaders[static_cast<std::size_t>(section)]
                                                  : QVariant();
}
