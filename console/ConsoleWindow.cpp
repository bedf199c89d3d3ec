/*
 * Lays out the operator's panel and passes its clicks to the desk as requests. The constructor
 * builds the rows, binds the keys, subscribes to the room's changes and then shows the current
 * state once. A click on the clock, the programme or the message fills fresh options with one wish
 * and hands them to Ask, and Tell writes the answer into the refusal line. The way back is
 * separate: the room's changed signal reaches Follow, which refreshes the glance, the enabled
 * buttons and the web choice from the state it is given.
 */
#include "console/ConsoleWindow.h"

#include "core/JournalEntry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "console/ConsoleDesk.h"
#include "console/ConsoleGlance.h"
#include "core/JournalEntry.h"
#include "core/WebAddress.h"
#include "model/ClockRequests.h"
#include "model/PresenterMessage.h"
#include "model/RoomStateBuilder.h"
#include "widgets/FormStyle.h"
#include "widgets/StatusLook.h"

namespace {

// The web server's three choices, as the button group numbers them.
enum TWebChoice { kWebOff, kWebThisComputer, kWebLocalNetwork };

// The port the server is given where none is configured: the one the help and the manual name.
constexpr int kUsualWebPort = 8730;

// An address that does not parse falls back to the usual port, so SwitchWeb has a port to ask for
// in either case.
int WebPortOf(const TRoomState& state) {
    const TOptionValue<TWebAddress> address = ParseWebAddress(state.webListen.toStdString());
    return address.value ? address.value->port : kUsualWebPort;
}

// Which choice the address is; none for an address of another kind ("[::1]:8730").
int WebChoiceOf(const TRoomState& state) {
    // An empty address means off. It is tested before parsing, so that it is not taken for an
    // address of another kind.
    if (state.webListen.isEmpty()) {
        return kWebOff;
    }
    const TOptionValue<TWebAddress> address = ParseWebAddress(state.webListen.toStdString());
    // No button has the id -1, so CheckWeb then leaves all three unchecked.
    if (!address.value) {
        return -1;
    }
    if (address.value->host == "127.0.0.1") {
        return kWebThisComputer;
    }
    return address.value->host == "0.0.0.0" ? kWebLocalNetwork : -1;
}

}  // namespace

// BuildLayout comes first because Follow and ListScreens use the widgets it makes.
TConsoleWindow::TConsoleWindow(TConsoleDesk& desk, QWidget* parent)
    : QWidget(parent, Qt::Window), desk_(desk) {
    setWindowTitle(QStringLiteral("操作パネル"));
    setFont(FormFont());
    // The clock ends with its main window, never for want of this one.
    setAttribute(Qt::WA_QuitOnClose, false);
    BuildLayout();
    AddKeys();
    // The signal tells only of later changes, hence the direct call of Follow at the end.
    connect(&desk_.Room(), &TRoomStateBuilder::changed, this, &TConsoleWindow::Follow);
    for (auto screensChanged : {&QGuiApplication::screenAdded, &QGuiApplication::screenRemoved}) {
        connect(qApp, screensChanged, this, &TConsoleWindow::ListScreens);
    }
    Follow(desk_.Room().State());
}

// The object name identifies the button to findChild and style sheets whatever its visible text.
// The window owns the button, but the caller must still put it in a layout.
QPushButton* TConsoleWindow::AddButton(const char* name, const QString& text) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    // Return belongs to the message field, which shows what it holds.
    button->setAutoDefault(false);
    return button;
}

void TConsoleWindow::AddRow(QGridLayout* grid, const QString& title, QHBoxLayout* row) {
    // An empty QGridLayout already reports one row, so the first title lands in row 1 and the
    // empty row 0 takes no height.
    const int at = grid->rowCount();
    grid->addWidget(new QLabel(title, this), at, 0);
    grid->addLayout(row, at, 1);
}

// The start button stays a local because it is offered in every state; the other four are members
// so that EnableFor can switch them.
QHBoxLayout* TConsoleWindow::BuildClockRow() {
    QPushButton* startNow = AddButton("startNow", QStringLiteral("今すぐ開始"));
    connect(startNow, &QPushButton::clicked, this, &TConsoleWindow::StartNow);
    stop_ = AddButton("stop", QStringLiteral("停止"));
    // The lambda fixes the argument. The clicked signal passes a checked flag, false for a plain
    // button, so a direct connection to StopClock would ask to resume.
    connect(stop_, &QPushButton::clicked, this, [this] { StopClock(true); });
    resume_ = AddButton("resume", QStringLiteral("再開"));
    connect(resume_, &QPushButton::clicked, this, [this] { StopClock(false); });
    minusMinute_ = AddButton("minusMinute", QStringLiteral("−1分"));
    connect(minusMinute_, &QPushButton::clicked, this, [this] { AddMinutes(-1); });
    plusMinute_ = AddButton("plusMinute", QStringLiteral("+1分"));
    connect(plusMinute_, &QPushButton::clicked, this, [this] { AddMinutes(1); });
    auto* row = new QHBoxLayout;
    for (QWidget* button : {startNow, stop_, resume_, minusMinute_, plusMinute_}) {
        row->addWidget(button);
    }
    return row;
}

