#pragma once

// Whether the system says its clock is synchronised, as far as it is known: what an
// examination's room may trust the clock by.
enum class TClockSync { Unknown, Yes, No };

// The word the clock's bus interface gives for it.
const char* ClockSyncName(TClockSync sync);
