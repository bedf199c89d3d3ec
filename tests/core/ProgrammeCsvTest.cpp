/*
 * Checks that a programme of timed items survives the trip between CSV bytes and memory, and
 * between memory and a file. The parser works out the encoding, the separator and the column
 * order, then yields either the whole programme or an empty one with an error that gives the line
 * and column. The writer quotes what the parser would otherwise trim or split, so its output reads
 * back equal. The file functions add checks on the kind and size of file, and a save that replaces
 * the old file whole or leaves it alone.
 */
#include "core/ProgrammeCsv.h"
#include "core/ProgrammeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "tests/core/TempDir.h"

namespace {

using C = TProgrammeColumn;

// The base of the builders below. They take an item by value and return the changed copy, so calls
// can be nested to set several fields.
TProgrammeItem Item(const std::string& title, int seconds) {
    TProgrammeItem item;
    item.title = title;
    item.durationSeconds = seconds;
    return item;
}

// The start is counted in minutes from midnight, so 9:05 is 9 * 60 + 5 = 545.
TProgrammeItem Fixed(TProgrammeItem item, int minuteOfDay) {
    item.start = TItemStart::Fixed;
    item.fixedMinuteOfDay = minuteOfDay;
    return item;
}

TProgrammeItem Linked(TProgrammeItem item) {
    item.start = TItemStart::Linked;
    return item;
}

// An empty optional stands for a blank field, so one lead can be set without the other.
TProgrammeItem WithLeads(TProgrammeItem item, std::optional<int> yellow, std::optional<int> red) {
    item.yellow = yellow;
    item.red = red;
    return item;
}

TProgrammeItem WithNote(TProgrammeItem item, const std::string& note) {
    item.note = note;
    return item;
}

// Every kind of field value the writer has to quote or spell out.
TProgramme AwkwardProgramme() {
    TProgramme programme;
    // The columns keep their default, under which the writer puts out all six fields. The values
    // include spaces at both ends, both kinds of line break inside a note, a tab and the longest
    // duration allowed, 72 hours.
    programme.items = {
        WithNote(Fixed(Item("開会, \"挨拶\"", 5 * 60), 9 * 60), "マイク2本"),
        WithLeads(Linked(Item("基調講演", 45 * 60 + 30)), 10, 5),
        WithNote(Item("  休憩  ", 15 * 60), "一行目\n二行目\r\n三行目"),
        WithLeads(Item("Q&A; 質疑", 72 * 3600), std::nullopt, 3),
        WithNote(Fixed(Item("\"閉会\"", 30), 23 * 60 + 59), " ,;\t"),
    };
    return programme;
}

}  // namespace

TEST(ProgrammeCsv, ReadsProgrammesAsSpreadsheetsSaveThem) {
    struct TCase {
        const char* name;
        std::string bytes;
        // The named columns in the order of the file, not in a fixed order.
        std::vector<TProgrammeColumn> columns;
        std::vector<TProgrammeItem> items;
    };
    // Two-part durations are hours and minutes, so 0:10 is 600 seconds, while 1:05:07 is 3600 +
    // 300 + 7 = 3907. In a file separated by semicolons a comma is plain text, as in the note
    // "x,y". A row whose fields are all empty is skipped even if it has separators or empty
    // quotes.
    const std::vector<TCase> cases = {
        {"UTF-8, LF", "title,duration\nA,0:10\n", {C::Title, C::Duration}, {Item("A", 600)}},
        {"no last line end", "title,duration\nA,0:10", {C::Title, C::Duration}, {Item("A", 600)}},
        {"byte-order mark, CR LF",
         "\xEF\xBB\xBFtitle,duration\r\nA,0:10\r\n",
         {C::Title, C::Duration},
         {Item("A", 600)}},
        {"Shift_JIS",
         "\x83\x5E\x83\x43\x83\x67\x83\x8B,\x8E\x9E\x8A\xD4,\x83\x81\x83\x82\r\n"
         "\x8A\xEE\x92\xB2\x8D\x75\x89\x89,1:00,\x87\x40\r\n",
         {C::Title, C::Duration, C::Note},
         {WithNote(Item("基調講演", 3600), "①")}},
        {"semicolons",
         "title;duration;note\nA;0:10;x,y\n",
         {C::Title, C::Duration, C::Note},
         {WithNote(Item("A", 600), "x,y")}},
        {"any order, case and language",
         "メモ, Duration ,開始,黄,RED,Title\nn,1:05:07,連続,10,5,A\nm,0:30,9:05,,,B\n",
         {C::Note, C::Duration, C::Start, C::Yellow, C::Red, C::Title},
         {WithNote(WithLeads(Linked(Item("A", 3907)), 10, 5), "n"),
          WithNote(Fixed(Item("B", 1800), 9 * 60 + 5), "m")}},
        {"quoted separators, quotes and line breaks",
         "title,duration,note\n\"a, \"\"b\"\"\",0:30:00,\"one\r\ntwo\nthree\"\n",
         {C::Title, C::Duration, C::Note},
         {WithNote(Item("a, \"b\"", 1800), "one\r\ntwo\nthree")}},
        {"spaces outside quotes dropped, inside kept",
         " title , duration \n  A  , 0:10 \n \"  B \" ,\" 0:20\"\n",
         {C::Title, C::Duration},
         {Item("A", 600), Item("  B ", 1200)}},
        {"empty rows skipped, missing fields empty",
         "\ntitle,duration,start,note\n\nA,0:10\n,,,\n\"\",,\nB,0:20,linked\n\n",
         {C::Title, C::Duration, C::Start, C::Note},
         {Item("A", 600), Linked(Item("B", 1200))}},
        {"unnamed empty columns ignored",
         "title,duration,,\nA,0:10,,\n",
         {C::Title, C::Duration},
         {Item("A", 600)}},
    };
    for (const TCase& c : cases) {
        // The cases share one test, so the name is needed to tell which of them failed.
        SCOPED_TRACE(c.name);
        const TProgrammeReadResult result = ParseProgrammeCsv(c.bytes);
        EXPECT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.programme.columns, c.columns);
        EXPECT_EQ(result.programme.items, c.items);
    }
}

