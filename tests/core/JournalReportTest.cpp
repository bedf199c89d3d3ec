/*
 * Builds a report from the entries of one day and compares its tables with rows worked out by
 * hand, then writes the same report as CSV and reads it back with the program's own reader. Short
 * journals made by helper functions supply the input, and one table of cases serves both tests.
 * The rest covers refused paths, the replacing of an older file, the parsing of ISO days and
 * moments, and the journal kept in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/CsvGrammar.h"
#include "core/ReportCsv.h"
#include "core/ReportTables.h"
#include "tests/core/TempDir.h"
#include "tests/support/JournalEntries.h"

namespace {

const std::string kDay = "2027-01-01";
const TDateTime kMidnight = At(2027, 1, 1);

TDateTime T(int hour, int minute, int second = 0) {
    return At(2027, 1, 1, hour, minute, second);
}

std::string Iso(int hour, int minute, int second = 0) {
    return IsoText(T(hour, minute, second));
}

using TRows = std::vector<std::vector<std::string>>;

// The part of a report table that the cases spell out. Headers are left to the CSV test, which
// takes them from the report itself.
struct ExpectedTable {
    std::string title;
    TRows rows;
};

struct ReportCase {
    const char* name;
    std::vector<TJournalEntry> entries;
    std::vector<ExpectedTable> tables;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const ReportCase& c, std::ostream* out) {
    *out << c.name;
}

const char* const kProgrammeTitle = "進行表 予定と実際";

// Item 1 is planned for 300 seconds and takes 370, so it is 1:10 over. Item 2 is planned for 2400
// and takes 2355, so it is 0:45 under. Together that is 2725 against 2700, the +0:00:25 of the
// total row.
std::vector<TJournalEntry> OverAndUnder() {
    return {ItemStart(T(13, 0), 1, "開会のあいさつ", Iso(13, 0), 300),
            ItemEnd(T(13, 6, 10), 1, 370), ItemStart(T(13, 6, 10), 2, "基調講演", Iso(13, 5), 2400),
            ItemEnd(T(13, 45, 25), 2, 2355)};
}

std::vector<TJournalEntry> ClockKilled() {
    std::vector<TJournalEntry> entries = OverAndUnder();
    // The third item has a start and no end. Its 15 minutes count in the planned total, which
    // becomes 1:00:00, but the total difference stays +0:00:25 because it covers just the items
    // whose end is known.
    entries.push_back(ItemStart(T(13, 45, 25), 3, "質疑応答", "", 900));
    return entries;
}

// No item here has an end entry of its own. The first is due at 10:10 and 95 seconds of overtime
// bring it to 10:11:35. The second runs until the third starts at 10:23, which makes 11:25, and
// the new period at 10:20 does not cut it short. Nothing follows the third, so its end stays
// unrecorded.
std::vector<TJournalEntry> EndsUntold() {
    return {ItemStart(T(10, 0), 1, "第一部", Iso(10, 0), 600),
            Entry(T(10, 10), JournalKind::kEnd, {{"end", Iso(10, 10)}}, JournalSource::kClock),
            Entry(T(10, 11, 35), JournalKind::kOvertime, {{"seconds", "95"}}),
            ItemStart(T(10, 11, 35), 2, "第二部", "", 600),
            Entry(T(10, 20), JournalKind::kPeriod, {{"start", Iso(10, 20)}, {"limit", "0:10"}},
                  JournalSource::kDialog),
            ItemStart(T(10, 23), 3, "第三部", "", 600)};
}

// The planned times are fixed at 9:00 to 10:30. The argument lists the finishes for extra time as
// label=moment, separated by semicolons, and may be empty.
std::map<std::string, std::string> Paper(const std::string& finishes) {
    return {{"centre", "12345"},  {"subject", "数学"},     {"paper", "第1問"},
            {"start", Iso(9, 0)}, {"finish", Iso(10, 30)}, {"finishes", finishes}};
}

std::vector<TJournalEntry> Sitting() {
    // A stop of 18:25 moves the common finish from 10:30:00 to 10:48:25. A quarter more of 90
    // minutes is 22:30, which gives 11:10:55, and 15 minutes more gives 11:03:25.
    std::map<std::string, std::string> finished =
        Paper("25%=" + Iso(11, 10, 55) + ";+15=" + Iso(11, 3, 25));
    finished["finish"] = Iso(10, 48, 25);
    // The report has to choose between entries that overlap. The planned finish stays the 10:30 of
    // the first paper entry, while the extra-time finishes come from the last one. The stop at
    // 10:12:40 is told twice, for the clock and for the paper, but makes one row. The break of
    // 0007 has no seconds field, so its two minutes come from its own start and end.
    return {
        Entry(T(9, 0, 5), JournalKind::kPaperStart, Paper("25%=" + Iso(10, 52, 30))),
        Note(T(9, 12), "受験者 0042 が入室"),
        Entry(T(9, 40), JournalKind::kBreakStart, {{"candidate", "0123"}, {"paper", "第1問"}}),
        Entry(T(9, 47, 30), JournalKind::kBreakEnd,
              {{"candidate", "0123"}, {"paper", "第1問"}, {"seconds", "450"}}),
        Entry(T(9, 50), JournalKind::kBreakStart, {{"candidate", "0007"}, {"paper", "第1問"}}),
        Entry(T(9, 52), JournalKind::kBreakEnd, {{"candidate", "0007"}, {"paper", "第1問"}}),
        Entry(T(10, 12, 40), JournalKind::kStop, {}, JournalSource::kDialog),
        Entry(T(10, 12, 40), JournalKind::kPaperStop, Paper("25%=" + Iso(10, 52, 30))),
        Note(T(10, 13), "避難, 火災報知器"),
        Entry(T(10, 31, 5), JournalKind::kResume, {{"seconds", "1105"}}, JournalSource::kDialog),
        Entry(T(10, 31, 5), JournalKind::kPaperResume, Paper("25%=" + Iso(11, 10, 55))),
        Entry(T(10, 48, 25), JournalKind::kPaperFinish, finished),
        Entry(T(11, 0), JournalKind::kStop, {}, JournalSource::kBus),
    };
}

// Breaks are listed by candidate and not by time, so 0007 comes before 0123. A stop, break, item
// or paper without an end says 記録なし and leaves its duration or difference blank. A moment on
// another day than the report's is shown with its date. Entries that belong in no table leave the
// list of tables empty instead of adding empty ones.
const std::vector<ReportCase> kCases{
    {"ItemsOverAndUnder",
     OverAndUnder(),
     {{kProgrammeTitle,
       {{"1", "開会のあいさつ", "13:00:00", "13:00:00", "0:05:00", "0:06:10", "+0:01:10"},
        {"2", "基調講演", "13:05:00", "13:06:10", "0:40:00", "0:39:15", "-0:00:45"},
        {"合計", "", "", "", "0:45:00", "0:45:25", "+0:00:25"}}}}},
    {"MissingEndIsNotRecorded",
     ClockKilled(),
     {{kProgrammeTitle,
       {{"1", "開会のあいさつ", "13:00:00", "13:00:00", "0:05:00", "0:06:10", "+0:01:10"},
        {"2", "基調講演", "13:05:00", "13:06:10", "0:40:00", "0:39:15", "-0:00:45"},
        {"3", "質疑応答", "", "13:45:25", "0:15:00", "記録なし", ""},
        {"合計", "", "", "", "1:00:00", "0:45:25", "+0:00:25"}}}}},
    {"UntoldEndsFromOvertimeAndNextStart",
     EndsUntold(),
     {{kProgrammeTitle,
       {{"1", "第一部", "10:00:00", "10:00:00", "0:10:00", "0:11:35", "+0:01:35"},
        {"2", "第二部", "", "10:11:35", "0:10:00", "0:11:25", "+0:01:25"},
        {"3", "第三部", "", "10:23:00", "0:10:00", "記録なし", ""},
        {"合計", "", "", "", "0:30:00", "0:23:00", "+0:03:00"}}}}},
    {"SittingWithStopsBreaksAndNotes",
     Sitting(),
     {{"試験の記録 12345",
       {{"12345", "数学", "第1問", "09:00:00", "09:00:05", "10:30:00", "10:48:25",
         "25%延長 11:10:55; 15分延長 11:03:25"}}},
      {"中断", {{"10:12:40", "10:31:05", "0:18:25"}, {"11:00:00", "記録なし", ""}}},
      {"休憩",
       {{"0007", "第1問", "09:50:00", "09:52:00", "0:02:00"},
        {"0123", "第1問", "09:40:00", "09:47:30", "0:07:30"}}},
      {"メモ", {{"09:12:00", "受験者 0042 が入室"}, {"10:13:00", "避難, 火災報知器"}}}}},
    {"PaperNeverFinished",
     {Entry(T(23, 30), JournalKind::kPaperStart, Paper("")),
      Entry(T(23, 50), JournalKind::kBreakStart, {{"candidate", "0001"}, {"paper", "第1問"}})},
     {{"試験の記録 12345",
       {{"12345", "数学", "第1問", "09:00:00", "23:30:00", "10:30:00", "記録なし", ""}}},
      {"休憩", {{"0001", "第1問", "23:50:00", "記録なし", ""}}}}},
    {"MomentsOfAnotherDayCarryTheirDate",
     {Note(At(2027, 1, 2, 0, 5), "日付をまたいだ")},
     {{"メモ", {{"2027-01-02 00:05:00", "日付をまたいだ"}}}}},
    {"NothingToReport",
     {Entry(T(8, 0), JournalKind::kTrust, {{"sync", "yes"}}),
      Entry(T(8, 1), JournalKind::kMessage, {{"text", "こんにちは"}, {"flash", "0"}})},
     {}},
};

class JournalReportTest : public testing::TestWithParam<ReportCase> {};

// Copies titles and rows so that they can be compared with the expected tables.
std::vector<ExpectedTable> Tables(const TJournalReport& report) {
    std::vector<ExpectedTable> tables;
    for (const TReportTable& table : report.tables) {
        tables.push_back({table.title, table.rows});
    }
    return tables;
}

// Comparing two vectors of tables needs an equality for the element type.
bool operator==(const ExpectedTable& a, const ExpectedTable& b) {
    return a.title == b.title && a.rows == b.rows;
}

// Puts each field in brackets, so an empty field or a stray space shows up in a failure.
void PrintTo(const ExpectedTable& table, std::ostream* out) {
    *out << table.title << ":";
    for (const auto& row : table.rows) {
        *out << "\n ";
        for (const auto& field : row) {
            *out << " [" << field << "]";
        }
    }
}

TEST_P(JournalReportTest, TablesFromTheDaysEntries) {
    const ReportCase& c = GetParam();
    const TJournalReport report = BuildJournalReport(kDay, c.entries);
    EXPECT_EQ(report.day, kDay);
    EXPECT_EQ(Tables(report), c.tables);
}

// The file as written read back by the program's own CSV reader: the day's line, then each
// table's title, header and rows.
TEST_P(JournalReportTest, CsvReadsBackAsWritten) {
    const ReportCase& c = GetParam();
    const TJournalReport report = BuildJournalReport(kDay, c.entries);
    TempDir dir;
    // The Japanese file name checks that the path itself may be other than ASCII.
    const std::string path = dir.File("報告.csv");
    // An empty string means success; a refusal comes back as its reason.
    ASSERT_EQ(WriteReportCsv(report, path), "");
    const std::string bytes = ReadText(path);
    // The byte order mark comes first and tells spreadsheet programs that the text is UTF-8.
    ASSERT_TRUE(bytes.starts_with("\xEF\xBB\xBF"));
    const std::optional<std::string> text = DecodeCsvBytes(bytes);
    ASSERT_TRUE(text);
    const TCsvRecords read = ReadCsvRecords(*text);
    ASSERT_FALSE(read.fault);
    // A title is a record of one field, so records differ in length within the file. The note with
    // a comma in it shows that quoting survives the round trip.
    TRows expected{{"日誌", kDay}};
    for (const TReportTable& table : report.tables) {
        expected.push_back({table.title});
        expected.push_back(table.header);
        expected.insert(expected.end(), table.rows.begin(), table.rows.end());
    }
    TRows fields;
    for (const TCsvRecord& record : read.records) {
        fields.push_back(record.fields);
    }
    EXPECT_EQ(fields, expected);
}

INSTANTIATE_TEST_SUITE_P(Days, JournalReportTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

struct RefusedPathCase {
    const char* name;
    const char* relative;  // in a fresh folder
    const char* reason;
};

class ReportCsvRefusalTest : public testing::TestWithParam<RefusedPathCase> {};

// A path the report cannot be written to is refused in words, and leaves nothing behind.
TEST_P(ReportCsvRefusalTest, RefusesAndLeavesNothing) {
    const RefusedPathCase& c = GetParam();
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "folder");
    const std::string refusal =
        WriteReportCsv(BuildJournalReport(kDay, OverAndUnder()), dir.File(c.relative));
    EXPECT_NE(refusal.find(c.reason), std::string::npos) << refusal;
    // The walk goes into subfolders too, so a temporary file left at either level would appear in
    // the list.
    std::vector<std::string> left;
    for (const auto& file : std::filesystem::recursive_directory_iterator(dir.Path())) {
        left.push_back(file.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"folder"});
}

// The two cases fail at different steps. Without its folder the temporary file cannot be made at
// all; with a folder in the target's place it can be made but not moved there, and must then be
// removed.
INSTANTIATE_TEST_SUITE_P(
    Paths, ReportCsvRefusalTest,
    testing::Values(RefusedPathCase{"MissingFolder", "none/report.csv", "一時ファイルを作れません"},
                    RefusedPathCase{"AFolder", "folder", "置き換えられません"}),
    [](const auto& info) { return info.param.name; });

// A report written again replaces the old one whole.
TEST(ReportCsvTest, ReplacesAnOlderReport) {
    TempDir dir;
    const std::string path = dir.File("report.csv");
    // The old file is far longer than the new one, so overwriting in place without cutting it off
    // would leave x characters behind.
    WriteText(path, std::string(100000, 'x'));
    ASSERT_EQ(WriteReportCsv(BuildJournalReport(kDay, {}), path), "");
    // A report without tables still has its mark and its day line.
    EXPECT_EQ(ReadText(path), "\xEF\xBB\xBF日誌,2027-01-01\n");
}

struct MomentCase {
    const char* text;
    std::optional<TDateTime> moment;
};

class IsoMomentTest : public testing::TestWithParam<MomentCase> {};

TEST_P(IsoMomentTest, ReadsLocalMomentsToTheSecond) {
    EXPECT_EQ(ParseIsoMoment(GetParam().text), GetParam().moment);
}

// The form is strict: a T between date and time, seconds present and no zone letter. 29 February
// is taken in 2028 and refused in 2027. The sign in +027 fills a digit's place, which a lenient
// number parser would let through.
INSTANTIATE_TEST_SUITE_P(
    Texts, IsoMomentTest,
    testing::Values(MomentCase{"2027-01-01T10:12:40", At(2027, 1, 1, 10, 12, 40)},
                    MomentCase{"2028-02-29T23:59:59", At(2028, 2, 29, 23, 59, 59)},
                    MomentCase{"2027-02-29T10:00:00", std::nullopt},
                    MomentCase{"2027-01-01T24:00:00", std::nullopt},
                    MomentCase{"2027-01-01 10:12:40", std::nullopt},
                    MomentCase{"2027-01-01T10:12", std::nullopt},
                    MomentCase{"2027-01-01T10:12:40Z", std::nullopt}, MomentCase{"", std::nullopt},
                    MomentCase{"+027-01-01T10:12:40", std::nullopt}));

TEST(IsoDayTest, ReadsAndNamesDays) {
    EXPECT_EQ(ParseIsoDay("2027-01-01"), kMidnight);
    EXPECT_EQ(ParseIsoDay("2027-13-01"), std::nullopt);
    EXPECT_EQ(ParseIsoDay("2027-01-01T00:00:00"), std::nullopt);
    EXPECT_EQ(IsoDay(At(2027, 1, 1, 23, 59, 59)), kDay);
}

TEST(MemoryJournalDaysTest, FilesEntriesAndNotesUnderTheirDay) {
    // The entries are given with the later day first, so the ascending list of days below is the
    // work of the journal.
    TMemoryJournalDays days = DaysOf({Note(T(9, 0), "一"), Note(At(2026, 12, 31, 23, 0), "前日")});
    EXPECT_EQ(days.AddNote(At(2027, 1, 1, 9, 5, 3), "二"), "");
    EXPECT_EQ(days.Days(), (std::vector<std::string>{"2026-12-31", kDay}));
    const std::vector<TJournalEntry> today = days.Read(kDay);
    // Stops the test here if the note is missing, because the lines below index the second entry.
    ASSERT_EQ(today.size(), 2u);
    EXPECT_EQ(today[1].kind, JournalKind::kNote);
    EXPECT_EQ(today[1].Field("text"), "二");
    EXPECT_EQ(today[1].at, At(2027, 1, 1, 9, 5, 3));
    EXPECT_TRUE(days.Read("2027-01-02").empty());
}

}  // namespace
