/*
 * Checks how a sitting of exam papers works out start and finish times while the room or single
 * papers stop and resume. Small builders hang papers, stops and the sitting's start on 09:00 of
 * one day, so an expected time follows from minute offsets. A table of cases covers one paper's
 * finish with and without extra time, and the later tests drive the stop and resume calls, the
 * choice of the last finish and the trip through the settings file. The moment asked about is
 * passed in as an argument, so a stop still open can be measured at a chosen time.
 */
#include "core/Sitting.h"

#include <gtest/gtest.h>

#include "core/SettingsFile.h"
#include "core/StatusText.h"
#include "tests/core/FakeTimeSource.h"
#include "tests/core/TempDir.h"

namespace {

// Minutes may run past 59: Nine(85) is 10:25 and Nine(107, 30) is 10:47:30.
TDateTime Nine(int minutes, int seconds = 0) {
    return At(2027, 1, 1, 9, 0, 0) + Span(0, minutes, seconds);
}

// The start mode keeps its default, which begins the paper together with the sitting; AtTime
// changes that.
TPaper Paper(const char* subject, int minutes) {
    TPaper paper;
    paper.subject = subject;
    paper.paper = "第1部";
    paper.durationMinutes = minutes;
    return paper;
}

// The start is held in minutes from midnight, so 9:30 becomes 9 * 60 + 30 = 570. The paper comes
// in by value, so the caller's own stays as it was.
TPaper AtTime(TPaper paper, int hour, int minute) {
    paper.start = TPaperStart::AtTime;
    paper.startMinuteOfDay = hour * 60 + minute;
    return paper;
}

// Makes a stop that is over, with both ends known. One still standing is written out in the case
// as {began, {}}.
TStopSpan Stood(int fromMinute, int toMinute) {
    return {Nine(fromMinute), Nine(toMinute)};
}

// The sitting has already started at 09:00 and has no stops, so papers in the default mode are
// running from Nine(0) on.
TSitting SittingOf(std::vector<TPaper> papers) {
    TSitting sitting;
    sitting.papers = std::move(papers);
    sitting.start = Nine(0);
    return sitting;
}

// Turns a missing moment into a word, so a test can expect "none" and a failed comparison prints
// readable text instead of reading an empty optional.
std::string IsoOf(const std::optional<TDateTime>& moment) {
    return moment ? IsoText(*moment) : std::string("none");
}

// One paper with the stops of the whole room and its own stops kept apart, since both delay it but
// shared minutes must count once. The two expected finishes are ISO texts for the moment `now`.
struct FinishCase {
    const char* name;
    TPaper paper;
    std::vector<TStopSpan> room;
    std::vector<TStopSpan> own;
    TDateTime now;
    std::string finish;
    std::string extraFinish;  // with 25%
};

class PaperFinishTest : public testing::TestWithParam<FinishCase> {};

}  // namespace

TEST_P(PaperFinishTest, FinishesMoveOnByTheStopsAfterTheStart) {
    const FinishCase& c = GetParam();
    TSitting sitting = SittingOf({c.paper});
    sitting.roomStops = c.room;
    sitting.papers[0].stops = c.own;
    const TPaperTimes times = sitting.Times(0, {TAllowance{TAllowance::TKind::Percent, 25}}, c.now);
    EXPECT_EQ(IsoOf(times.finish), c.finish);
    // Each allowance passed in yields one entry here; the assertion stops the test before the next
    // line could index an empty list.
    ASSERT_EQ(times.finishes.size(), 1u);
    EXPECT_EQ(IsoText(times.finishes[0].second), c.extraFinish);
}