QHBoxLayout* TConsoleWindow::BuildProgrammeRow() {
    previous_ = AddButton("previous", QStringLiteral("前へ"));
    connect(previous_, &QPushButton::clicked, this,
            [this] { Step(TProgrammeOptions::TStep::Previous); });
    next_ = AddButton("next", QStringLiteral("次へ"));
    connect(next_, &QPushButton::clicked, this, [this] { Step(TProgrammeOptions::TStep::Next); });
    auto* row = new QHBoxLayout;
    row->addWidget(previous_);
    row->addWidget(next_);
    // The stretch takes the spare width and keeps the two buttons at the left.
    row->addStretch(1);
    return row;
}

QHBoxLayout* TConsoleWindow::BuildMessageRow() {
    messageText_ = new QLineEdit(this);
    messageText_->setObjectName(QStringLiteral("messageText"));
    messageText_->setMaxLength(TPresenterMessage::kMaxLength);
    messageText_->setPlaceholderText(QStringLiteral("例: あと5分でまとめてください"));
    connect(messageText_, &QLineEdit::returnPressed, this, &TConsoleWindow::ShowMessage);
    // The lambda uses messageShow_, which is made further down, so nothing may change the field's
    // text before then.
    connect(messageText_, &QLineEdit::textChanged, this,
            [this] { messageShow_->setEnabled(!messageText_->text().trimmed().isEmpty()); });
    messageFlash_ = new QCheckBox(QStringLiteral("点滅"), this);
    messageFlash_->setObjectName(QStringLiteral("messageFlash"));
    messageShow_ = AddButton("messageShow", QStringLiteral("表示"));
    // The empty field has sent no textChanged yet, so the button's first state is set by hand.
    messageShow_->setEnabled(false);
    connect(messageShow_, &QPushButton::clicked, this, &TConsoleWindow::ShowMessage);
    messageClear_ = AddButton("messageClear", QStringLiteral("消去"));
    connect(messageClear_, &QPushButton::clicked, this, &TConsoleWindow::ClearMessage);
    auto* row = new QHBoxLayout;
    row->addWidget(messageText_, 1);
    row->addWidget(messageFlash_);
    row->addWidget(messageShow_);
    row->addWidget(messageClear_);
    return row;
}

QHBoxLayout* TConsoleWindow::BuildAudienceRow() {
    screens_ = new QComboBox(this);
    screens_->setObjectName(QStringLiteral("audienceScreen"));
    // The list is filled here once screens_ exists; later calls come from the screen signals.
    ListScreens();
    QPushButton* open = AddButton("audienceOpen", QStringLiteral("開く"));
    // True asks for the screen picked in the list; the F11 button below passes false and leaves
    // the choice to the display.
    connect(open, &QPushButton::clicked, this, [this] { OpenAudience(true); });
    audienceClose_ = AddButton("audienceClose", QStringLiteral("閉じる"));
    connect(audienceClose_, &QPushButton::clicked, this, &TConsoleWindow::CloseAudience);
    auto* row = new QHBoxLayout;
    row->addWidget(screens_, 1);
    row->addWidget(open);
    row->addWidget(audienceClose_);
    return row;
}

QHBoxLayout* TConsoleWindow::BuildWebRow() {
    web_ = new QButtonGroup(this);
    auto* row = new QHBoxLayout;
    const struct {
        const char* name;
        QString text;
        int choice;
    } choices[] = {
        {"webOff", QStringLiteral("オフ"), kWebOff},
        {"webThisComputer", QStringLiteral("このコンピューターのみ"), kWebThisComputer},
        {"webLocalNetwork", QStringLiteral("ローカルネットワーク"), kWebLocalNetwork},
    };
    for (const auto& choice : choices) {
        auto* button = new QRadioButton(choice.text, this);
        button->setObjectName(QString::fromLatin1(choice.name));
        // The id is the TWebChoice value: SwitchWeb receives it from a click, and CheckWeb
        // compares it with the room's choice.
        web_->addButton(button, choice.choice);
        row->addWidget(button);
    }
    row->addStretch(1);
    // idClicked comes from clicks and not from setChecked, so CheckWeb can move the mark without
    // sending a new request.
    connect(web_, &QButtonGroup::idClicked, this, &TConsoleWindow::SwitchWeb);
    return row;
}

