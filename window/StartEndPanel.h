#pragma once

#include <QFrame>
#include <QList>
#include <QRect>

class QLabel;

// The start/end panel. A double-click on the start time asks for the start-time dialog: on the
// labels of the start anywhere, on the panel's own surface only inside the hot area, where the
// pointer turns into a hand.
class TStartEndPanel : public QFrame {
    Q_OBJECT

public:
    static constexpr QRect HotRect{QPoint(3, 3), QPoint(124, 76)};

    using QFrame::QFrame;

    // The labels that show the start; they always take the double-click and show the hand.
    void SetStartLabels(const QList<QLabel*>& labels);

signals:
    void startTimeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
