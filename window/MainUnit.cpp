#include "window/MainUnit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMessageBox>
#include <QShortcut>

#include "audience/AudiencePresence.h"
#include "core/AlertCue.h"
#include "desktop/CuePlayer.h"
#include "desktop/FramePlacement.h"
#include "dialogs/SettingDlg.h"
#include "dialogs/TimeAlterDlg.h"
#include "dialogs/VersionDlg.h"
#include "model/TickTimer.h"
#include "ui_MainUnit.h"
#include "widgets/ClockLabel.h"
#include "widgets/FormStyle.h"
#include "widgets/StatusLook.h"
#include "window/AlertAnnouncer.h"
#include "window/HelpViewer.h"

namespace {

void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget->palette();
    if (palette.color(role) != color) {
        palette.setColor(role, color);
        widget->setPalette(palette);
    }
}

}  // namespace

TMainForm::TMainForm(const TTimeSource& time, const QString& appDir, TTrayProbe trayAvailable,
                     int tickIntervalMs, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::TMainForm>()), time_(time), store_(appDir) {
    ui_->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    for (QWidget* area : std::initializer_list<QWidget*>{ui_->centralwidget, ui_->Pstend,
                                                         ui_->Pcurrent, ui_->Ppast}) {
        SetColor(area, QPalette::Window, Qt::white);
    }
    ApplyDesignedFonts();

    tray_ = new TTrayPresence(this,
                              {ui_->PMIview, nullptr, ui_->PMIsetting, ui_->PMIstime, nullptr,
                               ui_->PMIhelp, ui_->PMIversion, nullptr, ui_->PMIexit},
                              std::move(trayAvailable));
    announcer_ = new TAlertAnnouncer(ui_->Ppast);
    connect(announcer_, &TAlertAnnouncer::alertAnnounced, this, &TMainForm::alertAnnounced);
    audience_ = new TAudiencePresence(this, store_.Audience());
    // The audience display has a key of its own and no menu item.
    connect(new QShortcut(Qt::Key_F11, this), &QShortcut::activated, audience_,
            &TAudiencePresence::Toggle);
    cues_ = new TCuePlayer(this);
    clock_ = std::make_unique<TPeriodClock>(time_, store_.Record(), *this);
    ui_->Pstend->SetStartLabels({ui_->Lst, ui_->Lstartdate, ui_->Lsampm, ui_->Lstarttime});
    TMmain = new TTickTimer(time_, tickIntervalMs, this);
    connect(TMmain, &QTimer::timeout, this, &TMainForm::TMmainTimer);

    FormCreate();
    TMmain->ScheduleFirst();
}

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
        designed.label->setFont(DesignedFont(GothicFamily, designed.pixels));
    }
    // The caption takes the double-clicks of the start time only as far as its text reaches.
    ui_->Lst->adjustSize();
}

void TMainForm::FormCreate() {
    store_.Load();
    PlaceStoredFrame(this, Settings().MainLeft, Settings().MainTop);
    store_.Validate();
    clock_->Plan();
}

