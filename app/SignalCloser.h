#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a signal on the GUI thread, so that the program closes
// normally and saves its settings.
class TSignalCloser : public QObject {
    Q_OBJECT

public:
    explicit TSignalCloser(QObject* parent = nullptr);
    ~TSignalCloser() override;

signals:
    void closeRequested();

private:
    void Drain();

    QSocketNotifier* notifier_ = nullptr;
};
