#pragma once

#include <QByteArray>
#include <QDBusAbstractAdaptor>
#include <QVariantMap>

// The org.freedesktop.Application interface of the running instance on the session bus,
// through which a later start, a launcher or a dock asks it to come forward.
class TApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    explicit TApplicationAdaptor(QObject* parent);

public slots:
    void Activate(const QVariantMap& platformData);

signals:
    // With the desktop's activation token from the platform data, empty when none came.
    void activated(const QByteArray& token);
};
