#pragma once

#include <map>
#include <string>

#include "core/DateTime.h"

// What kinds of moment the journal records, by the name each line carries. The names are
// stored in the day's file: they are never renamed.
namespace JournalKind {
// A period planned or replanned: start, end (empty without a limit) and limit ("H:MM";
// "H:MM:SS" where it is not whole minutes, as a programme's item may be).
inline constexpr const char* kPeriod = "period";
// A warning given: look ("yellow" or "red").
inline constexpr const char* kWarning = "warning";
// The period's end reached: end.
inline constexpr const char* kEnd = "end";
// The overtime of a period, told when the period gives way to another: seconds.
inline constexpr const char* kOvertime = "overtime";
// The clock stopped and let run on: on a resume, seconds it stood.
inline constexpr const char* kStop = "stop";
inline constexpr const char* kResume = "resume";
// A programme's item started and ended: index (from 1), title, planned (its planned start;
// empty when it had none), duration (its planned length in seconds); on an end, seconds it ran.
inline constexpr const char* kItemStart = "item-start";
inline constexpr const char* kItemEnd = "item-end";
// An examination's paper: centre, subject, paper, start, finish and finishes ("25%=<moment>"
// pairs split by ";"); on a stop and a resume the same with seconds stood so far.
inline constexpr const char* kPaperStart = "paper-start";
inline constexpr const char* kPaperStop = "paper-stop";
inline constexpr const char* kPaperResume = "paper-resume";
inline constexpr const char* kPaperFinish = "paper-finish";
// One candidate's rest break: candidate, paper; on its end, seconds.
inline constexpr const char* kBreakStart = "break-start";
inline constexpr const char* kBreakEnd = "break-end";
// The message to the presenter shown (text, flash "1" or "0") and cleared.
inline constexpr const char* kMessage = "message";
inline constexpr const char* kMessageClear = "message-clear";
// The clock's trust changed: sync ("yes", "no" or "unknown").
inline constexpr const char* kTrust = "trust";
// The web server turned on or off: state ("off", "listening", "refused"), address.
inline constexpr const char* kWeb = "web";
// A request applied from outside: args, the command line's options as given (a word holding a
// space, a quote or a backslash in double quotes, as a shell takes it back; empty for a bus
// method); call, the bus method that asked, where one did; refused, why it was not applied.
inline constexpr const char* kRequest = "request";
// A note typed by the operator: text; the entry's moment is when its typing began.
inline constexpr const char* kNote = "note";
}  // namespace JournalKind

// Where a change came from, as the journal names it; a request over HTTP adds the peer's
// address after a space ("http 192.0.2.7"). A later start hands its options over the bus's
// Apply, so what comes by Apply is the command line's.
namespace JournalSource {
inline constexpr const char* kLaunch = "launch";
inline constexpr const char* kDialog = "dialog";
inline constexpr const char* kConsole = "console";
inline constexpr const char* kCommandLine = "command-line";
inline constexpr const char* kBus = "bus";
inline constexpr const char* kHttp = "http";
inline constexpr const char* kMqtt = "mqtt";
inline constexpr const char* kProgramme = "programme";
inline constexpr const char* kClock = "clock";
}  // namespace JournalSource

// One line of the day's journal: a moment worth recording, on the wall clock to the second,
// with how far the clock could be trusted then. Moments in the fields are local ISO 8601 to
// the second ("2027-01-01T10:12:40"), spans whole seconds.
struct TJournalEntry {
    TDateTime at = 0;
    // "yes", "no" or "unknown", as the clock's synchronisation stood.
    std::string trust = "unknown";
    std::string kind;
    // Empty where the clock did it itself.
    std::string source;
    std::map<std::string, std::string> fields;

    std::string Field(const std::string& key) const {
        const auto found = fields.find(key);
        return found == fields.end() ? std::string() : found->second;
    }

    bool operator==(const TJournalEntry&) const = default;
};
