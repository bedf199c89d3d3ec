/*
 * Asks for the start-time dialog from two sources: an event filter on the start labels and the
 * panel's own mouse handlers.
 */
#include "window/StartEndPanel.h"

#include <QCursor>
#include <QLabel>
#include <QMouseEvent>

void TStartEndPanel::SetStartLabels(const QList<QLabel*>& labels) {
    // Without tracking, moves arrive only while a button is held, and the hand would not appear on
    // hovering.
    setMouseTracking(true);
    for (QLabel* label : labels) {
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
    }
}

bool TStartEndPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        emit startTimeRequested();
        // Consumed here, so it does not travel on to the panel and ask twice.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void TStartEndPanel::mouseMoveEvent(QMouseEvent* event) {
    // Both corners belong to the area: x = 124 is inside, 125 is not.
    if (HotRect.contains(event->position().toPoint())) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
    QFrame::mouseMoveEvent(event);
}

void TStartEndPanel::leaveEvent(QEvent* event) {
    unsetCursor();
    QFrame::leaveEvent(event);
}

// The pointer as it is now decides, not where the click was reported.
void TStartEndPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (HotRect.contains(mapFromGlobal(QCursor::pos()))) {
        emit startTimeRequested();
    }
    event->accept();
}
