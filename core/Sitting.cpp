/*
 * Works out when each paper of a sitting starts and finishes, and records the stops that move
 * those finishes on. No finish is stored: Times rebuilds a paper's moments on each call from its
 * start, its length and the stops of the room and the paper, summed in whole milliseconds. The
 * stop and resume methods only edit those records, so a change shows at the next call. They keep
 * one rule: in a list of stops only the last may lack its end, as Stands looks at that one alone.
 */
#include "core/Sitting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/TextFormats.h"

namespace {

constexpr std::int64_t kMinuteMs = 60'000;
// A double, so that dividing a whole minute of the day by it keeps the fraction.
constexpr double kMinutesPerDay = 24 * 60;

struct TSpanMs {
    std::int64_t began = 0;
    std::int64_t ended = 0;
};

std::int64_t Ms(TDateTime moment) {
    return RoundToMilliseconds(moment);
}

TDateTime Moment(std::int64_t ms) {
    return static_cast<double>(ms) / kMillisecondsPerDay;
}

void AddSpans(const std::vector<TStopSpan>& stops, std::int64_t nowMs, std::vector<TSpanMs>& into) {
    for (const TStopSpan& stop : stops) {
        // An open stop counts up to now, so a finish worked out during it moves on with each later
        // call.
        into.push_back({Ms(stop.began), stop.ended ? Ms(*stop.ended) : nowMs});
    }
}

// The times the room or the paper stood, each counted once, in order.
std::vector<TSpanMs> StoodSpans(const std::vector<TStopSpan>& room,
                                const std::vector<TStopSpan>& own, std::int64_t nowMs) {
    std::vector<TSpanMs> spans;
    AddSpans(room, nowMs, spans);
    AddSpans(own, nowMs, spans);
    // The merge below compares a span with the last merged one only, which needs them ordered by
    // beginning.
    std::sort(spans.begin(), spans.end(),
              [](const TSpanMs& a, const TSpanMs& b) { return a.began < b.began; });
    std::vector<TSpanMs> merged;
    for (const TSpanMs& span : spans) {
        if (!merged.empty() && span.began <= merged.back().ended) {
            // A room stop 10:00-10:10 and a paper stop 10:05-10:15 become 10:00-10:15, fifteen
            // minutes and not twenty. The max keeps the later end when one stop lies inside
            // another.
            merged.back().ended = std::max(merged.back().ended, span.ended);
        } else {
            merged.push_back(span);
        }
    }
    return merged;
}

// The finish of a length from the start, moved on by the part of each stop after the start and
// before the finish as it stands then.
TDateTime FinishOf(std::int64_t startMs, std::int64_t lengthMs, const std::vector<TSpanMs>& stood) {
    std::int64_t finishMs = startMs + lengthMs;
    for (const TSpanMs& span : stood) {
        const std::int64_t from = std::max(span.began, startMs);
        // The finish grows as the loop runs, so the spans must come in order: from 09:00 for 60
        // minutes, a stop 09:30-09:40 gives 10:10, and a stop 10:05-10:10 then still counts and
        // gives 10:15.
        if (from < finishMs && span.ended > from) {
            finishMs += span.ended - from;
        }
    }
    return TruncateTime(Moment(finishMs), false);
}

std::string PaperRefusal(const char* option, std::size_t index, const char* why) {
    return Format("%s: paper %zu %s", option, index + 1, why);
}

}  // namespace

std::optional<TDateTime> TSitting::PaperStart(const TPaper& paper) const {
    switch (paper.start) {
        case TPaperStart::WithSitting:
            return start;
        case TPaperStart::AtTime:
            if (!start) {
                return std::nullopt;
            }
            // The whole part is the sitting's day and the fraction the time: minute 570 is 570 /
            // 1440 of a day, 09:30.
            return std::floor(*start) + paper.startMinuteOfDay / kMinutesPerDay;
        case TPaperStart::Later:
            return paper.began;
    }
    return std::nullopt;
}

TPaperTimes TSitting::Times(std::size_t index, const std::vector<TAllowance>& allowances,
                            TDateTime now) const {
    const TPaper& paper = papers.at(index);
    TPaperTimes times;
    times.start = PaperStart(paper);
    if (!times.start) {
        return times;
    }
    const std::int64_t startMs = Ms(*times.start);
    const std::vector<TSpanMs> stood = StoodSpans(roomStops, paper.stops, Ms(now));
    const std::int64_t lengthMs = paper.durationMinutes * kMinuteMs;
    times.finish = FinishOf(startMs, lengthMs, stood);
    // A paper's own list replaces the sitting's altogether, even when it is empty.
    for (const TAllowance& allowance : paper.allowances.value_or(allowances)) {
        const std::int64_t extraMs = AllowanceExtraMilliseconds(allowance, lengthMs);
        // The stops are applied afresh to the longer length, as one that falls after the ordinary
        // finish may still come before this one.
        times.finishes.emplace_back(allowance, FinishOf(startMs, lengthMs + extraMs, stood));
    }
    times.stopped = now >= *times.start && (Stands(paper.stops) || RoomStands());
    return times;
}

int TSitting::LastFinishing(const std::vector<TAllowance>& allowances, TDateTime now) const {
    int last = 0;
    std::optional<TDateTime> lastFinish;
    for (std::size_t i = 0; i < papers.size(); ++i) {
        const std::optional<TDateTime> finish = Times(i, allowances, now).finish;
        // Strictly later, so the first of equal finishes stays; extra-time finishes play no part.
        if (finish && (!lastFinish || *finish > *lastFinish)) {
            last = static_cast<int>(i);
            lastFinish = finish;
        }
    }
    return last;
}

std::string TSitting::StopPaper(std::size_t index, TDateTime now) {
    if (index >= papers.size()) {
        return Format("--stop-paper: the sitting has %zu papers, not %zu", papers.size(),
                      index + 1);
    }
    TPaper& paper = papers[index];
    const std::optional<TDateTime> begins = PaperStart(paper);
    if (!begins || now < *begins) {
        return PaperRefusal("--stop-paper", index, "has not started");
    }
    if (!Stands(paper.stops)) {
        paper.stops.push_back({now, std::nullopt});
    }
    return {};
}

std::string TSitting::ResumePaper(std::size_t index, TDateTime now) {
    if (index >= papers.size()) {
        return Format("--resume-paper: the sitting has %zu papers, not %zu", papers.size(),
                      index + 1);
    }
    TPaper& paper = papers[index];
    // Tested before the stops, as for a paper still to begin this call sets its start and closes
    // nothing.
    if (paper.start == TPaperStart::Later && !paper.began) {
        paper.began = now;
    } else if (Stands(paper.stops)) {
        paper.stops.back().ended = now;
    }
    return {};
}

void TSitting::StopRoom(TDateTime began) {
    if (!RoomStands()) {
        roomStops.push_back({began, std::nullopt});
    }
}

void TSitting::ResumeRoom(TDateTime now) {
    if (RoomStands()) {
        roomStops.back().ended = now;
    }
}
