#include "exam/ExamWindow.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

#include "core/Allowance.h"
#include "core/ExamOptions.h"
#include "core/StatusText.h"
#include "model/ExamBoard.h"
#include "model/RoomText.h"

namespace {

constexpr Qt::Key kStopKey = Qt::Key_F5;

// "3:20", over an hour "1:03:20".
QString StoppedText(int seconds) {
    const int hours = seconds / 3600;
    const int minutes = seconds / 60 % 60;
    const int rest = seconds % 60;
    const QLatin1Char zero('0');
    return hours > 0 ? QStringLiteral("%1:%2:%3")
                           .arg(hours)
                           .arg(minutes, 2, 10, zero)
                           .arg(rest, 2, 10, zero)
                     : QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, zero);
}

// The allowance with its finish, "25%延長 12:15"; its label alone while it has none.
QString AllowanceLine(const TAllowance& allowance, const QList<TExamBoard::TFinish>& finishes) {
    const QString written = QString::fromStdString(FormatAllowance(allowance));
    for (const TExamBoard::TFinish& finish : finishes) {
        if (finish.allowance == written) {
            return finish.label + QLatin1Char(' ') + finish.clock;
        }
    }
    return QString::fromStdString(AllowanceLabel(allowance));
}

// Sets the text where it differs, so that a field keeps its cursor when nothing changed.
void ShowText(QLineEdit* field, const QString& text) {
    if (field->text() != text) {
        field->setText(text);
    }
}

// "2027-01-01 数学 / 第1部 / 12345 / 25%延長": the last sitting's day and what it set.
QString LastSittingText(const TExamRecord& record) {
    QStringList parts;
    if (record.date) {
        parts.append(QString::fromStdString(IsoDateText(*record.date)));
    }
    QStringList details;
    for (const std::string* detail : {&record.subject, &record.paper, &record.centre}) {
        if (!detail->empty()) {
            details.append(QString::fromStdString(*detail));
        }
    }
    for (const TAllowance& allowance : record.allowances) {
        details.append(QString::fromStdString(AllowanceLabel(allowance)));
    }
    parts.append(details.join(QStringLiteral(" / ")));
    return parts.join(QLatin1Char(' '));
}

QFont Enlarged(QFont font, double factor) {
    font.setPointSizeF(font.pointSizeF() * factor);
    font.setBold(true);
    return font;
}

}  // namespace

TExamWindow::TExamWindow(TExamBoard& board, QWidget* parent)
    : QWidget(parent, Qt::Tool), board_(board), stoppedTicks_(new QTimer(this)) {
    setWindowTitle(QStringLiteral("試験"));
    // The clock ends with its main window, never for want of this one.
    setAttribute(Qt::WA_QuitOnClose, false);
    stoppedTicks_->setObjectName(QStringLiteral("stoppedTicks"));
    stoppedTicks_->setInterval(1000);
    connect(stoppedTicks_, &QTimer::timeout, this, &TExamWindow::ShowStoppedTime);
    BuildLayout();
    ConnectBoard();
    ShowLastSitting();
    ShowDetails();
    ShowAllowances();
    ShowStop();
    ShowSync();
    centre_->setFocus();
    resize(440, 0);
}

// A field still being typed in finishes its editing as the window's children go; by then there
// is no window to apply it.
TExamWindow::~TExamWindow() {
    for (QLineEdit* field : {centre_, subject_, paper_}) {
        field->disconnect(this);
    }
}

void TExamWindow::showEvent(QShowEvent* event) {
    ShowStoppedTime();
    FollowStoppedTime();
    QWidget::showEvent(event);
}

void TExamWindow::hideEvent(QHideEvent* event) {
    stoppedTicks_->stop();
    QWidget::hideEvent(event);
}

