/*
 * Times the core's repeated work: the clock's tick, the text formats, reading programmes and
 * papers, and the questions put to a running programme. Each benchmark prepares its objects or
 * text before its loop, so that only the loop's body is measured. A silent view and a stepping
 * time source take the place of the screen and the computer's clock, and two builders make the CSV
 * texts.
 */
#include <benchmark/benchmark.h>

#include <string>

#include <unistd.h>

#include "core/PapersCsv.h"
#include "core/PeriodClock.h"
#include "core/ProgrammeCsv.h"
#include "core/ProgrammeRun.h"
#include "core/Sitting.h"
#include "core/TextFormats.h"

namespace {

// Every override is empty, so a tick's measure holds the calls to the view but no drawing.
class SilentView : public TPeriodView {
public:
    void LayoutPanels() override {}
    void ShowStartClock(TDateTime) override {}
    void ShowEndClock(TDateTime) override {}
    void ShowCurrentClock(TDateTime) override {}
    void ShowSpan(TDateTime) override {}
    void ShowViewMode() override {}
    void ApplyHalfDayRule() override {}
    void EnableSpanViewItems(bool) override {}
    void CheckClockItem(bool) override {}
    void ResetIcons() override {}
    void ApplyStyle(TStatusStyle) override {}
    void ShowWarningBalloon(const std::string&) override {}
    void WithdrawBalloon() override {}
    void UpdateTrayHint(TDateTime, const std::string&) override {}
};

// Each reading moves the time on a quarter of a second, in days, before returning it. Time thus
// passes by the number of readings, not by how long the benchmark runs. The field is mutable
// because LocalNow is const.
class SteppingTime : public TTimeSource {
public:
    TDateTime LocalNow() const override { return now += 0.25 / 86400.0; }

private:
    mutable TDateTime now = 41334.5;
};

void BM_Tick(benchmark::State& state) {
    SteppingTime time;
    TClockSettings settings;
    settings.limith = 72;
    settings.warning = true;
    SilentView view;
    TPeriodClock clock(time, settings, view);
    // Planned once, outside the measure; the same clock then ticks through all passes and keeps
    // its state between them.
    clock.Plan();
    for (auto _ : state) {
        clock.Tick();
    }
}
BENCHMARK(BM_Tick);

void BM_FormatSpan(benchmark::State& state) {
    TDateTime span = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatSpan(span));
        // A second more each pass, so that one and the same span is not formatted over and over.
        span += 1.0 / 86400.0;
    }
}
BENCHMARK(BM_FormatSpan);

void BM_FormatClock(benchmark::State& state) {
    TDateTime moment = 41334.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatClock(moment, true, true));
        moment += 1.0 / 86400.0;
    }
}
BENCHMARK(BM_FormatClock);

void BM_TrayHintText(benchmark::State& state) {
    for (auto _ : state) {
        // 0.04321 of a day is about 3733 seconds, or 1:02:13.
        benchmark::DoNotOptimize(TrayHintText("残り時間", 0.04321, "+"));
    }
}
BENCHMARK(BM_TrayHintText);

// A programme of a thousand items as a spreadsheet saves it, with Japanese titles, quoted notes,
// leads and linked starts.
std::string ThousandItems() {
    std::string csv = "タイトル,時間,開始,黄,赤,メモ\n";
    for (int i = 0; i < 1000; ++i) {
        const std::string start = i % 10 == 9 ? "linked" : "";
        // Both branches of the leads give two fields, so each row keeps the header's six. Row 9
        // reads: 講演 9,0:19:30,linked,5,2,"メモ, 9". The comma inside the note makes the quotes
        // necessary.
        csv += "講演 " + std::to_string(i) + ",0:" + std::to_string(10 + i % 40) + ":30," + start +
               "," + (i % 3 == 0 ? "5,2" : ",") + ",\"メモ, " + std::to_string(i) + "\"\n";
    }
    return csv;
}

void BM_ReadProgramme1000(benchmark::State& state) {
    const std::string csv = ThousandItems();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseProgrammeCsv(csv));
    }
}
BENCHMARK(BM_ReadProgramme1000)->Unit(benchmark::kMillisecond);

// A hall's twelve papers as a spreadsheet saves them, with staggered starts and allowances.
std::string TwelvePapers() {
    std::string csv = "科目,試験,時間,開始,延長\n";
    for (int i = 0; i < 12; ++i) {
        const std::string start = i % 3 == 0 ? "" : "9:" + std::to_string(10 + i * 3);
        // The minutes stay below 60 only while there are few papers: the twelfth lasts 1:54, a
        // fourteenth would read 1:62.
        csv += "\"科目, " + std::to_string(i) + "\",第" + std::to_string(i + 1) +
               "部,1:" + std::to_string(10 + i * 4) + "," + start + "," +
               (i % 2 == 0 ? "25% +15" : "") + "\n";
    }
    return csv;
}

// Loading a 12-paper file as the board does: read from the disk, parsed, and every paper's
// finishes worked out; the target is well under 10 ms.
void BM_LoadTwelvePapers(benchmark::State& state) {
    // A writable array, since mkstemp puts the name it chose over the six X's.
    char path[] = "/tmp/pavrelo-papers-XXXXXX";
    const int fd = mkstemp(path);
    const std::string csv = TwelvePapers();
    // A short write counts as a failure too, so a truncated file is never measured.
    if (fd < 0 || write(fd, csv.data(), csv.size()) != static_cast<ssize_t>(csv.size())) {
        state.SkipWithError("cannot write the papers file");
        return;
    }
    close(fd);
    TSitting sitting;
    // Nine o'clock as a fraction of a day; the 46000.4 below is 9:36, when some of the staggered
    // starts have passed and others have not.
    sitting.start = 46000.375;
    for (auto _ : state) {
        // Read anew in each pass, by its path, so the file must stay until the loop ends.
        TPapersReadResult read = ReadPapersFile(path);
        sitting.papers = std::move(read.papers);
        for (std::size_t i = 0; i < sitting.papers.size(); ++i) {
            benchmark::DoNotOptimize(sitting.Times(i, {}, 46000.4));
        }
    }
    unlink(path);
}
BENCHMARK(BM_LoadTwelvePapers)->Unit(benchmark::kMicrosecond);

// What the clock asks of a running programme every second: whether an item is due, and the
// offset.
void BM_ProgrammeSecond(benchmark::State& state) {
    SteppingTime time;
    TProgrammeRun run(time);
    run.Load(ParseProgrammeCsv(ThousandItems()).programme);
    std::string refusal;
    // The first item is started before the loop, so that both questions meet a run in progress.
    // Next's result is dereferenced at once: the programme built above must have an item to give.
    run.Started(*run.Next(refusal));
    for (auto _ : state) {
        benchmark::DoNotOptimize(run.Due());
        benchmark::DoNotOptimize(run.OffsetSeconds());
    }
}
BENCHMARK(BM_ProgrammeSecond);

}  // namespace
