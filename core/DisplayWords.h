#pragma once

#include <string>

// The fixed words the room's displays write beside the clock's texts, one source for the
// audience display and the web page: "次: 質疑応答", "試験場 12345", "開始 10:00"; and those
// that label a programme's two offsets: "開始 5:18 遅れ", "終了見込み 定刻".
inline const std::string kNextWord = "次:";
inline const std::string kCentreWord = "試験場";
inline const std::string kStartWord = "開始";
inline const std::string kFinishWord = "終了";
inline const std::string kEndClockWord = "終了予定時刻";
inline const std::string kCurrentClockWord = "現在時刻";
inline const std::string kItemStartWord = "開始";
inline const std::string kProgrammeEndWord = "終了見込み";
// In place of the caption while the span counts the time over the end.
inline const std::string kOvertimeWord = "超過";
