#pragma once

#include <memory>

#include "ClockSettings.h"
#include "ModalForm.h"

namespace Ui {
class TSettingForm;
}

// Edits the limit, the warnings and the visible panels on a working copy, written back into the
// caller's settings only on OK.
class TSettingForm : public TModalForm {
    Q_OBJECT

public:
    TSettingForm(QWidget* owner, TClockSettings& settings);
    ~TSettingForm() override;

    // The working copy: the fields the dialog edits.
    const TClockSettings& Working() const { return working_; }

private slots:
    void UDhourClick();
    void UDminuteClick();
    void UDwyClick();
    void UDwrClick();
    void CBwarningClick(bool ticked);
    void CBstentimeClick(bool ticked);
    void CBstendateClick(bool ticked);
    void CBcurtimeClick(bool ticked);
    void CBcurdateClick(bool ticked);
    void CBpsttimeClick(bool ticked);
    void OKBtnClick();
    void CancelBtnClick();

private:
    void FormCreate();
    void EnableWarningControls();
    void EnableStartDate();
    void EnableCurrentDate();
    void CommitSettings();

    std::unique_ptr<Ui::TSettingForm> ui_;
    TClockSettings& settings_;
    TClockSettings working_;
    QString launchText_;
};