TEST(ProgrammeCsv, RefusesAFaultyFileWholeNamingTheLineAndColumn) {
    struct TCase {
        std::string bytes;
        // Counted from 1 by the line breaks in the file, blank lines included. Zero means that the
        // fault is not tied to one line.
        int line;
        // The heading as the file spells it, without outer spaces, or empty if the fault belongs
        // to no named column.
        std::string column;
        std::string error;  // how the message begins
    };
    const std::vector<TCase> cases = {
        {"", 0, "", "ファイルが空です"},
        {"\n \n,\n", 0, "", "ファイルが空です"},
        {"title,duration\n", 0, "", "項目が一つもありません"},
        {"title,duration\nA\x83,0:10\n", 0, "", "文字コードが読めません"},
        {"\xEF\xBB\xBF\x83\x5E\x83\x43\x83\x67\x83\x8B,duration\n", 0, "",
         "文字コードが読めません"},
        {"title,note\nA,x\n", 1, "", "1 行目: 「duration」(時間) の列が要ります"},
        {"\n時間\n0:10\n", 2, "", "2 行目: 「title」(タイトル) の列が要ります"},
        {"title,duration,titel\nA,0:10,\n", 1, "titel", "1 行目の「titel」: 列名は title,"},
        {"title,duration, タイトル\n", 1, "タイトル", "1 行目の「タイトル」: 同じ列が二つ"},
        {"title,duration\nA,0:10\nB,1:60\n", 3, "duration",
         "3 行目の「duration」: 時間は H:MM か H:MM:SS で、0 より長く 72:00:00 まで"},
        {"title,duration\nA,0:10\nB\n", 3, "duration", "3 行目の「duration」: 時間は"},
        {"title,時間\nA,0:00\n", 2, "時間", "2 行目の「時間」: 時間は"},
        {"title,duration,start\nA,0:10,soon\n", 2, "start", "2 行目の「start」: 開始は"},
        {"title,duration,yellow\nA,0:10,61\n", 2, "yellow", "2 行目の「yellow」: 空欄か 1 から 60"},
        {"title,duration,red\nA,0:10,0\n", 2, "red", "2 行目の「red」: 空欄か 1 から 60"},
        {"title,duration,黄,赤\nA,0:10,3,5\n", 2, "黄", "2 行目の「黄」: 黄は赤と同じか"},
        {"title,duration\n  ,0:10\n", 2, "title", "2 行目の「title」: タイトルは"},
        {"title,duration\nA,0:10,x\n", 2, "", "2 行目: 見出しは 2 列、この行は 3 列"},
        {"title,duration,\nA,0:10,x\n", 2, "", "2 行目: 見出しのない列"},
        {"title,duration,note\nA,0:10,\"one\ntwo\"\nB,bad\n", 4, "duration",
         "4 行目の「duration」"},
        {"title,duration\nA,0:10\n\"B,0:20\nC,0:30\n", 3, "title",
         "3 行目の「title」: 引用符 \" が閉じていません"},
        {"\"title,duration\n", 1, "", "1 行目: 引用符"},
        {"title,duration,titel\nA,0:10,\"x\n", 1, "titel", "1 行目の「titel」"},
        {"title,duration\n\"A\"x,0:10\n", 2, "title", "2 行目の「title」: 閉じた引用符の後"},
    };
    for (const TCase& c : cases) {
        // Prints the input with its unprintable bytes escaped, since these cases have no names.
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const TProgrammeReadResult result = ParseProgrammeCsv(c.bytes);
        EXPECT_FALSE(result.ok);
        // Good rows before the faulty one are dropped as well, so a caller never gets part of a
        // programme.
        EXPECT_EQ(result.programme, TProgramme{});
        EXPECT_EQ(result.line, c.line);
        EXPECT_EQ(result.column, c.column);
        // Just the beginning is compared, which leaves the rest of the message free to change.
        EXPECT_TRUE(result.error.starts_with(c.error)) << result.error;
    }
}