QHBoxLayout* TConsoleWindow::BuildWindowRow() {
    auto* row = new QHBoxLayout;
    const struct {
        const char* name;
        QString text;
        Qt::Key key;
    } windows[] = {
        {"openProgramme", QStringLiteral("進行表 F9"), Qt::Key_F9},
        {"openExam", QStringLiteral("試験 F8"), Qt::Key_F8},
        {"openMessage", QStringLiteral("メッセージ F7"), Qt::Key_F7},
        {"openWebLink", QStringLiteral("Webアドレス F6"), Qt::Key_F6},
        {"openJournal", QStringLiteral("日誌 F4"), Qt::Key_F4},
        {"openVenue", QStringLiteral("会場一覧 F3"), Qt::Key_F3},
    };
    for (const auto& window : windows) {
        QPushButton* button = AddButton(window.name, window.text);
        // The key is copied for the lambda, since the array it comes from ends with this method.
        const Qt::Key key = window.key;
        connect(button, &QPushButton::clicked, this, [this, key] { desk_.AskWindow(key); });
        row->addWidget(button);
    }
    QPushButton* audience = AddButton("openAudience", QStringLiteral("観客用表示 F11"));
    connect(audience, &QPushButton::clicked, this, [this] { OpenAudience(false); });
    row->addWidget(audience);
    QPushButton* controlLink = AddButton("controlLink", QStringLiteral("操作用QRコード"));
    connect(controlLink, &QPushButton::clicked, &desk_, &TConsoleDesk::AskControlLink);
    row->addWidget(controlLink);
    return row;
}

// The glance on top, a row of buttons for each thing the clock does beneath it, and a line for
// what was refused.
void TConsoleWindow::BuildLayout() {
    glance_ = new TConsoleGlance(this);
    auto* grid = new QGridLayout;
    AddRow(grid, QStringLiteral("時間"), BuildClockRow());
    AddRow(grid, QStringLiteral("進行表"), BuildProgrammeRow());
    AddRow(grid, QStringLiteral("メッセージ"), BuildMessageRow());
    AddRow(grid, QStringLiteral("観客用表示"), BuildAudienceRow());
    AddRow(grid, QStringLiteral("Webサーバー"), BuildWebRow());
    AddRow(grid, QStringLiteral("ウィンドウ"), BuildWindowRow());
    refusal_ = new QLabel(this);
    refusal_->setObjectName(QStringLiteral("refusal"));
    // A long refusal wraps instead of widening the window.
    refusal_->setWordWrap(true);
    SetColor(refusal_, QPalette::WindowText, Qt::red);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(glance_);
    layout->addLayout(grid);
    layout->addWidget(refusal_);
    // Spare height goes below the refusal line, so the rows stay together when the window grows.
    layout->addStretch(1);
}

// The main window's keys act here as there; the console's own key and Escape close it.
void TConsoleWindow::AddKeys() {
    // A QShortcut acts by default while its window is active, whichever child has the focus, so
    // these work even while a message is being typed.
    for (const Qt::Key key :
         {Qt::Key_F3, Qt::Key_F4, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F11}) {
        connect(new QShortcut(key, this), &QShortcut::activated, this,
                [this, key] { desk_.ToggleWindow(key); });
    }
    for (const Qt::Key key : {Qt::Key_F12, Qt::Key_Escape}) {
        connect(new QShortcut(key, this), &QShortcut::activated, this, &QWidget::close);
    }
}

// "自動" leaves the choice to the display, as its key and the command line do.
void TConsoleWindow::ListScreens() {
    // The choice is kept by name, because an index would shift when a screen comes or goes. On the
    // first call the list is empty and so is the name.
    const QString chosen = screens_->currentData().toString();
    screens_->clear();
    // The empty data marks the automatic entry; OpenAudience then names no screen.
    screens_->addItem(QStringLiteral("自動"), QString());
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QSize size = screen->size();
        screens_->addItem(
            QStringLiteral("%1 (%2×%3)").arg(screen->name()).arg(size.width()).arg(size.height()),
            screen->name());
    }
    // A chosen screen that is gone gives -1 from findData, which max turns into 0, the automatic
    // entry.
    screens_->setCurrentIndex(std::max(0, screens_->findData(chosen)));
}

// ---- requests

