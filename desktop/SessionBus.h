#pragma once

#include <QString>

// The user's runtime folder, or the temporary folder where there is none.
QString RuntimeDirectory();

// Whether a session bus is there to be reached. Looked at before the bus is touched, so that a
// desktop without one costs no attempt to start or find one.
bool SessionBusExpected();
