/*
 * Turns each status style into an alert text or none and puts the outcome in the panel's
 * accessible description, which doubles as the record of what was last announced.
 */
#include "window/AlertAnnouncer.h"

#include <QAccessible>
#include <QWidget>

namespace {

QString AlertText(TStatusStyle style) {
    switch (style) {
        case ssYellow:
            return QStringLiteral("注意: 終了予定時刻が近づいています");
        case ssRed:
            return QStringLiteral("注意: 終了予定時刻が迫っています");
        case ssOvertime:
            return QStringLiteral("終了予定時刻を過ぎました");
        case ssNormal:
        case ssWaiting:
            break;
    }
    return QString();
}

}  // namespace

TAlertAnnouncer::TAlertAnnouncer(QWidget* spanPanel)
    : QObject(spanPanel),
      panel_(spanPanel),
      plainDescription_(spanPanel->accessibleDescription()) {}

void TAlertAnnouncer::Announce(TStatusStyle style) {
    const QString alert = AlertText(style);
    const QString description = alert.isEmpty() ? plainDescription_ : alert;
    // Yellow after yellow stops here, and so does waiting after normal, since both give the plain
    // description. Red after yellow passes and alerts again.
    if (description == panel_->accessibleDescription()) {
        return;
    }
    panel_->setAccessibleDescription(description);
    if (!alert.isEmpty()) {
        QAccessibleEvent event(panel_, QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
        emit alertAnnounced(alert);
    }
}