// Overlapping stops merge: 10 to 20 and 15 to 25 make 15 minutes, not 20. A standing stop runs up
// to now, so one begun at 9:10 and seen at 9:12:30 adds 2:30. A paper starting at 9:30 loses only
// 9:30 to 9:40 of a stop from 9:20 to 9:40: 10:00 becomes 10:10, and 25% of its 30 minutes adds
// 7:30. A stop from 10:05 to 10:10 leaves the 10:00 finish alone but moves the extra one from
// 10:15 to 10:20.
INSTANTIATE_TEST_SUITE_P(Sitting, PaperFinishTest,
                         testing::Values(FinishCase{"plain",
                                                    Paper("数学", 60),
                                                    {},
                                                    {},
                                                    Nine(5),
                                                    "2027-01-01T10:00:00",
                                                    "2027-01-01T10:15:00"},
                                         FinishCase{"roomStop",
                                                    Paper("数学", 60),
                                                    {Stood(10, 25)},
                                                    {},
                                                    Nine(30),
                                                    "2027-01-01T10:15:00",
                                                    "2027-01-01T10:30:00"},
                                         FinishCase{"stopsAddUp",
                                                    Paper("数学", 60),
                                                    {Stood(10, 15)},
                                                    {Stood(20, 22)},
                                                    Nine(30),
                                                    "2027-01-01T10:07:00",
                                                    "2027-01-01T10:22:00"},
                                         FinishCase{"roomAndOwnTogetherCountOnce",
                                                    Paper("数学", 60),
                                                    {Stood(10, 20)},
                                                    {Stood(15, 25)},
                                                    Nine(30),
                                                    "2027-01-01T10:15:00",
                                                    "2027-01-01T10:30:00"},
                                         FinishCase{"standingStopMovesWithNow",
                                                    Paper("数学", 60),
                                                    {},
                                                    {{Nine(10, 0), {}}},
                                                    Nine(12, 30),
                                                    "2027-01-01T10:02:30",
                                                    "2027-01-01T10:17:30"},
                                         FinishCase{"stopBeforeItsOwnStartCountsFromIt",
                                                    AtTime(Paper("英語", 30), 9, 30),
                                                    {Stood(20, 40)},
                                                    {},
                                                    Nine(45),
                                                    "2027-01-01T10:10:00",
                                                    "2027-01-01T10:17:30"},
                                         FinishCase{"stopInExtraTimeMovesOnlyTheExtraFinish",
                                                    Paper("数学", 60),
                                                    {Stood(65, 70)},
                                                    {},
                                                    Nine(80),
                                                    "2027-01-01T10:00:00",
                                                    "2027-01-01T10:20:00"},
                                         FinishCase{"stopAfterEveryFinishMovesNothing",
                                                    Paper("数学", 60),
                                                    {Stood(90, 95)},
                                                    {},
                                                    Nine(100),
                                                    "2027-01-01T10:00:00",
                                                    "2027-01-01T10:15:00"},
                                         FinishCase{"secondsKept",
                                                    Paper("数学", 60),
                                                    {{Nine(10, 0), Nine(10, 17)}},
                                                    {},
                                                    Nine(20),
                                                    "2027-01-01T10:00:17",
                                                    "2027-01-01T10:15:17"}),
                         [](const testing::TestParamInfo<FinishCase>& info) {
                             // Google Test takes letters, digits and underscores in a case name,
                             // so the names in the table have no spaces or hyphens.
                             return std::string(info.param.name);
                         });

TEST(Sitting, EachStartModeBeginsItsPaper) {
    TPaper later = Paper("理科", 40);
    // A paper in this mode has no start, and so no finish, until ResumePaper gives it one.
    later.start = TPaperStart::Later;
    TSitting sitting = SittingOf({Paper("数学", 60), AtTime(Paper("英語", 30), 10, 15), later});
    EXPECT_EQ(IsoOf(sitting.PaperStart(sitting.papers[0])), "2027-01-01T09:00:00");
    EXPECT_EQ(IsoOf(sitting.PaperStart(sitting.papers[1])), "2027-01-01T10:15:00");
    EXPECT_EQ(IsoOf(sitting.PaperStart(sitting.papers[2])), "none");
    EXPECT_FALSE(sitting.Times(2, {}, Nine(5)).finish);
    // Calls count papers from 0 while messages count from 1, so index 2 is reported as paper 3. A
    // non-empty text is a refusal, an empty one means success.
    EXPECT_EQ(sitting.StopPaper(2, Nine(5)), "--stop-paper: paper 3 has not started");
    // Resuming is what starts this paper: 9:07:30 plus its 40 minutes gives the finish of 9:47:30
    // expected below.
    EXPECT_EQ(sitting.ResumePaper(2, Nine(7, 30)), "");
    EXPECT_EQ(IsoOf(sitting.Times(2, {}, Nine(8)).finish), "2027-01-01T09:47:30");
    // A paper with a set time counts as not started until that time comes; at 9:30 this one still
    // has 45 minutes to wait.
    EXPECT_EQ(sitting.StopPaper(1, Nine(30)), "--stop-paper: paper 2 has not started");
    // An index past the end is refused with a message before a paper is touched, for stopping and
    // resuming alike.
    EXPECT_EQ(sitting.StopPaper(3, Nine(30)), "--stop-paper: the sitting has 3 papers, not 4");
    EXPECT_EQ(sitting.ResumePaper(5, Nine(30)), "--resume-paper: the sitting has 3 papers, not 6");
    // Without the sitting's own start no paper has one, not even the paper whose time of day is
    // fixed.
    TSitting unstarted = sitting;
    unstarted.start.reset();
    EXPECT_FALSE(unstarted.PaperStart(unstarted.papers[0]));
    EXPECT_FALSE(unstarted.PaperStart(unstarted.papers[1]));
}

