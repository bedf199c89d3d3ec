/*
 * Runs the main window: it shows the start and end, the current time and the elapsed or remaining
 * span, and can fold into the tray. The constructor builds the widgets, hands the settings and the
 * window itself to clock_, then loads the settings and starts the timer. A tick goes to clock_,
 * and the display methods put the clock's values, colours and icons on the widgets, mostly writing
 * only what differs. Menu commands change settings_ or open a dialog, then refresh the display.
 * Closing runs FormClose once, which stops the timer and saves the settings.
 */
#include "MainUnit.h"

#include <QAccessible>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

#include "BalloonNotifier.h"
#include "FormStyle.h"
#include "FramePlacement.h"
#include "HelpViewer.h"
#include "ScreenPlacement.h"
#include "SettingDlg.h"
#include "SettingsFile.h"
#include "SettingsLocation.h"
#include "TextFormats.h"
#include "TimeAlterDlg.h"
#include "TrayMenuLock.h"
#include "VersionDlg.h"
#include "ui_MainUnit.h"

namespace {

const QString kBalloonTitle = QStringLiteral("注意");

// Ticks land this long after the wall clock's quarter-seconds, so the shown second changes
// just after the real one.
constexpr int kTickPhaseMs = 5;
constexpr int kTickIntervalMs = 250;

// The look of the span display in one state. The icon number counts from 1, as SetStateIcon
// expects.
struct TStyleLook {
    QColor panel;
    QColor text;
    int icon;
};

TStyleLook LookOf(TStatusStyle style) {
    switch (style) {
        case ssWaiting:
            return {Qt::white, Qt::blue, 2};
        case ssYellow:
            return {Qt::white, QColor(224, 192, 0), 3};
        case ssRed:
            return {Qt::white, Qt::red, 4};
        case ssOvertime:
            return {QColor(255, 200, 200), Qt::black, 5};
        case ssNormal:
            break;
    }
    // The normal look also serves as the answer for a value the switch does not list.
    return {Qt::white, Qt::black, 1};
}

// How the span panel is described while no warning is due.
const QString kSpanPanelDescription =
    QStringLiteral("開始からの経過時間、または終了予定時刻までの残り時間");

// What assistive technology is told when the span display changes its look.
QString AlertText(TStatusStyle style) {
    switch (style) {
        case ssYellow:
            return QStringLiteral("注意: 終了予定時刻が近づいています");
        case ssRed:
            return QStringLiteral("注意: 終了予定時刻が迫っています");
        case ssOvertime:
            return QStringLiteral("終了予定時刻を過ぎました");
        case ssNormal:
        case ssWaiting:
            break;
    }
    // An empty text means that the style calls for no announcement; AnnounceStyle relies on that.
    return QString();
}

void SetText(QLabel* label, const QString& text) {
    // Called on ticks with mostly unchanged text; skipping equal text spares the label a new
    // layout and repaint.
    if (label->text() != text) {
        label->setText(text);
    }
}

void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget->palette();
    // setPalette makes the widget and its children update, so it is called only for a colour that
    // really changes.
    if (palette.color(role) != color) {
        palette.setColor(role, color);
        widget->setPalette(palette);
    }
}

// Windows are placed and remembered by the outer edge of their frame, as the stored positions
// have always meant; a position that lies on no screen any more is brought onto the nearest.
void PlaceFrame(QWidget* window, int left, int top) {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        // The available area leaves out taskbars and docks, so a window is not brought back
        // underneath one.
        screens.append(screen->availableGeometry());
    }
    PlaceFrameAt(window, PlaceOnScreens(QRect(QPoint(left, top), window->size()), screens));
}

bool SystemTrayAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

}  // namespace

