#pragma once

#include <QObject>
#include <QString>

#include "core/AlertState.h"

class QWidget;

// Tells assistive technology once when the span display turns yellow, red or overtime: the
// span panel's description carries the alert meanwhile, and its designed description otherwise.
class TAlertAnnouncer : public QObject {
    Q_OBJECT

public:
    explicit TAlertAnnouncer(QWidget* spanPanel);

    void Announce(TStatusStyle style);

signals:
    void alertAnnounced(const QString& text);

private:
    QWidget* panel_;
    QString plainDescription_;
};
