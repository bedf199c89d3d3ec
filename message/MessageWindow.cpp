#include "message/MessageWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/PresenterMessage.h"

TMessageWindow::TMessageWindow(TPresenterMessage& message, QWidget* parent)
    : QWidget(parent, Qt::Tool), message_(message) {
    setWindowTitle(QStringLiteral("メッセージ"));
    // The clock ends with its main window, never for want of this one.
    setAttribute(Qt::WA_QuitOnClose, false);
    BuildLayout();
    connect(&message_, &TPresenterMessage::changed, this, &TMessageWindow::ShowCurrent);
    ShowCurrent();
    ShowRoomLeft();
    text_->setFocus();
    resize(480, 0);
}

QLabel* TMessageWindow::AddLabel(const char* name) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

QPushButton* TMessageWindow::AddButton(const char* name, const QString& text) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    // Return belongs to the field, which shows what it holds.
    button->setAutoDefault(false);
    return button;
}

// The message up now, the field with its check box, the two buttons, and the status line.
void TMessageWindow::BuildLayout() {
    current_ = AddLabel("current");
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("text"));
    text_->setMaxLength(TPresenterMessage::kMaxLength);
    text_->setPlaceholderText(QStringLiteral("例: あと5分でまとめてください"));
    text_->setClearButtonEnabled(true);
    connect(text_, &QLineEdit::returnPressed, this, &TMessageWindow::ShowTyped);
    connect(text_, &QLineEdit::textChanged, this, &TMessageWindow::ShowRoomLeft);
    flashing_ = new QCheckBox(QStringLiteral("点滅"), this);
    flashing_->setObjectName(QStringLiteral("flashing"));
    show_ = AddButton("show", QStringLiteral("表示"));
    connect(show_, &QPushButton::clicked, this, &TMessageWindow::ShowTyped);
    clear_ = AddButton("clear", QStringLiteral("消去"));
    connect(clear_, &QPushButton::clicked, this, &TMessageWindow::ClearShown);
    status_ = AddLabel("status");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(flashing_);
    buttons->addStretch(1);
    buttons->addWidget(show_);
    buttons->addWidget(clear_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(current_);
    layout->addWidget(text_);
    layout->addLayout(buttons);
    layout->addWidget(status_);
    layout->addStretch(1);

    auto* close = new QAction(this);
    close->setObjectName(QStringLiteral("close"));
    close->setShortcuts({QKeySequence(Qt::Key_F7), QKeySequence(Qt::Key_Escape)});
    addAction(close);
    connect(close, &QAction::triggered, this, &QWidget::close);
}

// The field keeps what it holds, so that the same message can be shown again or put right.
void TMessageWindow::ShowTyped() {
    if (!text_->text().trimmed().isEmpty()) {
        Tell(message_.Show(text_->text(), flashing_->isChecked()));
    }
}

void TMessageWindow::ClearShown() {
    message_.Clear();
    ShowRoomLeft();
}

void TMessageWindow::Tell(const TApplyResult& result) {
    if (result.ok) {
        ShowRoomLeft();
    } else {
        status_->setText(QStringLiteral("表示できません: ") + QString::fromStdString(result.error));
    }
}

void TMessageWindow::ShowCurrent() {
    if (!message_.Shown()) {
        current_->setText(QStringLiteral("表示していません"));
    } else {
        const QString flashing = message_.Flashing() ? QStringLiteral(" (点滅)") : QString();
        current_->setText(QStringLiteral("表示中%1: %2").arg(flashing, message_.Text()));
    }
    clear_->setEnabled(message_.Shown());
}

// The field takes no more than the display shows; the status line says so once it is full.
void TMessageWindow::ShowRoomLeft() {
    show_->setEnabled(!text_->text().trimmed().isEmpty());
    status_->setText(
        text_->text().size() >= TPresenterMessage::kMaxLength
            ? QStringLiteral("メッセージは %1 文字までです").arg(TPresenterMessage::kMaxLength)
            : QString());
}