TEST(Sitting, StoppingTwiceOrResumingARunningPaperChangesNothing) {
    TSitting sitting = SittingOf({Paper("数学", 60)});
    // Whole sittings are compared with this copy, so a stray empty stop left by the harmless
    // resume would show up as a difference.
    const TSitting running = sitting;
    EXPECT_EQ(sitting.ResumePaper(0, Nine(10)), "");
    EXPECT_EQ(sitting, running);
    EXPECT_EQ(sitting.StopPaper(0, Nine(10)), "");
    const TSitting stopped = sitting;
    // The second stop also returns an empty text, yet the first stop at 9:10 stays as it was;
    // replacing it would lose two minutes of the delay.
    EXPECT_EQ(sitting.StopPaper(0, Nine(12)), "");
    EXPECT_EQ(sitting, stopped);
    EXPECT_TRUE(sitting.Times(0, {}, Nine(12)).stopped);
    // The room follows the same rule: the second call neither adds a stop nor moves the beginning
    // from 9:11 to 9:12.
    sitting.StopRoom(Nine(11));
    sitting.StopRoom(Nine(12));
    ASSERT_EQ(sitting.roomStops.size(), 1u);
    EXPECT_EQ(sitting.roomStops[0].began, Nine(11));
}

TEST(Sitting, TheLastToFinishIsChosenFirstAmongEqualOnes) {
    TSitting sitting = SittingOf({Paper("数学", 60), Paper("英語", 90), Paper("理科", 90)});
    // The finishes are 10:00, 10:30 and 10:30, so the tie goes to the lower index, 1.
    EXPECT_EQ(sitting.LastFinishing({}, Nine(0)), 1);
    // With its own 60 extra minutes the first paper would end at 11:00, later than the others, but
    // the choice goes by the plain finish.
    sitting.papers[0].allowances = std::vector<TAllowance>{{TAllowance::TKind::Minutes, 60}};
    EXPECT_EQ(sitting.LastFinishing({}, Nine(0)), 1) << "the finish without extra time counts";
    // One minute of standing takes the third paper to 10:31 and breaks the tie.
    sitting.papers[2].stops = {Stood(10, 11)};
    EXPECT_EQ(sitting.LastFinishing({}, Nine(20)), 2);
}

