#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The bounds an overview of a venue's rooms keeps whatever its broker carries: a room's state
// larger than this is skipped, and rooms past the last place are not taken, so that memory stays
// bounded however many clocks publish.
inline constexpr std::size_t kMaxRoomStateBytes = std::size_t{16} * 1024;
inline constexpr std::size_t kMaxVenueRooms = 500;
inline constexpr std::size_t kMaxRoomIdLength = 32;

// A room's id as topics carry it: 1 to 32 ASCII letters, digits, '-' and '_'.
bool IsRoomId(std::string_view id);

// A span of so many seconds at the anchor's millisecond, moved on to the second of a later one,
// one step a second; never below nought.
long long SpanSecondsAtMs(long long seconds, int step, long long anchorMs, long long nowMs);
// Its text as the clock's displays show it, hours wrapping at 100.
std::string SpanSecondsText(long long seconds);

// How long ago a room was last heard from, as the overview says it: "30秒前", "3分前", "2時間前",
// "1日前"; "今" under a second.
std::string HeardAgoText(long long seconds);
