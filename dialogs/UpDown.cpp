#include "dialogs/UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <algorithm>

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    setFocusPolicy(Qt::StrongFocus);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {up_, down_}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
    }
    connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
}

void TUpDown::SetAssociate(QLineEdit* edit) {
    if (associate_) {
        associate_->removeEventFilter(this);
    }
    associate_ = edit;
    if (associate_) {
        associate_->installEventFilter(this);
    }
    WritePosition();
}

void TUpDown::SetMin(int min) {
    min_ = min;
    max_ = std::max(max_, min_);
    SetPosition(position_);
}

void TUpDown::SetMax(int max) {
    max_ = max;
    min_ = std::min(min_, max_);
    SetPosition(position_);
}

void TUpDown::SetPosition(int position) {
    position_ = std::clamp(position, min_, max_);
    WritePosition();
}

bool TUpDown::Step(int delta) {
    const int before = position_;
    SetPosition(position_ + delta);
    if (position_ == before) {
        return false;
    }
    emit clicked();
    return true;
}

void TUpDown::WritePosition() {
    const QString text = QString::number(position_);
    if (associate_ && associate_->text() != text) {
        associate_->setText(text);
    }
}

QSize TUpDown::sizeHint() const {
    return {17, 21};
}

bool TUpDown::StepForKey(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Up) {
        Step(1);
    } else if (event.key() == Qt::Key_Down) {
        Step(-1);
    } else {
        return false;
    }
    return true;
}

// The arrow keys in the associated box step this up-down, as long as it can be worked at all.
// The event's type is checked first: a box being destroyed still passes its last events here,
// and it is no longer a QLineEdit to compare with.
bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == associate_ && isEnabled()) {
        return StepForKey(*static_cast<QKeyEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

void TUpDown::keyPressEvent(QKeyEvent* event) {
    if (!StepForKey(*event)) {
        QWidget::keyPressEvent(event);
    }
}

void TUpDown::focusInEvent(QFocusEvent* event) {
    PlaceButtons();
    QWidget::focusInEvent(event);
}

void TUpDown::focusOutEvent(QFocusEvent* event) {
    PlaceButtons();
    QWidget::focusOutEvent(event);
}

// The arrows cover the whole control; while it has the focus they move in by a pixel to bare a
// frame around them.
void TUpDown::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Highlight));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TUpDown::resizeEvent(QResizeEvent* event) {
    PlaceButtons();
    QWidget::resizeEvent(event);
}

void TUpDown::PlaceButtons() {
    const int inset = hasFocus() ? 1 : 0;
    const QRect area = rect().adjusted(inset, inset, -inset, -inset);
    const int half = area.height() / 2;
    up_->setGeometry(area.x(), area.y(), area.width(), half);
    down_->setGeometry(area.x(), area.y() + half, area.width(), area.height() - half);
    update();
}