// Twelve papers staggered through the morning; the room is evacuated across the yellow and red
// warning moments of some and the end of another; then one paper stops on its own; then the
// clock is killed and the sitting read back from its settings file.
TEST(Sitting, TwelvePapersThroughAnEvacuationAPaperStopAndAKill) {
    std::vector<TPaper> papers;
    for (int i = 0; i < kMaxPapers; ++i) {
        // Lengths grow from 60 minutes in steps of 5. Every third paper begins with the sitting,
        // the others 5 minutes later per index, so paper 3 runs from 9:10 to 10:20.
        TPaper paper = Paper("科目", 60 + 5 * i);
        paper.paper = "第" + std::to_string(i + 1) + "部";
        papers.push_back(i % 3 == 0 ? paper : AtTime(paper, 9, 5 * i));
    }
    // Replaces the last paper with one that begins after the evacuation, which therefore must not
    // be delayed by it.
    papers[11] = AtTime(Paper("後半", 30), 10, 30);
    TSitting sitting = SittingOf(papers);
    const std::vector<TAllowance> allowances{{TAllowance::TKind::Percent, 50}};
    // Taken before a stop exists, these times are the baseline to which `moved` adds the delays.
    std::vector<TPaperTimes> before;
    for (std::size_t i = 0; i < papers.size(); ++i) {
        before.push_back(sitting.Times(i, allowances, Nine(0)));
    }
    // From 10:05 to 10:25, with 10-minute yellow and 5-minute red warnings: paper 1 (9:00 to
    // 10:00) has ended, paper 2's red (10:05) is where it begins, paper 3 (9:10 to 10:20) ends
    // inside it, paper 4's yellow (10:05) and red (10:10) lie inside it, and paper 12 starts
    // at 10:30, after it.
    sitting.StopRoom(Nine(65));
    // Index 4 is paper 5, which began at 9:20 and is due at 10:40, so the standing room holds it.
    EXPECT_TRUE(sitting.Times(4, allowances, Nine(70)).stopped);
    EXPECT_FALSE(sitting.Times(11, allowances, Nine(70)).stopped) << "not started yet";
    sitting.ResumeRoom(Nine(85));
    // Paper 6 stops alone from 10:40 to 10:47:30.
    ASSERT_EQ(sitting.StopPaper(5, Nine(100)), "");
    ASSERT_EQ(sitting.ResumePaper(5, Nine(107, 30)), "");
    // Paper 8 stands on its own when the clock is killed at 10:50.
    ASSERT_EQ(sitting.StopPaper(7, Nine(110)), "");

    const TDateTime killed = Nine(110);
    // Works out the expected finish from the baseline, apart from the code under test: the
    // evacuation counts from the later of its beginning and the paper's start, and only for a
    // paper that started before it ended and was still unfinished when it began.
    const auto moved = [&](std::size_t i) {
        const TDateTime start = *before[i].start;
        const TDateTime finish = *before[i].finish;
        TDateTime by = 0;
        if (finish > Nine(65) && start < Nine(85)) {
            by += Nine(85) - std::max(start, Nine(65));
        }
        // Paper 6 was due at 10:50 and the evacuation took it to 11:10, so its own stop, over by
        // 10:47:30, counts in full: 11:17:30.
        if (i == 5) {
            by += Span(0, 7, 30);
        }
        return IsoText(finish + by);
    };
    for (std::size_t i = 0; i < papers.size(); ++i) {
        const TPaperTimes times = sitting.Times(i, allowances, killed);
        // Paper 8 is left out because its stop is still open and its finish goes on moving with
        // now.
        if (i != 7) {
            EXPECT_EQ(IsoOf(times.finish), moved(i)) << "paper " << i + 1;
        }
        EXPECT_EQ(times.stopped, i == 7) << "paper " << i + 1;
    }
    // These fixed times guard against a mistake shared by `moved` and the sitting. Paper 3 goes
    // from 10:20 to 10:40, and 50% of its 70 minutes puts the extra finish at 11:15.
    EXPECT_EQ(IsoOf(sitting.Times(0, allowances, killed).finish), "2027-01-01T10:00:00");
    EXPECT_EQ(IsoOf(sitting.Times(2, allowances, killed).finish), "2027-01-01T10:40:00");
    EXPECT_EQ(IsoText(sitting.Times(2, allowances, killed).finishes[0].second),
              "2027-01-01T11:15:00");
    EXPECT_EQ(IsoOf(sitting.Times(5, allowances, killed).finish), "2027-01-01T11:17:30");
    EXPECT_EQ(IsoOf(sitting.Times(11, allowances, killed).finish), "2027-01-01T11:00:00");

    TempDir dir;
    TExamRecord record;
    record.allowances = allowances;
    record.sitting = sitting;
    // The file must be written before it can be read back, so a failed save ends the test here.
    ASSERT_TRUE(SaveExamRecord(record, dir.File("Pavrelo.ini")).ok);
    const TExamRecord back = LoadExamRecord(dir.File("Pavrelo.ini"));
    EXPECT_EQ(back.sitting, sitting);
    for (std::size_t i = 0; i < papers.size(); ++i) {
        // Asked five minutes after the kill, so the open stop of paper 8 must have survived as
        // open and grown alike in both sittings.
        EXPECT_EQ(back.sitting.Times(i, allowances, Nine(115)),
                  sitting.Times(i, allowances, Nine(115)))
            << "paper " << i + 1;
    }
}

// A section without a Papers key gives an empty sitting, while its single subject still loads and
// is shown on the record's date.
TEST(Sitting, AnExamSectionOfOnePaperReadsAsNoPapersFile) {
    TempDir dir;
    WriteText(dir.File("Pavrelo.ini"),
              "[Exam]\nDate=2027-01-01\nCentre=12345\nSubject=数学\nPaper=第1部\n"
              "Allowances=25%\nStopped=0\n");
    const TExamRecord record = LoadExamRecord(dir.File("Pavrelo.ini"));
    EXPECT_TRUE(record.sitting.Empty());
    EXPECT_EQ(record.subject, "数学");
    EXPECT_TRUE(record.ShownFor(At(2027, 1, 1, 9)));
}

// The first paper's line reads well and the second has the length 1:xx. The result is an empty
// sitting, not one shortened to a single paper, which would shift what Chosen and the paper
// numbers point at.
TEST(Sitting, AnUnreadablePaperDropsTheWholeSitting) {
    TempDir dir;
    WriteText(dir.File("Pavrelo.ini"),
              "[Exam]\nDate=2027-01-01\nPapers=2\nChosen=1\nSittingStart=2027-01-01T09:00:00\n"
              "Paper1=数学,第1部,1:00,,\nPaper2=英語,第2部,1:xx,,\n");
    EXPECT_TRUE(LoadExamRecord(dir.File("Pavrelo.ini")).sitting.Empty());
}
