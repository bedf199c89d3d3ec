/*
 * Presents the runner's programme to a table view and turns typed text into requests for edits.
 * The items are read from the runner as their cells are asked for, while the row count and the
 * texts of the two time columns are kept here, so that old and new can be compared. The runner's
 * signals lead to Sync and the passing of time to RefreshTimes; both refill the texts through
 * ReadTimes. Typed text goes through setData and WithField and leaves as editAsked or editRefused:
 * the cell itself changes only when the runner holds the edited programme.
 */
#include "programme/ProgrammeTableModel.h"

#include <QColor>
#include <QFont>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "core/LaunchOptions.h"
#include "core/ProgrammeColumns.h"
#include "core/ProgrammeFields.h"
#include "core/TextFormats.h"
#include "model/ProgrammeRunner.h"

namespace {

using TColumn = TProgrammeTableModel::TColumn;

// Pale enough for black text, and unlike the looks of the clock's warnings.
const QColor kRunningBackground(214, 232, 255);
const QColor kPassedText(120, 120, 120);

QString Heading(int column) {
    switch (column) {
        case TColumn::Planned:
            return QStringLiteral("予定");
        case TColumn::Projected:
            return QStringLiteral("見込み");
        case TColumn::Duration:
            return QStringLiteral("時間");
        case TColumn::Start:
            return QStringLiteral("開始");
        case TColumn::Yellow:
            return QStringLiteral("黄");
        case TColumn::Red:
            return QStringLiteral("赤");
        case TColumn::Title:
            return QStringLiteral("タイトル");
        default:
            return QStringLiteral("メモ");
    }
}

QString HeadingTip(int column) {
    switch (column) {
        case TColumn::Planned:
            return QStringLiteral("予定どおりに進んだときの開始");
        case TColumn::Projected:
            return QStringLiteral("いまの進み方での開始の見込み");
        case TColumn::Duration:
            return QStringLiteral("H:MM か H:MM:SS");
        case TColumn::Start:
            return QStringLiteral(
                "空欄: 次へで始める、linked: 前の項目に続けて、HH:MM: その時刻に");
        case TColumn::Yellow:
            return QStringLiteral("黄色になる、終わりの何分前 (空欄: 設定のまま)");
        case TColumn::Red:
            return QStringLiteral("赤になる、終わりの何分前 (空欄: 設定のまま)");
        default:
            return {};
    }
}

// The file's column that keeps a field edited in the table.
TProgrammeColumn FileColumn(int column) {
    // Planned and Projected have no column in the file and would fall to Note here, so callers
    // sort them out first: data() answers them before it gets this far, and setData() by
    // Editable().
    switch (column) {
        case TColumn::Duration:
            return TProgrammeColumn::Duration;
        case TColumn::Start:
            return TProgrammeColumn::Start;
        case TColumn::Yellow:
            return TProgrammeColumn::Yellow;
        case TColumn::Red:
            return TProgrammeColumn::Red;
        case TColumn::Title:
            return TProgrammeColumn::Title;
        default:
            return TProgrammeColumn::Note;
    }
}

bool Editable(int column) {
    return column != TColumn::Planned && column != TColumn::Projected;
}

// The item with one field read from its text, or why the text is refused: by the rules of a
// programme file's fields, so an edit is refused where the file would be.
TOptionValue<TProgrammeItem> WithField(TProgrammeItem item, int column, const std::string& text) {
    // The item is a copy, so a refused text leaves the runner's own untouched. The field is read
    // first, and only one that reads well has the whole item checked, since a value good by itself
    // may not fit the item's other fields.
    std::string fault = ApplyField(FileColumn(column), text, item);
    if (fault.empty()) {
        fault = CheckItem(item).value_or(std::string());
    }
    if (!fault.empty()) {
        return {std::nullopt, std::move(fault)};
    }
    return {item, {}};
}

QString ClockText(TDateTime moment) {
    return QString::fromStdString(FormatClock(moment, false, true).clock);
}

QFont Bold() {
    // Only the weight is set: in the cells, the view's delegate fills in family and size from the
    // view's own font.
    QFont font;
    font.setBold(true);
    return font;
}

}  // namespace

TProgrammeTableModel::TProgrammeTableModel(TProgrammeRunner& runner, QObject* parent)
    : QAbstractTableModel(parent), runner_(runner) {
    // Both signals lead to the same Sync. They tell later changes only, so the first rows and
    // times are read by hand below; no view is attached yet, and no reset is needed.
    connect(&runner_, &TProgrammeRunner::programmeChanged, this, &TProgrammeTableModel::Sync);
    connect(&runner_, &TProgrammeRunner::runningChanged, this, &TProgrammeTableModel::Sync);
    rows_ = RunnerRows();
    ReadTimes();
}

int TProgrammeTableModel::rowCount(const QModelIndex& parent) const {
    // The count last told to the views, not the runner's present one: once a view is attached it
    // changes only inside a model reset. A valid parent is a cell, and cells have no children in a
    // table.
    return parent.isValid() ? 0 : rows_;
}

int TProgrammeTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TProgrammeTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_) {
        return {};
    }
    const int row = index.row();
    const int column = index.column();
    const int running = runner_.RunningIndex();
    switch (role) {
        // The editor opens with the very text shown, in the form of the file's field, which
        // setData() can read back.
        case Qt::DisplayRole:
        case Qt::EditRole:
            if (column == Planned) {
                return planned_.value(row);
            }
            if (column == Projected) {
                return projected_.value(row);
            }
            return QString::fromStdString(
                FieldText(FileColumn(column), runner_.Programme().items[row]));
        case Qt::TextAlignmentRole:
            return column == Title || column == Note ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                     : QVariant(Qt::AlignCenter);
        case Qt::FontRole:
            return row == running ? QVariant(Bold()) : QVariant();
        case Qt::BackgroundRole:
            return row == running ? QVariant(kRunningBackground) : QVariant();
        // A negative running index, with no item running, is below every row, so nothing is
        // greyed. With index 2, rows 0 and 1 are.
        case Qt::ForegroundRole:
            return row < running ? QVariant(kPassedText) : QVariant();
        default:
            return {};
    }
}

QVariant TProgrammeTableModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
    if (orientation == Qt::Horizontal) {
        switch (role) {
            case Qt::DisplayRole:
                return Heading(section);
            case Qt::ToolTipRole:
                return HeadingTip(section);
            default:
                return {};
        }
    }
    // What is left is the vertical header, whose sections are rows: row 2 reads "3", and "▶ 3"
    // while it runs.
    const bool running = section == runner_.RunningIndex();
    switch (role) {
        case Qt::DisplayRole:
            return (running ? QStringLiteral("▶ ") : QString()) + QString::number(section + 1);
        case Qt::FontRole:
            return running ? QVariant(Bold()) : QVariant();
        default:
            return {};
    }
}

Qt::ItemFlags TProgrammeTableModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    return index.isValid() && Editable(index.column()) ? flags | Qt::ItemIsEditable : flags;
}

bool TProgrammeTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Nothing but an edit of an existing row's own field passes; the two computed columns are
    // turned away even if a caller ignores flags().
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rows_ ||
        !Editable(index.column())) {
        return false;
    }
    const int row = index.row();
    const int column = index.column();
    const TProgrammeItem& item = runner_.Programme().items[row];
    const TOptionValue<TProgrammeItem> edited =
        WithField(item, column, value.toString().trimmed().toStdString());
    if (!edited.value) {
        emit editRefused(QString::fromStdString(Format("%d 行目の「%s」: %s", row + 1,
                                                       Heading(column).toStdString().c_str(),
                                                       edited.error.c_str())));
        return false;
    }
    // A text that leaves the item equal counts as accepted but asks for nothing, so opening and
    // closing an editor adds no undo step.
    if (*edited.value == item) {
        return true;
    }
    // The edit is made on a copy of the whole programme; the runner's own stays as it is until
    // whoever hears editAsked applies it.
    TProgramme programme = runner_.Programme();
    programme.items[row] = *edited.value;
    // A field the file had no column for gets one, so that saving keeps it.
    if (std::ranges::find(programme.columns, FileColumn(column)) == programme.columns.end()) {
        programme.columns.push_back(FileColumn(column));
    }
    emit editAsked(programme, row, Heading(column) + QStringLiteral("の変更"));
    return true;
}

void TProgrammeTableModel::RefreshTimes() {
    // With another count the old and new texts would not match row for row, so the table is synced
    // as a whole instead.
    if (RunnerRows() != rows_) {
        Sync();
        return;
    }
    // ReadTimes() clears the lists before filling them, so the old texts are copied first for the
    // comparison.
    const QStringList planned = planned_;
    const QStringList projected = projected_;
    ReadTimes();
    TellChanged(planned, planned_, Planned);
    TellChanged(projected, projected_, Projected);
}

int TProgrammeTableModel::RunnerRows() const {
    return runner_.Loaded() ? runner_.Count() : 0;
}

// A changed count is a new table; otherwise every cell is told again, the running row's marks
// with them.
void TProgrammeTableModel::Sync() {
    const int rows = RunnerRows();
    if (rows != rows_) {
        // The count and the times change together between begin and end, so that a view never sees
        // the one without the other. A reset also drops the views' selection and current cell,
        // which is why an unchanged count avoids it.
        beginResetModel();
        rows_ = rows;
        ReadTimes();
        endResetModel();
        return;
    }
    ReadTimes();
    // An empty table has no last cell to name: rows_ - 1 would be -1.
    if (rows_ > 0) {
        emit dataChanged(index(0, 0), index(rows_ - 1, ColumnCount - 1));
        emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
    }
}

void TProgrammeTableModel::ReadTimes() {
    planned_.clear();
    projected_.clear();
    if (rows_ == 0) {
        return;
    }
    const TProgrammeTimes times = runner_.Times();
    for (int row = 0; row < rows_; ++row) {
        const auto at = static_cast<std::size_t>(row);
        // A row without a time gets an empty text rather than none, so both lists end up exactly
        // rows_ long. A projected start may be missing in two ways: the list is too short, or its
        // entry holds no value.
        planned_.append(at < times.planned.size() ? ClockText(times.planned[at]) : QString());
        projected_.append(at < times.projected.size() && times.projected[at]
                              ? ClockText(*times.projected[at])
                              : QString());
    }
}

// One notice for the rows from the first text that moved to the last.
void TProgrammeTableModel::TellChanged(const QStringList& before, const QStringList& after,
                                       int column) {
    int first = -1;
    int last = -1;
    for (int row = 0; row < rows_; ++row) {
        if (before.value(row) != after.value(row)) {
            // First is set once and last moves on with each difference: texts changed in rows 2
            // and 5 give one notice for 2 to 5, with 3 and 4 told needlessly but harmlessly.
            first = first < 0 ? row : first;
            last = row;
        }
    }
    if (first >= 0) {
        emit dataChanged(index(first, column), index(last, column), {Qt::DisplayRole});
    }
}