// An empty trayAvailable falls back to asking the system; passing a probe lets a caller decide
// whether there is a tray. The order of the steps below matters: the clock, the icons and the tray
// must exist before FormCreate plans the period, because planning can already reach the display
// methods.
TMainForm::TMainForm(const TTimeSource& time, const QString& appDir, TTrayProbe trayAvailable,
                     QWidget* parent)
    : QMainWindow(parent),
      ui_(std::make_unique<Ui::TMainForm>()),
      time_(time),
      trayAvailable_(trayAvailable ? std::move(trayAvailable) : SystemTrayAvailable),
      settingsPath_(SettingsFilePath(appDir)) {
    ui_->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The window takes its size from its contents and cannot be resized by hand, so it shrinks and
    // grows as LayoutPanels shows and hides panels.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    SetColor(ui_->centralwidget, QPalette::Window, Qt::white);
    for (QWidget* panel : {ui_->Pstend, ui_->Pcurrent, ui_->Ppast}) {
        SetColor(panel, QPalette::Window, Qt::white);
    }
    // Kept from the form as designed, before any panel is moved or hidden; LayoutPanels stacks the
    // panels by these heights.
    designedHeights_ = {ui_->Pstend->height(), ui_->Pcurrent->height(), ui_->Ppast->height()};
    ApplyDesignedFonts();
    DescribeForAssistiveTechnology();

    clock_ = std::make_unique<TPeriodClock>(time_, settings_, *this);
    LoadStateIcons();
    BuildTrayIcon();
    ConnectCommands();

    TMmain = new QTimer(this);
    TMmain->setObjectName(QStringLiteral("TMmain"));
    // Single shot, because the delay is worked out afresh for every tick; a repeating timer would
    // drift away from the wall clock.
    TMmain->setSingleShot(true);
    TMmain->setTimerType(Qt::PreciseTimer);
    connect(TMmain, &QTimer::timeout, this, &TMainForm::TMmainTimer);

    FormCreate();
    ScheduleNextTick();
}

// Defined here, where ui_MainUnit.h makes Ui::TMainForm a complete type, as unique_ptr needs to
// delete it.
TMainForm::~TMainForm() = default;

void TMainForm::ApplyDesignedFonts() {
    setFont(FormFont());
    struct TDesignedFont {
        QLabel* label;
        int pixels;
    };
    const TDesignedFont fonts[] = {
        {ui_->Lstartdate, 13}, {ui_->Lsampm, 12},   {ui_->Lstarttime, 27}, {ui_->Lfromto, 27},
        {ui_->Leampm, 12},     {ui_->Lenddate, 13}, {ui_->Lendtime, 27},   {ui_->Lcurrenttime, 53},
        {ui_->Lcampm, 15},     {ui_->Lcurdate, 16}, {ui_->Lprtime, 53},
    };
    for (const TDesignedFont& designed : fonts) {
        // Sizes are in pixels rather than points, so the texts keep fitting the designed panels
        // whatever the font resolution.
        designed.label->setFont(DesignedFont(GothicFamily, designed.pixels));
    }
    // The caption takes the double-clicks of the start time only as far as its text reaches.
    ui_->Lst->adjustSize();
}

void TMainForm::DescribeForAssistiveTechnology() {
    struct TDescription {
        QWidget* widget;
        QString name;
        QString description;
    };
    const TDescription descriptions[] = {
        {ui_->Pstend, QStringLiteral("開始時刻と終了予定時刻"),
         QStringLiteral("期間の開始時刻と、制限時間から求めた終了予定時刻")},
        {ui_->Pcurrent, QStringLiteral("現在時刻"), QStringLiteral("今日の日付と現在の時刻")},
        {ui_->Ppast, QStringLiteral("経過時間／残り時間"), kSpanPanelDescription},
        {ui_->Lstarttime, QStringLiteral("開始時刻"),
         QStringLiteral("ダブルクリックすると開始時刻を変更できます")},
        {ui_->Lendtime, QStringLiteral("終了予定時刻"),
         QStringLiteral("開始時刻に制限時間を足した時刻")},
        {ui_->Lcurrenttime, QStringLiteral("現在時刻"), QStringLiteral("この機械の時計の時刻")},
        {ui_->Lprtime, QStringLiteral("経過時間／残り時間"),
         QStringLiteral("クリックすると経過時間と残り時間を切り替えます")},
    };
    for (const TDescription& described : descriptions) {
        described.widget->setAccessibleName(described.name);
        described.widget->setAccessibleDescription(described.description);
    }
}