// What the console asks is the console's doing, as the journal tells it.
void TConsoleWindow::Ask(const TLaunchOptions& options) {
    // The copy leaves the caller's options as they were while the source is filled in.
    TLaunchOptions asked = options;
    asked.origin.source = JournalSource::kConsole;
    Tell(desk_.Requests().Request(asked));
}

void TConsoleWindow::Tell(const TApplyResult& result) {
    // An accepted request blanks the line, so a refusal stands only until the next answer.
    refusal_->setText(result.ok
                          ? QString()
                          : QStringLiteral("できません: ") + QString::fromStdString(result.error));
}

void TConsoleWindow::StartNow() {
    TLaunchOptions options;
    options.start = TLaunchOptions::TStart{.now = true};
    Ask(options);
}

void TConsoleWindow::StopClock(bool stop) {
    TLaunchOptions options;
    // Exactly one of the two flags is set, so one request cannot ask for both.
    options.exam.stop = stop;
    options.exam.resume = !stop;
    Ask(options);
}

void TConsoleWindow::AddMinutes(int minutes) {
    TLaunchOptions options;
    options.addMinutes = minutes;
    Ask(options);
}

void TConsoleWindow::Step(TProgrammeOptions::TStep step) {
    TLaunchOptions options;
    options.programme.step = step;
    Ask(options);
}

// The field keeps what it holds, so that the same message can be shown again or put right.
void TConsoleWindow::ShowMessage() {
    // Return reaches this method even while the button is disabled, so blank text is turned away
    // here as well.
    if (messageText_->text().trimmed().isEmpty()) {
        return;
    }
    TLaunchOptions options;
    // Trimming serves only the test above; the text goes out as typed, outer spaces included.
    options.message.text = messageText_->text().toStdString();
    options.message.flash = messageFlash_->isChecked();
    Ask(options);
}

void TConsoleWindow::ClearMessage() {
    TLaunchOptions options;
    options.message.clear = true;
    Ask(options);
}

void TConsoleWindow::OpenAudience(bool onChosenScreen) {
    TLaunchOptions options;
    options.audience = true;
    const QString screen = screens_->currentData().toString();
    // With "自動" picked, the button beside the list asks for the same as the F11 button: a display
    // with no screen named.
    if (onChosenScreen && !screen.isEmpty()) {
        options.audienceScreen = screen.toStdString();
    }
    Ask(options);
}

void TConsoleWindow::CloseAudience() {
    // Closing is a call of its own and not an option, so it bypasses Ask and its source mark, but
    // the answer is still shown.
    Tell(desk_.Requests().CloseAudience());
}

// The port stays the configured one; a switch refused leaves the buttons on what the server does.
void TConsoleWindow::SwitchWeb(int choice) {
    const TRoomState& state = desk_.Room().State();
    TLaunchOptions options;
    if (choice == kWebOff) {
        options.web.off = true;
    } else {
        const std::string host = choice == kWebThisComputer ? "127.0.0.1" : "0.0.0.0";
        options.web.listen = TWebAddress{host, WebPortOf(state)}.Text();
    }
    Ask(options);
    // The click has already moved the mark, and a refused request need not change the room. The
    // state is read again after the request and the buttons are set from it.
    CheckWeb(desk_.Room().State());
}

// ---- the room

void TConsoleWindow::Follow(const TRoomState& state) {
    glance_->Show(state);
    EnableFor(state);
    CheckWeb(state);
}

// Only what the clock can do now is offered.
void TConsoleWindow::EnableFor(const TRoomState& state) {
    // Stop and resume are opposites, so one of the two is enabled at any time.
    stop_->setEnabled(!state.stopped);
    resume_->setEnabled(state.stopped);
    minusMinute_->setEnabled(state.hasLimit);
    plusMinute_->setEnabled(state.hasLimit);
    // Both need only a programme with items: at the first item the previous button is still
    // enabled, and the answer to the request is left to the clock.
    previous_->setEnabled(state.itemCount > 0);
    next_->setEnabled(state.itemCount > 0);
    messageClear_->setEnabled(!state.message.isEmpty());
    audienceClose_->setEnabled(state.audienceOpen);
}

void TConsoleWindow::CheckWeb(const TRoomState& state) {
    const int choice = WebChoiceOf(state);
    // Exclusive buttons cannot all be unchecked, as they are for an address of another kind.
    web_->setExclusive(false);
    // Each button is set either way, so an old mark goes even when the choice is -1.
    for (QAbstractButton* button : web_->buttons()) {
        button->setChecked(web_->id(button) == choice);
    }
    // Exclusive again, so that the next click unchecks the other buttons by itself.
    web_->setExclusive(true);
}
