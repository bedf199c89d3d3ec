#pragma once

#include "widgets/ClockLabel.h"

// The large span display. A click on it switches between elapsed and remaining time, so it
// reports clicks the way a button would: one per press and release inside it, none for the
// second half of a double-click, none for a press released elsewhere.
class TSpanDisplay : public TClockLabel {
    Q_OBJECT

public:
    using TClockLabel::TClockLabel;

    bool Clickable() const { return clickable_; }
    // The hand cursor and the clicks are offered only while switching means something.
    void SetClickable(bool clickable);

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool clickable_ = true;
    bool pressed_ = false;
};
