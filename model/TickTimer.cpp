/*
 * A single-shot timer, armed again for each tick with a delay worked out afresh from the wall
 * clock, so that lateness does not add up.
 */
#include "model/TickTimer.h"

#include <algorithm>

#include "core/TickSchedule.h"

TTickTimer::TTickTimer(const TTimeSource& time, int intervalMs, QObject* parent)
    : QTimer(parent), time_(time), intervalMs_(intervalMs) {
    setObjectName(QStringLiteral("TMmain"));
    setSingleShot(true);
    setTimerType(Qt::PreciseTimer);
}

void TTickTimer::ScheduleFirst() {
    start(std::min(MillisecondsToNextTick(time_.LocalNow(), intervalMs_), kFirstTickLatestMs));
}

void TTickTimer::ScheduleNext() {
    start(MillisecondsToNextTick(time_.LocalNow(), intervalMs_));
}
