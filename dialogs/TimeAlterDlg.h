#pragma once

#include <QDialog>
#include <memory>

#include "DateTime.h"
#include "TimeSource.h"

class QLineEdit;
class TUpDown;

namespace Ui {
class TTimeAlterForm;
}

// Moves the start of the period to a moment within one day of the program's launch.
class TTimeAlterForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int kFirstYear = 2013;
    static constexpr int kLastYear = 2050;

    TTimeAlterForm(QWidget* owner, TDateTime& startTime, TDateTime launchTime,
                   const TTimeSource& time);
    ~TTimeAlterForm() override;

    // The start the fields show, or the caller's start when it lies more than a day from the
    // launch.
    TDateTime ComposeStartTime() const;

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
    TDateTime& startTime_;
    TDateTime launchTime_;
    TDateTimeParts openedAt_;
};
