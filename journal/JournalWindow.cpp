/*
 * Builds a tool window that shows one day of the journal in a table, takes notes and has reports
 * written. The day chooser decides what is read: ShowDays fills it, then ShowEntries reads the
 * chosen day into the model, so the two run in that order. The filter works inside the model and
 * reads nothing again. Adding a note runs the same two steps on the day the note belongs to, and
 * results or refusals are told in the label beside the report buttons.
 */
#include "journal/JournalWindow.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "core/IsoMoment.h"
#include "core/JournalDays.h"
#include "core/TimeSource.h"
#include "journal/JournalTableModel.h"
#include "journal/NoteField.h"
#include "journal/ReportWriter.h"

namespace {

using TFilter = TJournalTableModel::TFilter;

struct TFilterChoice {
    const char* words;
    TFilter filter;
};

// The first choice is the one the chooser starts on, and it matches the model's own initial
// filter, All.
constexpr TFilterChoice kFilters[]{{"すべて", TFilter::All},
                                   {"試験", TFilter::Exam},
                                   {"進行表", TFilter::Programme},
                                   {"メモ", TFilter::Notes}};

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TJournalWindow::TJournalWindow(TJournalDesk& desk, QWidget* parent)
    : QWidget(parent, Qt::Tool), desk_(desk), model_(new TJournalTableModel(this)) {
    setWindowTitle(QStringLiteral("日誌"));
    // The clock ends with its main window, never for want of this one.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The day is read as the window is shown, each time.
    BuildLayout();
    // Possible only after BuildLayout, which creates the field.
    note_->setFocus();
    resize(640, 480);
}

// The days are filled first, because ShowEntries asks the day chooser which day to read.
void TJournalWindow::showEvent(QShowEvent* event) {
    ShowDays();
    ShowEntries();
    QWidget::showEvent(event);
}

QLayout* TJournalWindow::BuildChoosers() {
    day_ = new QComboBox(this);
    day_->setObjectName(QStringLiteral("day"));
    filter_ = new QComboBox(this);
    filter_->setObjectName(QStringLiteral("filter"));
    for (const TFilterChoice& choice : kFilters) {
        filter_->addItem(QString::fromUtf8(choice.words), static_cast<int>(choice.filter));
    }
    // Sent when the user picks a day, not when the program changes the index, so ShowDays can
    // refill the list without a reading for each step.
    connect(day_, &QComboBox::activated, this, &TJournalWindow::ShowEntries);
    // Connected after the choices are added, as adding the first one already changes the index.
    // The filter travels as an int in the item's data.
    connect(filter_, &QComboBox::currentIndexChanged, this,
            [this] { model_->SetFilter(static_cast<TFilter>(filter_->currentData().toInt())); });
    auto* choosers = new QHBoxLayout;
    choosers->addWidget(new QLabel(QStringLiteral("日付"), this));
    choosers->addWidget(day_);
    choosers->addWidget(new QLabel(QStringLiteral("表示"), this));
    choosers->addWidget(filter_);
    choosers->addStretch(1);
    return choosers;
}

QLayout* TJournalWindow::BuildNote() {
    note_ = new TNoteField(desk_.time, this);
    note_->setObjectName(QStringLiteral("note"));
    note_->setMaxLength(kMaxNoteLength);
    note_->setPlaceholderText(QStringLiteral("見たことを書いて Enter"));
    connect(note_, &QLineEdit::returnPressed, this, &TJournalWindow::AddNote);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("メモ"), this));
    row->addWidget(note_, 1);
    return row;
}

QLayout* TJournalWindow::BuildReports() {
    auto* row = new QHBoxLayout;
    for (const QString& suffix : {QStringLiteral("csv"), QStringLiteral("pdf")}) {
        auto* button = new QPushButton(suffix.toUpper() + QStringLiteral(" に書き出す"), this);
        button->setObjectName(QStringLiteral("write-") + suffix);
        button->setAutoDefault(false);
        // The suffix is captured by copy, since the loop's own is gone by the time the button is
        // clicked.
        connect(button, &QPushButton::clicked, this, [this, suffix] { WriteReport(suffix); });
        row->addWidget(button);
    }
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("message"));
    message_->setWordWrap(true);
    row->addWidget(message_, 1);
    return row;
}

