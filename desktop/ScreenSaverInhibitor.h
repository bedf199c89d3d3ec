#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QDBusMessage;
class QDBusPendingCallWatcher;

// Keeps the screen saver and display power-off away while something is shown to a room,
// through the desktop's services on the session bus.
class TScreenSaverInhibitor : public QObject {
    Q_OBJECT

public:
    explicit TScreenSaverInhibitor(QObject* parent = nullptr);
    // Releases what is still held.
    ~TScreenSaverInhibitor() override;

    void Inhibit(const QString& reason);
    void Release();
    // Whether the desktop has granted an inhibition that is still held.
    bool IsInhibited() const;

signals:
    void inhibitedChanged(bool inhibited);

private:
    void Ask(const QDBusMessage& call, const QDBusMessage& fallback);
    void Answered(QDBusPendingCallWatcher* watcher, const QDBusMessage& fallback);
    void Refused(const QDBusMessage& reply, const QDBusMessage& fallback);

    // Gives the held inhibition back; empty while none is held. Kept as a function so that the
    // bus stays out of this header.
    std::function<void()> giveBack_;
    QDBusPendingCallWatcher* pending_ = nullptr;
    // What the owner asked for last: a reply arriving after a release is given straight back.
    bool wanted_ = false;
};
