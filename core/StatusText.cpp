/*
 * Gives the names and lines by which states, looks and moments are passed on as text. The names
 * are fixed words that other programs match, so changing one changes what they read. StatusLine
 * builds on LookName, and both moment texts on DecodeDateTime.
 */
#include "core/StatusText.h"

#include "core/TextFormats.h"

std::string AlertStateName(TAlertState state) {
    switch (state) {
        case asReset:
            return "reset";
        case asWaiting:
            return "waiting";
        case asRunning:
            return "running";
        case asYellowNotice:
            return "yellow-notice";
        case asYellow:
            return "yellow";
        case asRedNotice:
            return "red-notice";
        case asRed:
            return "red";
        case asOvertime:
            return "overtime";
    }
    // Reached only by a value outside the listed states.
    return "reset";
}

std::string LookName(TStatusStyle look) {
    switch (look) {
        case ssWaiting:
            return "waiting";
        case ssYellow:
            return "yellow";
        case ssRed:
            return "red";
        case ssOvertime:
            return "overtime";
        case ssNormal:
            break;
    }
    return "";
}

std::string StatusLine(const std::string& caption, const std::string& span, TStatusStyle look) {
    std::string line = caption + " " + span;
    const std::string name = LookName(look);
    // The plain look has an empty name, so its line ends at the span without a trailing space.
    if (!name.empty()) {
        line += " " + name;
    }
    return line;
}

// The zero-padded fields give a fixed width for years up to 9999, so such texts sort in time
// order.
std::string IsoText(TDateTime moment) {
    const TDateTimeParts p = DecodeDateTime(moment);
    return Format("%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
}

std::string IsoDateText(TDateTime moment) {
    const TDateTimeParts p = DecodeDateTime(moment);
    return Format("%04d-%02d-%02d", p.year, p.month, p.day);
}
