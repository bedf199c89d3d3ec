#include "dialogs/VersionDlg.h"

#include "ui_VersionDlg.h"
#include "widgets/FormStyle.h"

TVersionForm::TVersionForm(QWidget* owner)
    : TModalForm(owner), ui_(std::make_unique<Ui::TVersionForm>()) {
    ui_->setupUi(this);
    MakeFixedDialog(*this);
    // The version macro has to expand to a string literal, since QStringLiteral builds its text at
    // compile time.
    ui_->Lversion->setText(
        QStringLiteral("Pavrelo Version %1").arg(QStringLiteral(PAVRELO_VERSION_SHORT)));
    ui_->Lcopyright->setText(QStringLiteral("Copyright © 2026 Pavrelo developers"));
    ui_->OKBtn->setFocus();
    connect(ui_->OKBtn, &QPushButton::clicked, this, &TVersionForm::OKBtnClick);
}

TVersionForm::~TVersionForm() = default;

void TVersionForm::OKBtnClick() {
    close();
}
