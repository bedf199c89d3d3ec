#pragma once

#include <QTimer>

#include "core/TimeSource.h"

// The clock's timer: fires just after each quarter-second of the wall clock, whatever the
// time the work of the last tick took.
class TTickTimer : public QTimer {
    Q_OBJECT

public:
    TTickTimer(const TTimeSource& time, QObject* parent);

    // Arms the timer for the next tick.
    void ScheduleNext();

private:
    const TTimeSource& time_;
};
