#pragma once

#include <memory>

#include "core/ClockSettings.h"
#include "dialogs/ModalForm.h"

namespace Ui {
class TSettingForm;
}

// Edits the limit, the warnings and the visible panels on a working copy; OK copies the ten options
// into the result, which the caller takes and applies.
class TSettingForm : public TModalForm {
    Q_OBJECT

public:
    TSettingForm(QWidget* owner, const TClockSettings& settings, const QString& launchText);
    ~TSettingForm() override;

    // The working copy: the fields the dialog edits.
    const TClockSettings& Working() const { return working_; }
    // The given settings, with the ten options as confirmed by OK; unchanged without OK.
    TClockSettings Result() const { return result_; }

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
    TClockSettings result_;
    TClockSettings working_;
    QString launchText_;
};