QLabel* TExamWindow::AddLabel(const char* name, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLineEdit* TExamWindow::AddField(const char* name) {
    auto* field = new QLineEdit(this);
    field->setObjectName(QString::fromLatin1(name));
    field->setMaxLength(kMaxExamDetailLength);
    connect(field, &QLineEdit::editingFinished, this, &TExamWindow::ApplyDetails);
    return field;
}

QAction* TExamWindow::AddCommand(const char* name, const QList<QKeySequence>& keys) {
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    addAction(action);
    return action;
}

QLayout* TExamWindow::BuildDetails() {
    centre_ = AddField("centre");
    subject_ = AddField("subject");
    paper_ = AddField("paper");
    takeUpLast_ = new QPushButton(QStringLiteral("前回の内容を使う"), this);
    takeUpLast_->setObjectName(QStringLiteral("takeUpLast"));
    takeUpLast_->setAutoDefault(false);
    connect(takeUpLast_, &QPushButton::clicked, this, &TExamWindow::TakeUpLastSitting);
    auto* details = new QFormLayout;
    details->addRow(takeUpLast_);
    details->addRow(QStringLiteral("試験場番号"), centre_);
    details->addRow(QStringLiteral("科目"), subject_);
    details->addRow(QStringLiteral("試験"), paper_);
    return details;
}

// The list of allowances, and beneath it the field that adds one and the button that removes
// the selected one.
QLayout* TExamWindow::BuildAllowances() {
    allowances_ = new QListWidget(this);
    allowances_->setObjectName(QStringLiteral("allowances"));
    allowances_->setMinimumHeight(allowances_->fontMetrics().height() * 5);
    auto* removeKey = new QAction(allowances_);
    removeKey->setShortcut(QKeySequence::Delete);
    removeKey->setShortcutContext(Qt::WidgetShortcut);
    allowances_->addAction(removeKey);
    connect(removeKey, &QAction::triggered, this, &TExamWindow::RemoveAllowance);

    allowance_ = new QLineEdit(this);
    allowance_->setObjectName(QStringLiteral("allowance"));
    allowance_->setPlaceholderText(QStringLiteral("25% または +15 (分)"));
    connect(allowance_, &QLineEdit::returnPressed, this, &TExamWindow::AddAllowance);
    auto* add = new QPushButton(QStringLiteral("追加"), this);
    add->setObjectName(QStringLiteral("add"));
    add->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &TExamWindow::AddAllowance);
    remove_ = new QPushButton(QStringLiteral("削除"), this);
    remove_->setObjectName(QStringLiteral("remove"));
    remove_->setToolTip(QStringLiteral("選んだ延長を削除 (一覧で Delete)"));
    connect(remove_, &QPushButton::clicked, this, &TExamWindow::RemoveAllowance);
    connect(allowances_, &QListWidget::currentRowChanged, this,
            [this](int row) { remove_->setEnabled(row >= 0); });

    auto* entry = new QHBoxLayout;
    entry->addWidget(allowance_, 1);
    entry->addWidget(add);
    entry->addWidget(remove_);
    auto* group = new QGroupBox(QStringLiteral("延長"), this);
    auto* inside = new QVBoxLayout(group);
    inside->addWidget(allowances_);
    inside->addLayout(entry);
    auto* layout = new QVBoxLayout;
    layout->addWidget(group);
    return layout;
}

QLayout* TExamWindow::BuildStop() {
    stop_ = new QPushButton(this);
    stop_->setObjectName(QStringLiteral("stop"));
    stop_->setFont(Enlarged(stop_->font(), 1.8));
    stop_->setMinimumHeight(stop_->fontMetrics().height() * 2);
    connect(stop_, &QPushButton::clicked, this, &TExamWindow::StopOrResume);
    connect(AddCommand("stopOrResume", {QKeySequence(kStopKey)}), &QAction::triggered, this,
            &TExamWindow::StopOrResume);
    stopped_ = AddLabel("stopped");
    stopped_->setFont(Enlarged(stopped_->font(), 1.4));
    stopped_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout;
    layout->addWidget(stop_);
    layout->addWidget(stopped_);
    return layout;
}

// The details, the allowances, the stop button with the time stopped, then the notice about the
// computer's clock and a line for what was refused.
void TExamWindow::BuildLayout() {
    sync_ = AddLabel("sync", QStringLiteral("この PC の時計は同期されていません"));
    QPalette warning = sync_->palette();
    warning.setColor(QPalette::WindowText, QColor(0xb0, 0x30, 0x00));
    sync_->setPalette(warning);
    message_ = AddLabel("message");
    message_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(BuildDetails());
    layout->addLayout(BuildAllowances(), 1);
    layout->addLayout(BuildStop());
    layout->addWidget(sync_);
    layout->addWidget(message_);
    connect(AddCommand("close", {QKeySequence(Qt::Key_F8), QKeySequence(Qt::Key_Escape)}),
            &QAction::triggered, this, &QWidget::close);
}

void TExamWindow::ConnectBoard() {
    connect(&board_, &TExamBoard::detailsChanged, this, [this] {
        ShowLastSitting();
        ShowDetails();
        ShowAllowances();
    });
    connect(&board_, &TExamBoard::finishesChanged, this, &TExamWindow::ShowAllowances);
    connect(&board_, &TExamBoard::stoppedChanged, this, &TExamWindow::ShowStop);
    connect(&board_, &TExamBoard::syncChanged, this, &TExamWindow::ShowSync);
}

// The three fields go together; a refusal puts back what the board holds.
void TExamWindow::ApplyDetails() {
    const QString centre = centre_->text().trimmed();
    const QString subject = subject_->text().trimmed();
    const QString paper = paper_->text().trimmed();
    for (QLineEdit* field : {centre_, subject_, paper_}) {
        field->setModified(false);
    }
    if (centre != board_.Centre() || subject != board_.Subject() || paper != board_.Paper()) {
        Tell(board_.SetDetails(centre, subject, paper));
    }
    ShowDetails();
}

