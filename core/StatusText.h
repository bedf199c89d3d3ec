#pragma once

#include <string>

#include "core/AlertState.h"
#include "core/DateTime.h"

// The alert state by name, for other programs: "reset", "waiting", "running", "yellow-notice",
// "yellow", "red-notice", "red" or "overtime".
std::string AlertStateName(TAlertState state);

// The look by name, as other programs and the web page know it: "waiting", "yellow", "red",
// "overtime", or empty for the plain one.
std::string LookName(TStatusStyle look);

// One line for status bars: the caption and the span as the window shows them, followed by the
// look unless it is the plain one, e.g. "残り時間 00:04:12 red".
std::string StatusLine(const std::string& caption, const std::string& span, TStatusStyle look);

// A moment as ISO 8601 local date and time to the second, e.g. "2026-12-15T14:30:00".
std::string IsoText(TDateTime moment);
// Its date alone: "2024-05-10".
std::string IsoDateText(TDateTime moment);
