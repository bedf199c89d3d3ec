#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Allowance.h"
#include "core/DateTime.h"
#include "core/Paper.h"

// A paper's moments as they stand at one time: its start once it has one, its finish and each
// extra-time finish to the second, moved on by every stop of the room and of its own.
struct TPaperTimes {
    std::optional<TDateTime> start;
    std::optional<TDateTime> finish;
    std::vector<std::pair<TAllowance, TDateTime>> finishes;
    // Whether the paper stands now: its own stop or the room's, once it has started.
    bool stopped = false;

    bool operator==(const TPaperTimes&) const = default;
};

// The papers a room sits at once, the sitting's start and the room's stops. A stop counts for a
// paper from its start on, whichever paper or the room it stopped; while the room and a paper
// stand together the time counts once.
struct TSitting {
    std::vector<TPaper> papers;
    // When the invigilator started the exam: the start of every paper that starts with it.
    std::optional<TDateTime> start;
    std::vector<TStopSpan> roomStops;
    // The paper the main clock follows, from 0.
    int chosen = 0;

    bool Empty() const { return papers.empty(); }
    // The paper's moments at now, with the sitting's allowances for a paper without its own.
    TPaperTimes Times(std::size_t index, const std::vector<TAllowance>& allowances,
                      TDateTime now) const;
    // The paper's start as the sitting sets it; none for a paper to start later and not yet
    // started, nor before the sitting has a start.
    std::optional<TDateTime> PaperStart(const TPaper& paper) const;
    // The paper that finishes last at now, from 0; the first of those that finish together.
    int LastFinishing(const std::vector<TAllowance>& allowances, TDateTime now) const;

    // Why the paper cannot be stopped or resumed at now, else empty: a paper resumed before
    // it has begun, when it starts later, begins then. Stopping a standing one, or resuming a
    // running one, changes nothing.
    std::string StopPaper(std::size_t index, TDateTime now);
    std::string ResumePaper(std::size_t index, TDateTime now);
    // The room stands from its clock's stop to its resume.
    void StopRoom(TDateTime began);
    void ResumeRoom(TDateTime now);
    bool RoomStands() const { return Stands(roomStops); }

    static bool Stands(const std::vector<TStopSpan>& stops) {
        return !stops.empty() && !stops.back().ended;
    }

    bool operator==(const TSitting&) const = default;
};
