/*
 * Builds the main window and ties it to the clock's model, the tray, the dialogs and the settings
 * store. Signals of the model lead to the Show methods, which read the model and fill the panels.
 * Commands go the other way: to the dialogs, to the tray, or as a request through RequestView,
 * which leaves the panels untouched. Closing passes through FormClose, which stops the model and
 * saves the settings once.
 */
#include "window/MainUnit.h"

#include <QCloseEvent>
#include <QLayout>
#include <QMessageBox>
#include <QShortcut>

#include "desktop/FramePlacement.h"
#include "model/ClockRequests.h"
#include "model/SettingsStore.h"
#include "ui_MainUnit.h"
#include "widgets/ClockLabel.h"
#include "widgets/FormStyle.h"
#include "widgets/StatusLook.h"
#include "window/AlertAnnouncer.h"
#include "window/DialogLauncher.h"

TMainForm::TMainForm(TClockModel& model, TSettingsStore& store, TClockRequests& requests,
                     TTrayProbe trayAvailable, QWidget* parent)
    : QMainWindow(parent),
      ui_(std::make_unique<Ui::TMainForm>()),
      model_(model),
      store_(store),
      requests_(requests) {
    ui_->setupUi(this);
    // These flags replace the earlier ones; no maximise button is among them, as the size is
    // fixed.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The window follows its layout's size hint, so the height set in ShowLayout resizes the
    // window too.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    for (QWidget* area : std::initializer_list<QWidget*>{ui_->centralwidget, ui_->Pstend,
                                                         ui_->Pcurrent, ui_->Ppast}) {
        // For Ppast this is only the first colour; ShowStyle sets it again from the current style.
        SetColor(area, QPalette::Window, Qt::white);
    }
    ApplyDesignedFonts();
    ui_->Pstend->SetStartLabels({ui_->Lst, ui_->Lstartdate, ui_->Lsampm, ui_->Lstarttime});
    tray_ = new TTrayPresence(this,
                              {ui_->PMIview, nullptr, ui_->PMIsetting, ui_->PMIstime, nullptr,
                               ui_->PMIhelp, ui_->PMIversion, nullptr, ui_->PMIexit},
                              std::move(trayAvailable));
    tray_->Watch(model_);
    // Made before ConnectModel, whose first ShowStyle already calls the announcer.
    announcer_ = new TAlertAnnouncer(ui_->Ppast);
    connect(announcer_, &TAlertAnnouncer::alertAnnounced, this, &TMainForm::alertAnnounced);
    // Needs the tray, and is itself needed by ConnectCommands, so it is made between the two.
    dialogs_ = std::make_unique<TDialogLauncher>(this, model_, store_, requests_, *tray_);
    ConnectCommands();
    ConnectModel();
    // Comes last, when ShowLayout has already settled the window's height.
    PlaceStoredFrame(this, store_.Record().MainLeft, store_.Record().MainTop);
}

// Defined here, where Ui::TMainForm and TDialogLauncher are complete types, as their owning
// pointers need in order to delete them.
TMainForm::~TMainForm() = default;