void TJournalWindow::BuildLayout() {
    entries_ = new QTableView(this);
    entries_->setObjectName(QStringLiteral("entries"));
    // The model goes in before the column widths are set below, since without it the header has no
    // columns to size.
    entries_->setModel(model_);
    entries_->setSelectionBehavior(QAbstractItemView::SelectRows);
    entries_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    entries_->setWordWrap(false);
    // Fixed row heights and column widths: a view that measures its rows reads every one of a
    // long day.
    entries_->verticalHeader()->hide();
    entries_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    entries_->verticalHeader()->setDefaultSectionSize(entries_->fontMetrics().height() + 6);
    entries_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The source column comes last and takes the width left over, so it is given none below.
    entries_->horizontalHeader()->setStretchLastSection(true);
    entries_->setColumnWidth(TJournalTableModel::kTime, 70);
    entries_->setColumnWidth(TJournalTableModel::kKind, 80);
    entries_->setColumnWidth(TJournalTableModel::kText, 360);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(BuildChoosers());
    layout->addWidget(entries_, 1);
    layout->addLayout(BuildNote());
    layout->addLayout(BuildReports());
    auto* close = new QAction(this);
    close->setObjectName(QStringLiteral("close"));
    close->setShortcuts({QKeySequence(Qt::Key_F4), QKeySequence(Qt::Key_Escape)});
    addAction(close);
    connect(close, &QAction::triggered, this, &QWidget::close);
}

// Asked of the time source at each call, so the answer moves on at midnight while the window stays
// open.
QString TJournalWindow::Today() const {
    return Text(IsoDay(CurrentTime(desk_.time)));
}

QString TJournalWindow::ChosenDay() const {
    return day_->currentIndex() < 0 ? Today() : day_->currentText();
}

void TJournalWindow::ShowDays() {
    // Has to be read before the list is cleared. An empty list means the first showing, which
    // starts on today.
    const QString chosen = day_->count() == 0 ? Today() : ChosenDay();
    QStringList days{Today()};
    for (const std::string& day : desk_.journal.Days()) {
        // Today is in the list already, whether or not the journal has kept anything for it, and
        // must not appear twice.
        if (Text(day) != Today()) {
            days.append(Text(day));
        }
    }
    // ISO days sort by date when compared as text, so descending order puts the newest first.
    std::sort(days.begin(), days.end(), std::greater<>());
    day_->clear();
    day_->addItems(days);
    // indexOf gives -1 for a day no longer kept, and the first of the list is chosen instead.
    day_->setCurrentIndex(std::max(0, static_cast<int>(days.indexOf(chosen))));
}

void TJournalWindow::ShowEntries() {
    model_->SetEntries(desk_.journal.Read(ChosenDay().toStdString()));
    entries_->scrollToBottom();
}

void TJournalWindow::AddNote() {
    const QString text = note_->text().trimmed();
    // Spaces alone make no note, though they do start the typing moment.
    if (text.isEmpty() || !note_->TypingBegan()) {
        return;
    }
    // Copied now, because clear() below empties the field and so resets the moment.
    const TDateTime typedAt = *note_->TypingBegan();
    const std::string refused = desk_.journal.AddNote(typedAt, text.toStdString());
    // On a refusal the text stays in the field with its typing moment, so Enter can try the same
    // note again.
    if (!refused.empty()) {
        Tell(Text(refused));
        return;
    }
    note_->clear();
    Tell({});
    ShowDays();
    // A note begun before midnight and finished after it belongs to the day its typing began, so
    // that day is shown. Setting the index here does not trigger a reading, hence the call that
    // follows.
    day_->setCurrentIndex(std::max(0, static_cast<int>(day_->findText(Text(IsoDay(typedAt))))));
    ShowEntries();
}

void TJournalWindow::WriteReport(const QString& suffix) {
    // Taken before the dialog opens, so the report is of the day chosen at the click.
    const QString day = ChosenDay();
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("報告の書き出し"),
        QDir::home().filePath(QStringLiteral("日誌-%1.%2").arg(day, suffix)),
        QStringLiteral("%1 (*.%2)").arg(suffix.toUpper(), suffix), nullptr,
        QFileDialog::DontUseNativeDialog);
    // An empty path means the dialog was cancelled, and the last message is left standing.
    if (path.isEmpty()) {
        return;
    }
    Tell(QStringLiteral("書き出し中…"));
    WriteJournalReportLater(desk_.journal, path, day, this, [this, path](const QString& refused) {
        Tell(refused.isEmpty() ? QStringLiteral("書き出しました: ") + path : refused);
    });
}

void TJournalWindow::Tell(const QString& text) {
    message_->setText(text);
}
