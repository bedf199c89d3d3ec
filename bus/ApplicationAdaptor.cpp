#include "bus/ApplicationAdaptor.h"

TApplicationAdaptor::TApplicationAdaptor(QObject* parent) : QDBusAbstractAdaptor(parent) {}

// Wayland desktops hand an activation token, X11 ones a startup id; either lets the window
// come to the front.
void TApplicationAdaptor::Activate(const QVariantMap& platformData) {
    QByteArray token = platformData.value(QStringLiteral("activation-token")).toByteArray();
    if (token.isEmpty()) {
        token = platformData.value(QStringLiteral("desktop-startup-id")).toByteArray();
    }
    emit activated(token);
}
