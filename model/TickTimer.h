#pragma once

#include <QTimer>

#include "core/TimeSource.h"

// The clock's timer: fires just after each second of the wall clock (or each interval), whatever
// the time the work of the last tick took.
class TTickTimer : public QTimer {
    Q_OBJECT

public:
    TTickTimer(const TTimeSource& time, int intervalMs, QObject* parent);

    // Arms the timer for the first tick of the run, which comes soon whatever the schedule.
    void ScheduleFirst();
    // Arms the timer for the next tick.
    void ScheduleNext();

private:
    const TTimeSource& time_;
    int intervalMs_;
};