void TMainForm::BringToFront() {
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

bool TMainForm::DialogOpen() {
    return QApplication::activeModalWidget() != nullptr;
}

TApplyResult TMainForm::ApplyLaunchOptions(const TLaunchOptions& options) {
    if (DialogOpen()) {
        return {false, kDialogOpen};
    }
    TApplyResult result = ::ApplyLaunchOptions(*clock_, Settings(), options);
    if (!result.ok) {
        return result;
    }
    if (options.folded) {
        Fold();
    }
    if (options.audience) {
        audience_->Open();
    }
    return result;
}

void TMainForm::Fold() {
    tray_->Fold();
}

void TMainForm::Unfold() {
    tray_->Unfold();
}

QString TMainForm::Caption() const {
    return ui_->Lpr->text();
}

QString TMainForm::ShownSpanText() const {
    return ui_->Lprtime->text();
}

void TMainForm::TMmainTimer() {
    clock_->Tick();
    if (!closed_) {
        TMmain->ScheduleNext();
    }
}

// ---- panels and clocks

void TMainForm::LayoutPanels() {
    const TClockSettings& settings = Settings();
    SetEndVisible(settings.limith != 0 || settings.limitm != 0);
    ui_->Pstend->setVisible(settings.stentime);
    ui_->Lstartdate->setVisible(settings.stendate);
    ui_->Pcurrent->setVisible(settings.curtime);
    ui_->Lcurdate->setVisible(settings.curdate);
    ui_->Ppast->setVisible(settings.psttime);
    // The client area is as high as the shown panels, none at all when every panel is
    // hidden, and takes that height now rather than at the next pass of the event loop.
    QLayout* panels = ui_->centralwidget->layout();
    ui_->centralwidget->setFixedHeight(panels->sizeHint().height());
    layout()->activate();
    panels->activate();
}

void TMainForm::SetEndVisible(bool shown) {
    ui_->Lfromto->setVisible(shown);
    ui_->Len->setVisible(shown);
    ui_->Lendtime->setVisible(shown);
    ui_->Lenddate->setVisible(shown && Settings().stendate);
    ui_->Leampm->setVisible(!clock_->NoLimit() && Settings().TwelveHour);
}

TClockText TMainForm::ShowClock(TDateTime moment, bool withSeconds, QLabel* date, QLabel* clock,
                                QLabel* halfDay) {
    TClockText text = FormatClock(moment, Settings().TwelveHour, withSeconds);
    TClockLabel::ShowText(date, QString::fromStdString(text.date));
    TClockLabel::ShowText(clock, QString::fromStdString(text.clock));
    if (Settings().TwelveHour) {
        TClockLabel::ShowText(halfDay, QString::fromStdString(text.halfDay));
    } else {
        text.halfDay.clear();
    }
    return text;
}

void TMainForm::ShowStartClock(TDateTime start) {
    ShowClock(start, false, ui_->Lstartdate, ui_->Lstarttime, ui_->Lsampm);
}

void TMainForm::ShowEndClock(TDateTime end) {
    const TClockText text = ShowClock(end, false, ui_->Lenddate, ui_->Lendtime, ui_->Leampm);
    audience_->ShowEnd(QString::fromStdString(text.halfDay), QString::fromStdString(text.clock),
                       Settings().limith != 0 || Settings().limitm != 0);
}

void TMainForm::ShowCurrentClock(TDateTime now) {
    const TClockText text = ShowClock(now, true, ui_->Lcurdate, ui_->Lcurrenttime, ui_->Lcampm);
    audience_->ShowCurrent(QString::fromStdString(text.halfDay),
                           QString::fromStdString(text.clock));
}

void TMainForm::ShowSpan(TDateTime span) {
    const QString text = QString::fromStdString(FormatSpan(span));
    TClockLabel::ShowText(ui_->Lprtime, text);
    audience_->ShowSpan(text);
}

void TMainForm::ShowViewMode() {
    const bool elapsed = Settings().ShowElapsed;
    (elapsed ? ui_->MIVpast : ui_->MIVremain)->setChecked(true);
    ShowSpan(clock_->ShownSpan());
    TClockLabel::ShowText(ui_->Lpr,
                          elapsed ? QStringLiteral("経過時間") : QStringLiteral("残り時間"));
    audience_->ShowCaption(ui_->Lpr->text());
}

void TMainForm::ApplyHalfDayRule() {
    const bool twelveHour = Settings().TwelveHour;
    ui_->Lsampm->setVisible(twelveHour);
    ui_->Lcampm->setVisible(twelveHour);
    ui_->Leampm->setVisible(twelveHour && !clock_->NoLimit());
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

void TMainForm::ResetIcons() {
    tray_->SetStateIcon(1);
}

void TMainForm::ApplyStyle(TStatusStyle style) {
    const TStatusLook look = LookOf(style);
    SetColor(ui_->Ppast, QPalette::Window, look.panel);
    SetColor(ui_->Lprtime, QPalette::WindowText, look.text);
    tray_->SetStateIcon(look.icon);
    announcer_->Announce(style);
    audience_->ApplyLook(look);
    GiveCue(style);
}

// Each warning moment and the end may sound, and the end flashes on the audience display.
void TMainForm::GiveCue(TStatusStyle style) {
    const TAlertCue cue = CueOf(shownStyle_, style);
    shownStyle_ = style;
    const TSoundSettings& sounds = store_.Sounds();
    switch (cue) {
        case TAlertCue::Yellow:
            cues_->Play(QString::fromStdString(sounds.Yellow));
            break;
        case TAlertCue::Red:
            cues_->Play(QString::fromStdString(sounds.Red));
            break;
        case TAlertCue::End:
            cues_->Play(QString::fromStdString(sounds.End));
            audience_->MarkEnd();
            break;
        case TAlertCue::None:
            break;
    }
}

void TMainForm::ShowWarningBalloon(const std::string& text) {
    tray_->ShowWarningBalloon(QString::fromStdString(text));
}

void TMainForm::WithdrawBalloon() {
    tray_->WithdrawBalloon();
}

void TMainForm::UpdateTrayHint(TDateTime span, const std::string& sign) {
    tray_->SetHint(
        QString::fromStdString(TrayHintText(ui_->Lpr->text().toStdString(), span, sign)));
    emit periodShown();
}

// ---- commands

void TMainForm::ExitProgram() {
    TMmain->stop();
    close();
}

void TMainForm::MIViconClick() {
    Fold();
}

void TMainForm::PMIviewClick() {
    Unfold();
}

void TMainForm::MIVpastClick() {
    clock_->SetShowElapsed(true);
}

void TMainForm::MIVremainClick() {
    clock_->SetShowElapsed(false);
}

void TMainForm::MIVt12Click() {
    clock_->SetTwelveHour(true);
}

void TMainForm::MIVt24Click() {
    clock_->SetTwelveHour(false);
}

void TMainForm::LprtimeClick() {
    clock_->ToggleShownSpan();
}

void TMainForm::ShowHelp() {
    // A viewer being closed is hidden until it is deleted; that one is not brought back.
    if (helpLaunch_ && helpLaunch_->isVisible()) {
        helpLaunch_->raise();
        helpLaunch_->activateWindow();
        return;
    }
    helpLaunch_ = new THelpViewer();
    helpLaunch_->show();
}

// ---- dialogs

// Each dialog works on values and hands its result back. The tray's commands are taken away
// while it runs; its result is applied here, once the dialog is gone.
void TMainForm::OpenSettingsDialog() {
    TClockSettings& settings = store_.Record();
    TClockSettings edited;
    int result = QDialog::Rejected;
    {
        const auto trayMenuLock = tray_->LockMenu();
        TSettingForm dialog(this, settings, QString::fromStdString(clock_->LaunchText()));
        PlaceStoredFrame(&dialog, settings.SettingLeft, settings.SettingTop);
        result = dialog.exec();
        settings.SettingLeft = dialog.pos().x();
        settings.SettingTop = dialog.pos().y();
        edited = dialog.Result();
    }
    if (result == QDialog::Accepted) {
        clock_->ApplyOptions(edited);
    }
}

void TMainForm::OpenStartTimeDialog() {
    TDateTime chosen = clock_->StartTime();
    int result = QDialog::Rejected;
    {
        const auto trayMenuLock = tray_->LockMenu();
        TTimeAlterForm dialog(this, chosen, clock_->LaunchTime(), time_);
        result = dialog.exec();
        chosen = dialog.ChosenStart();
    }
    if (result == QDialog::Accepted) {
        clock_->MoveStart(chosen);
    }
}

void TMainForm::OpenAboutDialog() {
    const auto trayMenuLock = tray_->LockMenu();
    TVersionForm dialog(this);
    dialog.exec();
}

// ---- closing

void TMainForm::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
    QCoreApplication::quit();
}

void TMainForm::FormClose() {
    if (closed_) {
        return;
    }
    closed_ = true;
    TMmain->stop();
    audience_->Close();
    tray_->Leave();
    store_.Record().MainLeft = pos().x();
    store_.Record().MainTop = pos().y();
    if (!store_.Save()) {
        QMessageBox::critical(nullptr, QStringLiteral("Pavrelo"),
                              QStringLiteral("%1 に書き込めません").arg(store_.Path()));
    }
    if (helpLaunch_) {
        helpLaunch_->close();
    }
}