void TMainForm::ApplyDesignedFonts() {
    // Child widgets without a font of their own inherit this one; the labels listed below then get
    // theirs.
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

// The menus and the popup share their commands; the panels take their own clicks.
void TMainForm::ConnectCommands() {
    const auto on = [this](QAction* item, auto command) {
        connect(item, &QAction::triggered, this, command);
    };
    // The lambdas below keep this raw pointer, so dialogs_ must exist by now and must not be
    // replaced later.
    TDialogLauncher* dialogs = dialogs_.get();
    const auto opens = [this, dialogs](QAction* item, void (TDialogLauncher::*open)()) {
        connect(item, &QAction::triggered, this, [dialogs, open] { (dialogs->*open)(); });
    };
    // Leaving by menu closes the window, so it takes the same path through closeEvent as the close
    // box.
    for (QAction* item : {ui_->MIFexit, ui_->PMIexit})
        on(item, &TMainForm::close);
    for (QAction* item : {ui_->MIHhelp, ui_->PMIhelp})
        opens(item, &TDialogLauncher::ShowHelp);
    for (QAction* item : {ui_->MISsetting, ui_->PMIsetting}) {
        opens(item, &TDialogLauncher::OpenSettings);
    }
    for (QAction* item : {ui_->MISstime, ui_->PMIstime}) {
        opens(item, &TDialogLauncher::OpenStartTime);
    }
    for (QAction* item : {ui_->MIHversion, ui_->PMIversion}) {
        opens(item, &TDialogLauncher::OpenAbout);
    }
    connect(ui_->Pstend, &TStartEndPanel::startTimeRequested, this,
            [dialogs] { dialogs->OpenStartTime(); });
    on(ui_->MIVicon, &TMainForm::Fold);
    on(ui_->PMIview, &TMainForm::Unfold);
    // An empty value leaves that part of the view out of the request: the 12-hour item sends only
    // twelveHour, set to true.
    const auto views = [this](QAction* item, std::optional<bool> showElapsed,
                              std::optional<bool> twelveHour) {
        connect(item, &QAction::triggered, this,
                [this, showElapsed, twelveHour] { RequestView(showElapsed, twelveHour); });
    };
    views(ui_->MIVpast, true, std::nullopt);
    views(ui_->MIVremain, false, std::nullopt);
    views(ui_->MIVt12, std::nullopt, true);
    views(ui_->MIVt24, std::nullopt, false);
    // The setting is read at the click, not when connecting, so each click asks for the opposite
    // of what is set then.
    connect(ui_->Lprtime, &TSpanDisplay::clicked, this,
            [this] { RequestView(!model_.Settings().ShowElapsed, std::nullopt); });
    // The audience display has a key of its own and no menu item.
    connect(new QShortcut(Qt::Key_F11, this), &QShortcut::activated, this,
            &TMainForm::audienceToggled);
}

// Without a limit the span cannot be switched, and the request leaves it as it is.
void TMainForm::RequestView(std::optional<bool> showElapsed, std::optional<bool> twelveHour) {
    TLaunchOptions options;
    options.showElapsed = showElapsed;
    options.twelveHour = twelveHour;
    requests_.Request(options);
}

// Shows what the model holds now, and each change of it from then on.
void TMainForm::ConnectModel() {
    connect(&model_, &TClockModel::layoutChanged, this, &TMainForm::ShowLayout);
    connect(&model_, &TClockModel::startChanged, this, &TMainForm::ShowStart);
    connect(&model_, &TClockModel::endChanged, this, &TMainForm::ShowEnd);
    connect(&model_, &TClockModel::currentChanged, this, &TMainForm::ShowCurrent);
    connect(&model_, &TClockModel::spanChanged, this, &TMainForm::ShowSpan);
    connect(&model_, &TClockModel::viewModeChanged, this, &TMainForm::ShowViewMode);
    connect(&model_, &TClockModel::styleChanged, this, &TMainForm::ShowStyle);
    ShowLayout();
    ShowStart();
    ShowEnd();
    ShowCurrent();
    ShowSpan();
    ShowViewMode();
    // ShowStyle is the only one that gets its value from the signal, so the first call has to
    // supply it.
    ShowStyle(model_.Style());
}

void TMainForm::BringToFront() {
    // A hidden window is left hidden rather than shown.
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void TMainForm::Fold() {
    tray_->Fold();
}

void TMainForm::Unfold() {
    tray_->Unfold();
}

// ---- panels and clocks

void TMainForm::ShowLayout() {
    const TClockModel::TPanelLayout& shown = model_.Layout();
    ui_->Pstend->setVisible(shown.startEndPanel);
    ui_->Lstartdate->setVisible(shown.startDate);
    ui_->Lsampm->setVisible(shown.halfDay);
    for (QWidget* part : std::initializer_list<QWidget*>{ui_->Lfromto, ui_->Len, ui_->Lendtime}) {
        part->setVisible(shown.end);
    }
    ui_->Lenddate->setVisible(shown.endDate);
    // The end has a half-day flag of its own, while shown.halfDay serves both the start and the
    // current time.
    ui_->Leampm->setVisible(shown.endHalfDay);
    ui_->Pcurrent->setVisible(shown.currentPanel);
    ui_->Lcurdate->setVisible(shown.currentDate);
    ui_->Lcampm->setVisible(shown.halfDay);
    ui_->Ppast->setVisible(shown.spanPanel);
    // The client area is as high as the shown panels, none at all when every panel is
    // hidden, and takes that height now rather than at the next pass of the event loop.
    QLayout* panels = ui_->centralwidget->layout();
    // The visibility must be set before this, because a layout leaves hidden widgets out of its
    // size hint.
    ui_->centralwidget->setFixedHeight(panels->sizeHint().height());
    // The window's layout goes first and gives the central widget its new height; the second call
    // then places the panels within it.
    layout()->activate();
    panels->activate();
}

void TMainForm::ShowClock(const TClockModel::TShownClock& shown, QLabel* date, QLabel* clock,
                          QLabel* halfDay) {
    // ShowText also serves labels and texts that are not a clock's: it sets those the plain way,
    // and only if they differ.
    TClockLabel::ShowText(date, shown.date);
    TClockLabel::ShowText(clock, shown.clock);
    // On the 24-hour clock the half-day word is hidden and keeps its last text.
    if (!shown.halfDay.isEmpty()) {
        TClockLabel::ShowText(halfDay, shown.halfDay);
    }
}

void TMainForm::ShowStart() {
    ShowClock(model_.StartClock(), ui_->Lstartdate, ui_->Lstarttime, ui_->Lsampm);
}

void TMainForm::ShowEnd() {
    ShowClock(model_.EndClock(), ui_->Lenddate, ui_->Lendtime, ui_->Leampm);
}

void TMainForm::ShowCurrent() {
    ShowClock(model_.CurrentClock(), ui_->Lcurdate, ui_->Lcurrenttime, ui_->Lcampm);
}

void TMainForm::ShowSpan() {
    TClockLabel::ShowText(ui_->Lprtime, model_.Span());
}

// The view items send their requests on triggered, which setChecked does not emit, so showing the
// mode cannot send a request back.
void TMainForm::ShowViewMode() {
    (model_.ShowsElapsed() ? ui_->MIVpast : ui_->MIVremain)->setChecked(true);
    (model_.TwelveHour() ? ui_->MIVt12 : ui_->MIVt24)->setChecked(true);
    TClockLabel::ShowText(ui_->Lpr, model_.Caption());
    // Both menu items and the click on the span follow the same flag, so none of them offers a
    // switch the others refuse.
    ui_->MIVpast->setEnabled(model_.SpanSwitchable());
    ui_->MIVremain->setEnabled(model_.SpanSwitchable());
    ui_->Lprtime->SetClickable(model_.SpanSwitchable());
}

// Overtime alone changes the panel, to a light red behind black text; the other styles keep it
// white and change only the text colour, such as red text for ssRed.
void TMainForm::ShowStyle(TStatusStyle style) {
    const TStatusLook look = LookOf(style);
    SetColor(ui_->Ppast, QPalette::Window, look.panel);
    SetColor(ui_->Lprtime, QPalette::WindowText, look.text);
    announcer_->Announce(style);
}

// ---- closing

void TMainForm::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
    // Ends the program even if another window, such as the help, is still open.
    QCoreApplication::quit();
}

void TMainForm::FormClose() {
    // A further close event ends here, so the settings are saved and the listeners told only once.
    if (closed_) {
        return;
    }
    // Set before the work starts, because the message box below runs an event loop in which
    // another close event can arrive.
    closed_ = true;
    model_.Stop();
    // Sent before Save, so whatever a directly connected listener puts into the store's record is
    // still written.
    emit closing();
    tray_->Leave();
    // Taken after the listeners have run and just before saving, so the stored place is the
    // window's last one.
    store_.Record().MainLeft = pos().x();
    store_.Record().MainTop = pos().y();
    // A failed save is reported but does not stop the closing. The box has no parent, so it does
    // not depend on the main window being visible.
    if (!store_.Save()) {
        QMessageBox::critical(nullptr, QStringLiteral("Pavrelo"),
                              QStringLiteral("%1 に書き込めません").arg(store_.Path()));
    }
    // The help window has no parent and would not close along with this one.
    dialogs_->CloseHelp();
}
