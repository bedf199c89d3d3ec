/*
 * Keeps references to the room and the requests, owning neither.
 */
#include "console/ConsoleDesk.h"

TConsoleDesk::TConsoleDesk(const TRoomStateBuilder& room, TClockRequests& requests, QObject* parent)
    : QObject(parent), room_(room), requests_(requests) {}
