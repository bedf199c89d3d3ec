/*
 * Edits a start time in five number boxes, each paired with an up-down that holds the value in
 * force. A change to a box's text, typed or written by its up-down, runs that box's handler, which
 * passes the number through AcceptField; the year and month handlers then refit the day range. OK
 * composes the start from the up-downs, not the text, into chosenStart_, while Cancel leaves that
 * alone.
 */
#include "dialogs/TimeAlterDlg.h"

#include <QRegularExpressionValidator>
#include <algorithm>

#include "core/ClockRules.h"
#include "ui_TimeAlterDlg.h"
#include "widgets/FormStyle.h"

TTimeAlterForm::TTimeAlterForm(QWidget* owner, TDateTime startTime, TDateTime launchTime,
                               const TTimeSource& time)
    : TModalForm(owner),
      ui_(std::make_unique<Ui::TTimeAlterForm>()),
      startTime_(startTime),
      chosenStart_(startTime),
      launchTime_(launchTime),
      openedAt_(DecodeDateTime(time.LocalNow())),
      lastYear_(std::max(kLastYear, DecodeDateTime(launchTime).year + 1)) {
    ui_->setupUi(this);
    MakeFixedDialog(*this);

    auto* digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    struct TField {
        QLineEdit* edit;
        TUpDown* upDown;
        int min;
        int max;
        int initial;
        void (TTimeAlterForm::*handler)();
    };
    const TField fields[] = {
        {ui_->Eyear, ui_->UDyear, kFirstYear, lastYear_, kFirstYear, &TTimeAlterForm::EyearChange},
        {ui_->Emonth, ui_->UDmonth, 1, 12, 1, &TTimeAlterForm::EmonthChange},
        {ui_->Eday, ui_->UDday, 1, 31, 1, &TTimeAlterForm::EdayChange},
        {ui_->Ehour, ui_->UDhour, 0, 23, 0, &TTimeAlterForm::EhourChange},
        {ui_->Eminute, ui_->UDminute, 0, 59, 0, &TTimeAlterForm::EminuteChange},
    };
    for (const TField& field : fields) {
        field.edit->setValidator(digits);
        field.upDown->SetMax(field.max);
        field.upDown->SetMin(field.min);
        field.upDown->SetPosition(field.initial);
        // Associating writes the initial value into the box, so it comes before the connect;
        // otherwise the year's handler would run before the month's up-down has its range.
        field.upDown->SetAssociate(field.edit);
        connect(field.edit, &QLineEdit::textChanged, this, field.handler);
    }
    connect(ui_->OKBtn, &QPushButton::clicked, this, &TTimeAlterForm::OKBtnClick);
    connect(ui_->CancelBtn, &QPushButton::clicked, this, &TTimeAlterForm::CancelBtnClick);

    FormCreate();
    ui_->OKBtn->setFocus();
}

TTimeAlterForm::~TTimeAlterForm() = default;

void TTimeAlterForm::FormCreate() {
    const TDateTimeParts start = DecodeDateTime(chosenStart_);
    ui_->UDyear->SetPosition(start.year);
    // With a launch in 2024 the lowest year is 2023: typing 2015 passes the rule in EyearChange,
    // but SetPosition raises it to 2023.
    ui_->UDyear->SetMin(DecodeDateTime(launchTime_).year - 1);
    ui_->UDmonth->SetPosition(start.month);
    ui_->UDday->SetMax(DaysInMonth(start.year, start.month));
    ui_->UDday->SetPosition(start.day);
    ui_->UDhour->SetPosition(start.hour);
    ui_->UDminute->SetPosition(start.minute);
}

bool TTimeAlterForm::AcceptField(QLineEdit* edit, TUpDown* upDown, const TFieldRule& rule) {
    const QString text = edit->text();
    // Text still being typed, such as 202 on the way to 2024, or an emptied box leaves the up-down
    // at its last position.
    if (text.size() < rule.minLength) {
        return false;
    }
    bool isNumber = false;
    int value = text.toInt(&isNumber, 10);
    const bool onlyDigits =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // toInt also takes a sign or surrounding spaces, and fails on digits too large for an int; in
    // both cases the matching part of openedAt_ is used.
    if (!isNumber || !onlyDigits) {
        value = rule.fallback;
    }
    if (value < rule.lowest || value > rule.highest) {
        return false;
    }
    // This rewrites the box where its text differs, so 05 becomes 5. The handler then runs again,
    // nested, and stops because equal text is not written.
    upDown->SetPosition(value);
    return true;
}

void TTimeAlterForm::EyearChange() {
    if (AcceptField(ui_->Eyear, ui_->UDyear, {4, kFirstYear, lastYear_, openedAt_.year})) {
        FitDayToMonth(ui_->UDyear->Position(), ui_->UDmonth->Position());
    }
}

void TTimeAlterForm::EmonthChange() {
    if (AcceptField(ui_->Emonth, ui_->UDmonth, {1, 1, 12, openedAt_.month})) {
        FitDayToMonth(ui_->UDyear->Position(), ui_->UDmonth->Position());
    }
}

void TTimeAlterForm::EdayChange() {
    AcceptField(ui_->Eday, ui_->UDday, {1, 1, 31, openedAt_.day});
}

void TTimeAlterForm::EhourChange() {
    AcceptField(ui_->Ehour, ui_->UDhour, {1, 0, 23, openedAt_.hour});
}

void TTimeAlterForm::EminuteChange() {
    AcceptField(ui_->Eminute, ui_->UDminute, {1, 0, 59, openedAt_.minute});
}

// Going from 31 January to April drops the day to 30; going on to May allows 31 again but leaves
// the day at 30.
void TTimeAlterForm::FitDayToMonth(int year, int month) {
    const int days = DaysInMonth(year, month);
    if (ui_->UDday->Position() > days) {
        ui_->UDday->SetPosition(days);
    }
    ui_->UDday->SetMax(days);
}

TDateTime TTimeAlterForm::ComposeStartTime() const {
    TDateTimeParts parts;
    parts.year = static_cast<std::uint16_t>(ui_->UDyear->Position());
    parts.month = static_cast<std::uint16_t>(ui_->UDmonth->Position());
    parts.day = static_cast<std::uint16_t>(ui_->UDday->Position());
    parts.hour = static_cast<std::uint16_t>(ui_->UDhour->Position());
    parts.minute = static_cast<std::uint16_t>(ui_->UDminute->Position());
    const TDateTime composed = EncodeDateTime(parts);
    if (!StartWithinDayOf(launchTime_, composed)) {
        return startTime_;
    }
    return composed;
}

void TTimeAlterForm::OKBtnClick() {
    // Stored first, because accept() ends the dialog and its signals may lead straight to
    // ChosenStart.
    chosenStart_ = ComposeStartTime();
    accept();
}

void TTimeAlterForm::CancelBtnClick() {
    reject();
}