// The panel's description doubles as the memory of what was last announced, so a style applied
// again on later ticks is silent. Returning to normal or waiting restores the plain description
// without an event, and the next warning is then announced again.
void TMainForm::AnnounceStyle(TStatusStyle style) {
    const QString alert = AlertText(style);
    const QString description = alert.isEmpty() ? kSpanPanelDescription : alert;
    if (description == ui_->Ppast->accessibleDescription()) {
        return;
    }
    ui_->Ppast->setAccessibleDescription(description);
    if (!alert.isEmpty()) {
        QAccessibleEvent event(ui_->Ppast, QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
        emit alertAnnounced(alert);
    }
}

void TMainForm::LoadStateIcons() {
    for (int i = 0; i < static_cast<int>(StateIcons.size()); ++i) {
        // Files are numbered from 1 and the array from 0: Icon_3.svg lands in StateIcons[2].
        StateIcons[i] = QIcon(QStringLiteral(":/icons/Icon_%1.svg").arg(i + 1));
    }
    // The tray icon does not exist yet at this point, which is why SetStateIcon tests TImain and
    // BuildTrayIcon passes the first icon itself.
    SetStateIcon(1);
}

void TMainForm::BuildTrayIcon() {
    PMpavrelo = new QMenu(this);
    PMpavrelo->setObjectName(QStringLiteral("PMpavrelo"));
    PMpavrelo->addAction(ui_->PMIview);
    PMpavrelo->addSeparator()->setObjectName(QStringLiteral("PMIsep0"));
    PMpavrelo->addAction(ui_->PMIsetting);
    PMpavrelo->addAction(ui_->PMIstime);
    PMpavrelo->addSeparator()->setObjectName(QStringLiteral("PMIsep1"));
    PMpavrelo->addAction(ui_->PMIhelp);
    PMpavrelo->addAction(ui_->PMIversion);
    PMpavrelo->addSeparator()->setObjectName(QStringLiteral("PMIsep2"));
    PMpavrelo->addAction(ui_->PMIexit);

    // A new tray icon starts hidden; it appears only when the window folds.
    TImain = new QSystemTrayIcon(StateIcons[0], this);
    TImain->setObjectName(QStringLiteral("TImain"));
    TImain->setContextMenu(PMpavrelo);
    notifier_ = new TBalloonNotifier(TImain, this);
}

void TMainForm::ConnectCommands() {
    // Action groups are exclusive by default, so checking one item unchecks its partner. The code
    // elsewhere therefore only ever sets an item, and does not clear the other.
    auto* spanGroup = new QActionGroup(this);
    spanGroup->addAction(ui_->MIVpast);
    spanGroup->addAction(ui_->MIVremain);
    auto* clockGroup = new QActionGroup(this);
    clockGroup->addAction(ui_->MIVt12);
    clockGroup->addAction(ui_->MIVt24);

    // Commands hang on triggered, which setChecked does not emit, so ShowViewMode and
    // CheckClockItem can check items without running the command again.
    connect(ui_->MIFexit, &QAction::triggered, this, &TMainForm::ExitProgram);
    connect(ui_->PMIexit, &QAction::triggered, this, &TMainForm::ExitProgram);
    connect(ui_->MIVpast, &QAction::triggered, this, &TMainForm::MIVpastClick);
    connect(ui_->MIVremain, &QAction::triggered, this, &TMainForm::MIVremainClick);
    connect(ui_->MIVt12, &QAction::triggered, this, &TMainForm::MIVt12Click);
    connect(ui_->MIVt24, &QAction::triggered, this, &TMainForm::MIVt24Click);
    connect(ui_->MIVicon, &QAction::triggered, this, &TMainForm::MIViconClick);
    connect(ui_->PMIview, &QAction::triggered, this, &TMainForm::PMIviewClick);
    connect(ui_->MIHhelp, &QAction::triggered, this, &TMainForm::ShowHelp);
    connect(ui_->PMIhelp, &QAction::triggered, this, &TMainForm::ShowHelp);
    connect(ui_->MISsetting, &QAction::triggered, this, &TMainForm::OpenSettingsDialog);
    connect(ui_->PMIsetting, &QAction::triggered, this, &TMainForm::OpenSettingsDialog);
    connect(ui_->MISstime, &QAction::triggered, this, &TMainForm::OpenStartTimeDialog);
    connect(ui_->PMIstime, &QAction::triggered, this, &TMainForm::OpenStartTimeDialog);
    connect(ui_->MIHversion, &QAction::triggered, this, &TMainForm::OpenAboutDialog);
    connect(ui_->PMIversion, &QAction::triggered, this, &TMainForm::OpenAboutDialog);

    // Without tracking, move events come only while a button is held, and the cursor over HotRect
    // would not change on plain hovering.
    ui_->Pstend->setMouseTracking(true);
    ui_->Pstend->installEventFilter(this);
    for (QLabel* label : StartLabels()) {
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
    }
    for (QLabel* label : {ui_->Lfromto, ui_->Leampm, ui_->Len, ui_->Lenddate, ui_->Lendtime}) {
        label->setCursor(Qt::ArrowCursor);
    }
    connect(ui_->Lprtime, &TSpanDisplay::clicked, this, &TMainForm::LprtimeClick);
}

void TMainForm::FormCreate() {
    LoadSettings(settings_, QFile::encodeName(settingsPath_).toStdString());
    PlaceFrame(this, settings_.MainLeft, settings_.MainTop);
    // The values are checked before the clock plans the period from them.
    ValidateSettings(settings_);
    clock_->Plan();
}

bool TMainForm::IsFolded() const {
    // Folded means hidden with the tray icon up, or minimised by the fold command. A window the
    // user minimises by hand has no minimizedFold_ and does not count, and neither does one that
    // was simply not shown yet.
    return (!isVisible() && TImain->isVisible()) || (minimizedFold_ && isMinimized());
}

void TMainForm::BringToFront() {
    // A window hidden in the tray stays there; only a visible one is raised.
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void TMainForm::ScheduleNextTick() {
    const auto ms = RoundToMilliseconds(time_.LocalNow());
    // The remainder of a negative number is negative in C++, so it is shifted into 0 to 249: -100
    // gives 150.
    const int intoQuarter =
        static_cast<int>(((ms % kTickIntervalMs) + kTickIntervalMs) % kTickIntervalMs);
    // Aims 5 ms past the next quarter. At 100 ms into a quarter the delay is 155; at 3 ms it would
    // be 252 and is cut to 2, as this quarter's own mark is still ahead. At exactly 5 ms it stays
    // 250, so the result runs from 1 to 250 and is not zero.
    int delay = kTickIntervalMs - intoQuarter + kTickPhaseMs;
    if (delay > kTickIntervalMs) {
        delay -= kTickIntervalMs;
    }
    TMmain->start(delay);
}

void TMainForm::TMmainTimer() {
    clock_->Tick();
    // If the window was closed during the tick, starting the timer again would undo the stop in
    // FormClose.
    if (!closed_) {
        ScheduleNextTick();
    }
}

// ---- panels and clocks

void TMainForm::LayoutPanels() {
    SetEndVisible(settings_.limith != 0 || settings_.limitm != 0);
    ui_->Pstend->setVisible(settings_.stentime);
    ui_->Lstartdate->setVisible(settings_.stendate);
    // Running top edge of the stack: a hidden panel adds nothing, so the next one moves up into
    // its place. With Pcurrent hidden, Ppast sits directly below Pstend, and with both hidden it
    // starts at 0.
    int edge = 0;
    if (settings_.stentime) {
        ui_->Pstend->move(0, edge);
        edge += designedHeights_[0];
    }
    ui_->Pcurrent->setVisible(settings_.curtime);
    ui_->Lcurdate->setVisible(settings_.curdate);
    if (settings_.curtime) {
        ui_->Pcurrent->move(0, edge);
        edge += designedHeights_[1];
    }
    ui_->Ppast->setVisible(settings_.psttime);
    if (settings_.psttime) {
        ui_->Ppast->move(0, edge);
        edge += designedHeights_[2];
    }
    // The minimum height is tested as well, because the widget may happen to have the right height
    // without being fixed to it. Skipping an equal height avoids a needless new layout.
    if (ui_->centralwidget->height() != edge || ui_->centralwidget->minimumHeight() != edge) {
        ui_->centralwidget->setFixedHeight(edge);
    }
}

void TMainForm::SetEndVisible(bool shown) {
    ui_->Lfromto->setVisible(shown);
    ui_->Len->setVisible(shown);
    ui_->Lendtime->setVisible(shown);
    // The end date needs both an end to show and the setting for dates.
    ui_->Lenddate->setVisible(shown && settings_.stendate);
    ui_->Leampm->setVisible(!clock_->NoLimit && settings_.TwelveHour);
}

void TMainForm::ShowClock(TDateTime moment, bool withSeconds, QLabel* date, QLabel* clock,
                          QLabel* halfDay) {
    const TClockText text = FormatClock(moment, settings_.TwelveHour, withSeconds);
    SetText(date, QString::fromStdString(text.date));
    SetText(clock, QString::fromStdString(text.clock));
    // In 24-hour mode the half-day label is hidden and keeps its old text; SetTwelveHour writes
    // the clocks anew when the mode changes.
    if (settings_.TwelveHour) {
        SetText(halfDay, QString::fromStdString(text.halfDay));
    }
}

void TMainForm::ShowStartClock(TDateTime start) {
    ShowClock(start, false, ui_->Lstartdate, ui_->Lstarttime, ui_->Lsampm);
}

void TMainForm::ShowEndClock(TDateTime end) {
    ShowClock(end, false, ui_->Lenddate, ui_->Lendtime, ui_->Leampm);
}

void TMainForm::ShowCurrentClock(TDateTime now) {
    ShowClock(now, true, ui_->Lcurdate, ui_->Lcurrenttime, ui_->Lcampm);
}

void TMainForm::ShowSpan(TDateTime span) {
    SetText(ui_->Lprtime, QString::fromStdString(FormatSpan(span)));
}

// Shows the chosen span at once, without waiting for a tick. The caption set in Lpr is also what
// UpdateTrayHint reads, so the tray hint follows the same choice.
void TMainForm::ShowViewMode() {
    if (settings_.ShowElapsed) {
        ui_->MIVpast->setChecked(true);
        ShowSpan(clock_->Elapsed);
        SetText(ui_->Lpr, QStringLiteral("経過時間"));
    } else {
        ui_->MIVremain->setChecked(true);
        ShowSpan(clock_->Remaining);
        SetText(ui_->Lpr, QStringLiteral("残り時間"));
    }
}

void TMainForm::ApplyHalfDayRule() {
    ui_->Lsampm->setVisible(settings_.TwelveHour);
    ui_->Lcampm->setVisible(settings_.TwelveHour);
    // Without a limit there is no end time, so its half-day mark stays hidden even in 12-hour
    // mode.
    ui_->Leampm->setVisible(settings_.TwelveHour && !clock_->NoLimit);
}

void TMainForm::EnableSpanViewItems(bool enabled) {
    ui_->MIVpast->setEnabled(enabled);
    ui_->MIVremain->setEnabled(enabled);
    ui_->Lprtime->SetClickable(enabled);
}

void TMainForm::CheckClockItem(bool twelveHour) {
    (twelveHour ? ui_->MIVt12 : ui_->MIVt24)->setChecked(true);
}

// ---- looks, tray icon and balloon

void TMainForm::SetStateIcon(int index) {
    if (iconIndex_ == index) {
        return;
    }
    iconIndex_ = index;
    const QIcon& icon = StateIcons[static_cast<std::size_t>(index - 1)];
    setWindowIcon(icon);
    QApplication::setWindowIcon(icon);
    if (TImain != nullptr) {
        TImain->setIcon(icon);
    }
}

void TMainForm::ResetIcons() {
    SetStateIcon(1);
}

void TMainForm::ApplyStyle(TStatusStyle style) {
    const TStyleLook look = LookOf(style);
    SetColor(ui_->Ppast, QPalette::Window, look.panel);
    SetColor(ui_->Lprtime, QPalette::WindowText, look.text);
    SetStateIcon(look.icon);
    AnnounceStyle(style);
}

void TMainForm::ShowWarningBalloon(const std::string& text) {
    // The text is kept even when the window is not folded and no balloon goes up. A non-empty
    // balloonText_ therefore means that a warning is running, not that a balloon is on screen.
    balloonText_ = QString::fromStdString(text);
    if (IsFolded()) {
        notifier_->Show(kBalloonTitle, balloonText_);
    }
}

void TMainForm::WithdrawBalloon() {
    if (balloonText_.isEmpty()) {
        return;
    }
    // Clearing the text makes further calls do nothing until the next warning.
    balloonText_.clear();
    notifier_->Withdraw();
}

void TMainForm::UpdateTrayHint(TDateTime span, const std::string& sign) {
    // The caption comes from the label, so the remaining view two minutes past the end gives a
    // line such as 残り時間: +00:02. The hint changes about once a minute, and the comparison below
    // spares the tray the other calls.
    const QString hint =
        QString::fromStdString(TrayHintText(ui_->Lpr->text().toStdString(), span, sign));
    if (TImain->toolTip() != hint) {
        TImain->setToolTip(hint);
    }
}

// ---- commands

void TMainForm::ExitProgram() {
    TMmain->stop();
    // close() leads to closeEvent, where the settings are saved and the program quits.
    close();
}

// Without a tray to fold into, the window is minimised instead, so that the taskbar or the
// overview still leads back to it; warnings then come as desktop notifications.
void TMainForm::MIViconClick() {
    // Asked anew for each fold, since a tray can appear or go away while the program runs.
    if (!trayAvailable_()) {
        // Marks this minimising as a fold; IsFolded and changeEvent tell it by this flag from one
        // done by hand.
        minimizedFold_ = true;
        showMinimized();
        return;
    }
    setVisible(false);
    TImain->setVisible(true);
}

void TMainForm::PMIviewClick() {
    setVisible(true);
    TImain->setVisible(false);
    WithdrawShownNotice();
}

// A warning belongs to the folded icon: once the window is back, a notice still up goes.
void TMainForm::WithdrawShownNotice() {
    if (!balloonText_.isEmpty()) {
        notifier_->Withdraw();
    }
}

void TMainForm::changeEvent(QEvent* event) {
    // The event also arrives when the window is being minimised, so the state is tested too.
    // Clearing the flag on the way back makes a later minimising by hand an ordinary one.
    if (event->type() == QEvent::WindowStateChange && minimizedFold_ && !isMinimized()) {
        minimizedFold_ = false;
        WithdrawShownNotice();
    }
    QMainWindow::changeEvent(event);
}

void TMainForm::MIVpastClick() {
    settings_.ShowElapsed = true;
    ShowViewMode();
}

void TMainForm::MIVremainClick() {
    settings_.ShowElapsed = false;
    ShowViewMode();
}

void TMainForm::MIVt12Click() {
    SetTwelveHour(true);
}

void TMainForm::MIVt24Click() {
    SetTwelveHour(false);
}

// Changes the setting first, as the steps below read it, then rewrites the three clocks from the
// clock's stored times so that the new form shows at once and not in parts.
void TMainForm::SetTwelveHour(bool twelveHour) {
    settings_.TwelveHour = twelveHour;
    CheckClockItem(twelveHour);
    ApplyHalfDayRule();
    ShowStartClock(clock_->StartTime);
    ShowEndClock(clock_->EndTime);
    ShowCurrentClock(clock_->NowTime);
}

void TMainForm::LprtimeClick() {
    // Without a limit there is no remaining time to switch to.
    if (clock_->NoLimit) {
        return;
    }
    settings_.ShowElapsed = !settings_.ShowElapsed;
    ShowViewMode();
}

void TMainForm::ShowHelp() {
    // A viewer being closed is hidden until it is deleted; that one is not brought back.
    if (helpLaunch_ && helpLaunch_->isVisible()) {
        helpLaunch_->raise();
        helpLaunch_->activateWindow();
        return;
    }
    // Created without a parent, so it is a window of its own; FormClose closes it when the program
    // ends.
    helpLaunch_ = new THelpViewer();
    helpLaunch_->show();
}

std::array<QLabel*, 4> TMainForm::StartLabels() const {
    return {ui_->Lst, ui_->Lstartdate, ui_->Lsampm, ui_->Lstarttime};
}

// Double-clicks on the start labels and on the hot part of Pstend open the start time dialog.
// Returning true stops the event there: a label would otherwise pass it on to the panel behind,
// which could open the dialog a second time.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    const auto startLabels = StartLabels();
    if (event->type() == QEvent::MouseButtonDblClick &&
        std::find(startLabels.begin(), startLabels.end(), watched) != startLabels.end()) {
        OpenStartTimeDialog();
        return true;
    }
    if (watched == ui_->Pstend) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            PstendDblClick();
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            UpdatePstendCursor(static_cast<QMouseEvent*>(event)->position().toPoint());
        } else if (event->type() == QEvent::Leave) {
            ui_->Pstend->unsetCursor();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::UpdatePstendCursor(const QPoint& position) {
    // HotRect is in Pstend's coordinates, as are the positions its mouse events carry.
    if (HotRect.contains(position)) {
        ui_->Pstend->setCursor(Qt::PointingHandCursor);
    } else {
        ui_->Pstend->unsetCursor();
    }
}

void TMainForm::PstendDblClick() {
    // The pointer as it is now, not where the click was reported.
    if (HotRect.contains(ui_->Pstend->mapFromGlobal(QCursor::pos()))) {
        OpenStartTimeDialog();
    }
}

// ---- dialogs

template <typename Dialog, typename... Args>
int TMainForm::RunDialog(const std::function<void(Dialog&)>& before,
                         const std::function<void(Dialog&)>& after, Args&&... args) {
    // Declared before the dialog, so it is released after the dialog is destroyed; the lock covers
    // the dialog's whole life and is lifted on every way out.
    const TTrayMenuLock trayMenuLock(TImain, PMpavrelo);
    Dialog dialog(this, std::forward<Args>(args)...);
    if (before) {
        before(dialog);
    }
    const int result = dialog.exec();
    if (after) {
        // Runs while the dialog still exists, so its last position can be read; afterwards only
        // the result is left.
        after(dialog);
    }
    return result;
}

void TMainForm::OpenSettingsDialog() {
    const int result = RunDialog<TSettingForm>(
        [this](TSettingForm& dialog) {
            PlaceFrame(&dialog, settings_.SettingLeft, settings_.SettingTop);
        },
        [this](TSettingForm& dialog) {
            // The position is remembered after a cancel too; only the replanning below depends on
            // acceptance.
            settings_.SettingLeft = dialog.pos().x();
            settings_.SettingTop = dialog.pos().y();
        },
        settings_);
    if (result == QDialog::Accepted) {
        // The clock takes up the new settings first, because LayoutPanels reads clock_->NoLimit
        // when it shows the end time's labels.
        clock_->Replan();
        LayoutPanels();
    }
}

void TMainForm::OpenStartTimeDialog() {
    const int result =
        RunDialog<TTimeAlterForm>({}, {}, clock_->StartTime, clock_->LaunchTime, time_);
    if (result == QDialog::Accepted) {
        ShowStartClock(clock_->StartTime);
        clock_->Replan();
    }
}

void TMainForm::OpenAboutDialog() {
    RunDialog<TVersionForm>({}, {});
}

// ---- closing

void TMainForm::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
    // Quits outright, so that a help window still open does not keep the program running.
    QCoreApplication::quit();
}

void TMainForm::FormClose() {
    // Saving and cleaning up happen once, even if a second close event arrives, for instance while
    // the message box below is open.
    if (closed_) {
        return;
    }
    closed_ = true;
    TMmain->stop();
    WithdrawBalloon();
    TImain->hide();
    // pos() is the outer corner of the frame, the same meaning PlaceFrame gives these values at
    // the next start.
    settings_.MainLeft = pos().x();
    settings_.MainTop = pos().y();
    const TSaveResult saved =
        SaveSettings(settings_, QFile::encodeName(settingsPath_).toStdString());
    // A failed save is reported but does not stop the closing; the changed settings are then lost.
    if (!saved.ok) {
        QMessageBox::critical(nullptr, QStringLiteral("Pavrelo"),
                              QStringLiteral("%1 に書き込めません").arg(settingsPath_));
    }
    if (helpLaunch_) {
        helpLaunch_->close();
    }
}
