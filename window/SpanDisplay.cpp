/*
 * Turns raw mouse events into single clicks: a left press arms pressed_, and a release inside the
 * widget fires. Each handler but the double-click's also passes its event to the base label.
 */
#include "window/SpanDisplay.h"

#include <QMouseEvent>

void TSpanDisplay::SetClickable(bool clickable) {
    clickable_ = clickable;
    // Forgets a press still held down, so its release does not count as a click.
    if (!clickable_) {
        pressed_ = false;
    }
}

void TSpanDisplay::enterEvent(QEnterEvent* event) {
    if (clickable_) {
        setCursor(Qt::PointingHandCursor);
    }
    TClockLabel::enterEvent(event);
}

void TSpanDisplay::leaveEvent(QEvent* event) {
    unsetCursor();
    TClockLabel::leaveEvent(event);
}

void TSpanDisplay::mousePressEvent(QMouseEvent* event) {
    pressed_ = clickable_ && event->button() == Qt::LeftButton;
    TClockLabel::mousePressEvent(event);
}

// The second press of a double-click starts no click of its own.
void TSpanDisplay::mouseDoubleClickEvent(QMouseEvent* event) {
    pressed_ = false;
    event->accept();
}

void TSpanDisplay::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Cleared before the signal, so receivers find no press pending.
    pressed_ = false;
    TClockLabel::mouseReleaseEvent(event);
    if (click) {
        emit clicked();
    }
}