// What the field holds (one allowance, or several separated by commas) is read after those in
// use, so that the rules of the whole list hold: none twice, not too many. What is refused stays
// in the field to be put right, with the reason in the window's own words.
void TExamWindow::AddAllowance() {
    const std::string text = allowance_->text().trimmed().toStdString();
    if (text.empty()) {
        return;
    }
    const std::vector<TAllowance> inUse = board_.Allowances();
    const TOptionValue<std::vector<TAllowance>> parsed =
        ParseAllowances(inUse.empty() ? text : FormatAllowances(inUse) + ',' + text);
    if (!parsed.value || !board_.SetAllowances(*parsed.value).ok) {
        message_->setText(RefusalOf(allowance_->text(), inUse.size()));
        return;
    }
    message_->clear();
    allowance_->clear();
    allowances_->setCurrentRow(allowances_->count() - 1);
}

// Why the typed allowances were refused: the form of one, their number, or one given twice.
QString TExamWindow::RefusalOf(const QString& typed, std::size_t inUse) {
    const QStringList pieces = typed.split(QLatin1Char(','));
    for (const QString& piece : pieces) {
        if (!ParseAllowance(piece.trimmed().toStdString()).value) {
            return QStringLiteral(
                "延長は 25% (1%〜300%) か +15 (+1〜+600 分) の形で書いてください");
        }
    }
    if (inUse + static_cast<std::size_t>(pieces.size()) >
        static_cast<std::size_t>(kMaxAllowances)) {
        return QStringLiteral("延長は %1 つまでです").arg(kMaxAllowances);
    }
    return QStringLiteral("同じ延長がもうあります");
}

void TExamWindow::RemoveAllowance() {
    const int row = allowances_->currentRow();
    std::vector<TAllowance> allowances = board_.Allowances();
    if (row < 0 || row >= static_cast<int>(allowances.size())) {
        return;
    }
    allowances.erase(allowances.begin() + row);
    Tell(board_.SetAllowances(allowances));
}

// A request to the board, as the command line's and the bus's go.
void TExamWindow::TakeUpLastSitting() {
    TExamOptions options;
    options.takeUpLast = true;
    Tell(board_.Request(options));
}

void TExamWindow::StopOrResume() {
    Tell(board_.Stopped() ? board_.Resume() : board_.Stop());
}

void TExamWindow::Tell(const TApplyResult& result) {
    message_->setText(result.ok ? QString() : QString::fromStdString(result.error));
}

// Offered while the period starts on a later day than the last sitting, naming what it takes up.
void TExamWindow::ShowLastSitting() {
    takeUpLast_->setVisible(board_.HasLastSitting());
    if (board_.HasLastSitting()) {
        takeUpLast_->setToolTip(LastSittingText(board_.Record()));
    }
}

// A field being typed in keeps what is typed until its editing finishes.
void TExamWindow::ShowDetails() {
    const std::pair<QLineEdit*, QString> fields[] = {
        {centre_, board_.Centre()}, {subject_, board_.Subject()}, {paper_, board_.Paper()}};
    for (const auto& [field, text] : fields) {
        if (!(field->hasFocus() && field->isModified())) {
            ShowText(field, text);
        }
    }
}

// The list is made anew; the selected row stays where it was, or on the last one.
void TExamWindow::ShowAllowances() {
    const int row = allowances_->currentRow();
    const QList<TExamBoard::TFinish> finishes = board_.Finishes();
    allowances_->clear();
    for (const TAllowance& allowance : board_.Allowances()) {
        allowances_->addItem(AllowanceLine(allowance, finishes));
    }
    allowances_->setCurrentRow(std::min(row, allowances_->count() - 1));
    remove_->setEnabled(allowances_->currentRow() >= 0);
}

void TExamWindow::ShowStop() {
    const QString text = board_.Stopped() ? QStringLiteral("再開") : QStringLiteral("中断");
    stop_->setText(text);
    stop_->setToolTip(QStringLiteral("%1 (%2)").arg(
        text, QKeySequence(kStopKey).toString(QKeySequence::NativeText)));
    stopped_->setVisible(board_.Stopped());
    ShowStoppedTime();
    FollowStoppedTime();
}

void TExamWindow::ShowStoppedTime() {
    if (board_.Stopped()) {
        stopped_->setText(QStringLiteral("中断中 ") + StoppedText(board_.StoppedSeconds()));
    }
}

void TExamWindow::ShowSync() {
    sync_->setVisible(board_.Sync() == TExamBoard::TSync::No);
}

void TExamWindow::FollowStoppedTime() {
    if (isVisible() && board_.Stopped()) {
        if (!stoppedTicks_->isActive()) {
            stoppedTicks_->start();
        }
    } else {
        stoppedTicks_->stop();
    }
}
