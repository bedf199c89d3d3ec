#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "core/ClockSync.h"

class QDBusMessage;
class QDBusPendingCallWatcher;
class QTimer;

// Whether the computer's clock is synchronised to a time server, as systemd's time and date
// service tells it on the system bus. A room times itself by this clock, so it should be told
// when the clock may be off. The service is asked without waiting for it; where there is no
// system bus or no such service, the answer is unknown. The service quits when idle and does not
// announce this property's changes, so its leaving keeps the last answer, and it can be asked
// again on an interval.
class TTimeSyncWatcher : public QObject {
    Q_OBJECT

public:
    using TSync = TClockSync;

    explicit TTimeSyncWatcher(QObject* parent = nullptr);

    TSync Sync() const { return sync_; }
    // Asks the service once and listens for its changes from then on; later calls do nothing.
    void Start();

    // Asks again every so many milliseconds once started; 0: only as the service announces.
    void ReadEvery(int intervalMs);

signals:
    void syncChanged(TTimeSyncWatcher::TSync sync);

private slots:
    void PropertiesChanged(const QString& interface, const QVariantMap& changed,
                           const QStringList& invalidated, const QDBusMessage& message);

private:
    void Read();
    void ReadUnlessAwaiting();
    void Answered(QDBusPendingCallWatcher* watcher);
    void OwnerChanged(const QString& owner);
    void Set(TSync sync);

    TSync sync_ = TSync::Unknown;
    bool started_ = false;
    // The unique name of the service's present owner, empty while it is not known; only its
    // announcements are taken.
    QString owner_;
    // The read whose answer is awaited; an earlier one's answer would be older.
    QDBusPendingCallWatcher* reading_ = nullptr;
    QTimer* rereads_;
};
