// How long a day's journal takes to open in the journal window, side by side for a short day
// and a day of 100,000 entries: the window made, the day read and the table shown and painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <map>

#include "core/MemoryJournalDays.h"
#include "journal/JournalWindow.h"
#include "tests/support/JournalEntries.h"

namespace {

const TDateTime kDay = At(2027, 1, 1);

// A day of entries of every part, a few apart, as a long day of a busy clock writes them.
const TMemoryJournalDays& DayOf(int count) {
    static std::map<int, TMemoryJournalDays> days;
    auto found = days.find(count);
    if (found != days.end()) {
        return found->second;
    }
    TMemoryJournalDays& journal = days[count];
    const double step = 0.999 / count;
    for (int i = 0; i < count; ++i) {
        const TDateTime at = kDay + step * i;
        switch (i % 4) {
            case 0:
                journal.Add(ItemStart(at, i, "講演 " + std::to_string(i), IsoText(at), 300));
                break;
            case 1:
                journal.Add(ItemEnd(at, i - 1, 300));
                break;
            case 2:
                journal.Add(Entry(at, JournalKind::kRequest, {{"args", "--limit 0:45"}}, "bus"));
                break;
            default:
                journal.Add(Note(at, "受験者 " + std::to_string(i) + " が入室"));
        }
    }
    return journal;
}

void OpenDay(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TMemoryJournalDays journal = DayOf(count);
    FakeTimeSource time(kDay + 0.5);
    TJournalDesk desk{journal, time};
    for (auto _ : state) {
        TJournalWindow window(desk);
        window.show();
        benchmark::DoNotOptimize(window.grab());
    }
    state.counters["entries"] = count;
}

BENCHMARK(OpenDay)->Arg(100)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
