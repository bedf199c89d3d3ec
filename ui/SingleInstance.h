#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;

// Lets one instance of the program run per user: the first holds a lock file and listens on a
// local socket; a later start asks it, through that socket, to come forward.
class TSingleInstance : public QObject {
    Q_OBJECT

public:
    explicit TSingleInstance(const QString& key, QObject* parent = nullptr);
    ~TSingleInstance() override;

    // True when this process is the first instance; it then holds the lock until it ends.
    bool TryLock();
    // Starts answering later starts; call once the main window exists.
    bool Listen();
    // From a later start: asks the running instance to come forward.
    bool AskRunningInstanceToActivate() const;

signals:
    // A later start asked for the main window, with its desktop activation token (may be empty).
    void activationRequested(const QByteArray& token);

private:
    void ReadRequest();

    QString serverPath_;
    QLockFile lock_;
    QLocalServer* server_ = nullptr;
};
