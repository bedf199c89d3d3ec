#pragma once

#include <memory>

#include "dialogs/ModalForm.h"

namespace Ui {
class TVersionForm;
}

// The About box: the program's icon, name, version and copyright.
class TVersionForm : public TModalForm {
    Q_OBJECT

public:
    explicit TVersionForm(QWidget* owner);
    ~TVersionForm() override;

private slots:
    void OKBtnClick();

private:
    std::unique_ptr<Ui::TVersionForm> ui_;
};
