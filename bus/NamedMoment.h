#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>

// A name and a moment as local ISO 8601 text, a pair of strings on the bus: an allowance as
// written and its finish.
struct TNamedMoment {
    QString name;
    QString moment;

    bool operator==(const TNamedMoment&) const = default;
};

using TNamedMoments = QList<TNamedMoment>;

Q_DECLARE_METATYPE(TNamedMoment)
Q_DECLARE_METATYPE(TNamedMoments)

QDBusArgument& operator<<(QDBusArgument& argument, const TNamedMoment& named);
const QDBusArgument& operator>>(const QDBusArgument& argument, TNamedMoment& named);
