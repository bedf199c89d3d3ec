#pragma once

#include <QList>
#include <QStringList>
#include <QThread>

#include <atomic>

#include "webapi/WebHost.h"

// The clock as the server sees it: a clock the test sets, and the requests it was asked to
// apply, with the thread each came on.
class TFakeWebHost : public TWebHost {
public:
    qint64 ClockMs() const override { return clockMs.load(); }

    QString ApplyArguments(const QStringList& arguments, const QString& peer) override {
        applied.append(arguments);
        peers.append(peer);
        applyThreads.append(QThread::currentThread());
        return refusal;
    }

    std::atomic<qint64> clockMs{1'797'328'800'000};
    QString refusal;
    QList<QStringList> applied;
    QStringList peers;
    QList<QThread*> applyThreads;
};
