/*
 * Runs the settings dialog on two copies of the given settings. Each control's handler writes its
 * value to the working copy at once, and the enabled state of dependent controls is derived from
 * that copy. OK settles the order of the two warning leads, copies the options to the result and
 * closes; Cancel closes without touching the result. The constructor builds the form, sets ranges,
 * connects the handlers and only then fills in the values.
 */
#include "dialogs/SettingDlg.h"

#include "core/ClockRules.h"
#include "ui_SettingDlg.h"
#include "widgets/FormStyle.h"

TSettingForm::TSettingForm(QWidget* owner, const TClockSettings& settings,
                           const QString& launchText)
    : TModalForm(owner),
      ui_(std::make_unique<Ui::TSettingForm>()),
      result_(settings),
      working_(settings),
      launchText_(launchText) {
    ui_->setupUi(this);
    // Comes after setupUi, which gives the dialog the size that is fixed here.
    MakeFixedDialog(*this);

    ui_->UDhour->SetAssociate(ui_->Ehour);
    ui_->UDhour->SetMax(kMaxLimitHours);
    ui_->UDminute->SetAssociate(ui_->Eminite);
    ui_->UDminute->SetMax(kMaxLimitMinutes);
    for (TUpDown* lead : {ui_->UDwy, ui_->UDwr}) {
        lead->SetMax(kMaxLead);
        lead->SetMin(kMinLead);
    }
    ui_->UDwy->SetAssociate(ui_->Ewy);
    ui_->UDwr->SetAssociate(ui_->Ewr);

    connect(ui_->UDhour, &TUpDown::clicked, this, &TSettingForm::UDhourClick);
    connect(ui_->UDminute, &TUpDown::clicked, this, &TSettingForm::UDminuteClick);
    connect(ui_->UDwy, &TUpDown::clicked, this, &TSettingForm::UDwyClick);
    connect(ui_->UDwr, &TUpDown::clicked, this, &TSettingForm::UDwrClick);
    connect(ui_->CBwarning, &QCheckBox::toggled, this, &TSettingForm::CBwarningClick);
    connect(ui_->CBstentime, &QCheckBox::toggled, this, &TSettingForm::CBstentimeClick);
    connect(ui_->CBstendate, &QCheckBox::toggled, this, &TSettingForm::CBstendateClick);
    connect(ui_->CBcurtime, &QCheckBox::toggled, this, &TSettingForm::CBcurtimeClick);
    connect(ui_->CBcurdate, &QCheckBox::toggled, this, &TSettingForm::CBcurdateClick);
    connect(ui_->CBpsttime, &QCheckBox::toggled, this, &TSettingForm::CBpsttimeClick);
    connect(ui_->OKBtn, &QPushButton::clicked, this, &TSettingForm::OKBtnClick);
    connect(ui_->CancelBtn, &QPushButton::clicked, this, &TSettingForm::CancelBtnClick);

    // The handlers are already connected, so a box that changes here runs its handler; that only
    // stores back the value just read from the working copy.
    FormCreate();
    // Enter clicks the focused push button in the base class, so Enter confirms as soon as the
    // dialog opens.
    ui_->OKBtn->setFocus();
}

// Defined here because the unique_ptr needs the complete generated form class to delete it.
TSettingForm::~TSettingForm() = default;

void TSettingForm::FormCreate() {
    ui_->UDhour->SetPosition(working_.limith);
    ui_->UDminute->SetPosition(working_.limitm);
    ui_->CBwarning->setChecked(working_.warning);
    // Called directly because toggled is not emitted when the box already has the wanted state,
    // and the handler would then not run.
    EnableWarningControls();
    ui_->UDwy->SetPosition(working_.warnyllw);
    ui_->UDwr->SetPosition(working_.warnred);
    ui_->CBstentime->setChecked(working_.stentime);
    ui_->CBstendate->setChecked(working_.stendate);
    EnableStartDate();
    ui_->CBcurtime->setChecked(working_.curtime);
    ui_->CBcurdate->setChecked(working_.curdate);
    EnableCurrentDate();
    ui_->CBpsttime->setChecked(working_.psttime);
    ui_->Linvtime->setText(launchText_);
}

void TSettingForm::EnableWarningControls() {
    for (QWidget* control :
         std::initializer_list<QWidget*>{ui_->Lyellow, ui_->Ewy, ui_->UDwy, ui_->Lwy, ui_->Lred,
                                         ui_->Ewr, ui_->UDwr, ui_->Lwr, ui_->GBwarning}) {
        control->setEnabled(working_.warning);
    }
}

// A date can be switched only while its panel is shown; it keeps its tick meanwhile.
void TSettingForm::EnableStartDate() {
    ui_->CBstendate->setEnabled(working_.stentime);
    ui_->Gstendate->setEnabled(working_.stentime);
}

void TSettingForm::EnableCurrentDate() {
    ui_->CBcurdate->setEnabled(working_.curtime);
    ui_->Gcurdate->setEnabled(working_.curtime);
}

void TSettingForm::UDhourClick() {
    working_.limith = ui_->UDhour->Position();
    // An hour limit that takes no minutes clears them in both the copy and the control, so the two
    // stay equal.
    if (!LimitTakesMinutes(working_.limith)) {
        working_.limitm = 0;
        ui_->UDminute->SetPosition(0);
    }
}

void TSettingForm::UDminuteClick() {
    // The click has already moved the control, so its position is put back to 0 as well.
    if (!LimitTakesMinutes(working_.limith)) {
        working_.limitm = 0;
        ui_->UDminute->SetPosition(0);
        return;
    }
    working_.limitm = ui_->UDminute->Position();
}

void TSettingForm::UDwyClick() {
    working_.warnyllw = ui_->UDwy->Position();
}

void TSettingForm::UDwrClick() {
    working_.warnred = ui_->UDwr->Position();
}

void TSettingForm::CBwarningClick(bool ticked) {
    // Stored first, because the enabling below reads the working copy and not the box.
    working_.warning = ticked;
    EnableWarningControls();
}

void TSettingForm::CBstentimeClick(bool ticked) {
    working_.stentime = ticked;
    EnableStartDate();
}

void TSettingForm::CBstendateClick(bool ticked) {
    // The date's own tick is kept apart from the time's, so hiding the panel does not lose it.
    working_.stendate = ticked;
}

void TSettingForm::CBcurtimeClick(bool ticked) {
    working_.curtime = ticked;
    EnableCurrentDate();
}

void TSettingForm::CBcurdateClick(bool ticked) {
    working_.curdate = ticked;
}

void TSettingForm::CBpsttimeClick(bool ticked) {
    working_.psttime = ticked;
}

void TSettingForm::OKBtnClick() {
    // Must precede accept, so that the result is complete when the caller learns that the dialog
    // was confirmed.
    CommitSettings();
    accept();
}

void TSettingForm::CancelBtnClick() {
    reject();
}

void TSettingForm::CommitSettings() {
    // Checked only on OK, so the leads may be out of order while being edited. The red lead wins:
    // yellow takes its value.
    if (!LeadsInOrder(working_.warnyllw, working_.warnred)) {
        working_.warnyllw = working_.warnred;
    }
    CopyOptions(working_, result_);
}