TEST(ProgrammeCsv, WritesCommaSeparatedUtf8QuotingOnlyWhereNeeded) {
    TProgramme programme;
    programme.items = {WithLeads(Linked(Item("A", 600)), 10, 5),
                       WithNote(Fixed(Item(" B", 90), 9 * 60), "x,\"y\"")};
    // Ninety seconds need the long form 0:01:30, while 600 seconds fit 0:10. " B" is quoted
    // because the reader drops spaces outside quotes. Blank fields keep their commas, so each row
    // has six fields like the heading.
    EXPECT_EQ(FormatProgrammeCsv(programme),
              "title,duration,start,yellow,red,note\n"
              "A,0:10,linked,10,5,\n"
              "\" B\",0:01:30,09:00,,,\"x,\"\"y\"\"\"\n");
}

TEST(ProgrammeCsv, ReadsBackWhatItWrites) {
    TProgramme fewColumns;
    // The writer follows this list for both the choice and the order of columns. The items below
    // set no start or leads, because a value without a column would be lost on the way.
    fewColumns.columns = {C::Note, C::Duration, C::Title};
    fewColumns.items = {WithNote(Item("最初", 60), "a\nb"), Item("二番目, \"次\"", 7261)};
    for (const TProgramme& programme : {AwkwardProgramme(), fewColumns}) {
        const std::string text = FormatProgrammeCsv(programme);
        const TProgrammeReadResult result = ParseProgrammeCsv(text);
        EXPECT_TRUE(result.ok) << result.error << "\n" << text;
        // The comparison covers the columns as well as the items, so a changed column order would
        // fail too.
        EXPECT_EQ(result.programme, programme) << text;
    }
}

TEST(ProgrammeFile, ReadsOnlyRegularFilesOfBoundedSize) {
    TempDir dir;
    // The heading is in Shift_JIS, which shows that bytes from a file go through the same
    // detection of the encoding as bytes in memory.
    WriteText(dir.File("ok.csv"), "\x83\x5E\x83\x43\x83\x67\x83\x8B,\x8E\x9E\x8A\xD4\nA,0:10\n");
    const TProgrammeReadResult read = ReadProgrammeFile(dir.File("ok.csv"));
    EXPECT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.programme.items, std::vector<TProgrammeItem>{Item("A", 600)});

    // A valid programme followed by blank lines, which the parser would skip, so the size alone is
    // the reason to refuse it.
    WriteText(dir.File("big.csv"),
              "title,duration\nA,0:10\n" + std::string(kMaxProgrammeFileBytes, '\n'));
    std::filesystem::create_directory(dir.File("folder.csv"));
    // Opening a pipe for reading normally waits for a writer, and none comes here, so a reader
    // that did not guard against this would hang the test.
    ASSERT_EQ(::mkfifo(dir.File("pipe.csv").c_str(), 0600), 0);
    for (const char* name : {"missing.csv", "big.csv", "folder.csv", "pipe.csv"}) {
        SCOPED_TRACE(name);
        const TProgrammeReadResult result = ReadProgrammeFile(dir.File(name));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.programme, TProgramme{});
        EXPECT_EQ(result.line, 0);
        // The message has to contain the path, as there is no line or column to point to.
        EXPECT_NE(result.error.find(dir.File(name)), std::string::npos) << result.error;
    }
}

TEST(ProgrammeFile, SaveReplacesTheFileKeepingItsPermissions) {
    TempDir dir;
    const std::string path = dir.File("programme.csv");
    WriteText(path, "old");
    // Group read without access for others is unlike the usual mode of a new file, so a
    // replacement made with default permissions would show.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

    const TSaveResult saved = SaveProgrammeFile(AwkwardProgramme(), path);
    ASSERT_TRUE(saved.ok) << saved.error;
    EXPECT_EQ(ReadText(path), FormatProgrammeCsv(AwkwardProgramme()));
    EXPECT_EQ(ReadProgrammeFile(path).programme, AwkwardProgramme());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // One entry in the folder means that the save left no temporary file beside the programme.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(ProgrammeFile, FailedSaveLeavesWhatWasThere) {
    TempDir dir;
    WriteText(dir.File("file"), "old");
    // The path treats a regular file as a folder, so nothing can be created there and the save has
    // to fail with a message.
    const TSaveResult underFile = SaveProgrammeFile(AwkwardProgramme(), dir.File("file/new.csv"));
    EXPECT_FALSE(underFile.ok);
    EXPECT_FALSE(underFile.error.empty());
    EXPECT_EQ(ReadText(dir.File("file")), "old");

    // A folder in the file's place cannot be replaced; what it holds stays, and no temporary
    // file is left beside it.
    std::filesystem::create_directory(dir.File("folder.csv"));
    // A folder with something in it cannot be replaced by renaming a file over it.
    WriteText(dir.File("folder.csv/inside"), "old");
    const TSaveResult overFolder = SaveProgrammeFile(AwkwardProgramme(), dir.File("folder.csv"));
    EXPECT_FALSE(overFolder.ok);
    EXPECT_FALSE(overFolder.error.empty());
    EXPECT_EQ(ReadText(dir.File("folder.csv/inside")), "old");
    // The two entries are "file" and "folder.csv". The iterator does not go into folders, so
    // "inside" is not counted.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}
