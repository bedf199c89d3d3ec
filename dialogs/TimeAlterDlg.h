#pragma once

#include <memory>

#include "core/DateTime.h"
#include "core/TimeSource.h"
#include "dialogs/ModalForm.h"

class QLineEdit;
class TUpDown;

namespace Ui {
class TTimeAlterForm;
}

// Moves the start of the period to a moment within one day of the program's launch.
class TTimeAlterForm : public TModalForm {
    Q_OBJECT

public:
    static constexpr int kFirstYear = 2013;
    // The last year offered, or the year after the launch when that is later, so that the range
    // still reaches from the year before the launch to the year after it.
    static constexpr int kLastYear = 2050;

    TTimeAlterForm(QWidget* owner, TDateTime startTime, TDateTime launchTime,
                   const TTimeSource& time);
    ~TTimeAlterForm() override;

    // The start the fields show, or the given start when it lies more than a day from the
    // launch.
    TDateTime ComposeStartTime() const;
    // The given start until OK, then the start composed at OK; the caller applies it.
    TDateTime ChosenStart() const { return chosenStart_; }

private slots:
    void EyearChange();
    void EmonthChange();
    void EdayChange();
    void EhourChange();
    void EminuteChange();
    void OKBtnClick();
    void CancelBtnClick();

private:
    struct TFieldRule {
        int minLength;
        int lowest;
        int highest;
        int fallback;
    };

    void FormCreate();
    // Takes the box's number into its up-down when it is usable; says whether it did.
    bool AcceptField(QLineEdit* edit, TUpDown* upDown, const TFieldRule& rule);
    void FitDayToMonth(int year, int month);

    std::unique_ptr<Ui::TTimeAlterForm> ui_;
    TDateTime startTime_;
    TDateTime chosenStart_;
    TDateTime launchTime_;
    TDateTimeParts openedAt_;
    int lastYear_;
};
