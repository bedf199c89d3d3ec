/*
 * Writes and reads a named moment as a D-Bus structure of two strings; both operators must keep
 * the same field order.
 */
#include "bus/NamedMoment.h"

QDBusArgument& operator<<(QDBusArgument& argument, const TNamedMoment& named) {
    argument.beginStructure();
    argument << named.name << named.moment;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TNamedMoment& named) {
    argument.beginStructure();
    argument >> named.name >> named.moment;
    argument.endStructure();
    return argument;
}
