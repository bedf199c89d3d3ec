/*
 * A single-shot timer armed afresh from the wall clock, so the delay of one tick is not carried
 * over.
 */
#include "ui/TickTimer.h"

#include "core/TickSchedule.h"

TTickTimer::TTickTimer(const TTimeSource& time, QObject* parent) : QTimer(parent), time_(time) {
    setObjectName(QStringLiteral("TMmain"));
    setSingleShot(true);
    setTimerType(Qt::PreciseTimer);
}

void TTickTimer::ScheduleNext() {
    start(MillisecondsToNextTick(time_.LocalNow()));
}
