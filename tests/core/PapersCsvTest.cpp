/*
 * Feeds whole CSV texts to ParsePapersCsv and checks either the papers it yields or the place and
 * reason of its refusal. Accepted papers are compared through PaperLine, which turns each into one
 * comma-separated line, so the tables state expected results as plain text. Later tests read from
 * disk with ReadPapersFile and send papers through PaperLine and ParsePaperLine and back. The
 * first and last of these depend on each other: the read table is only as exact as the line form
 * that the round trip checks.
 */
#include "core/PapersCsv.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/PaperColumns.h"
#include "core/SittingText.h"
#include "tests/core/TempDir.h"

namespace {

// Each paper as one line of its fields, as the settings file keeps it.
std::vector<std::string> Lines(const std::vector<TPaper>& papers) {
    std::vector<std::string> lines;
    lines.reserve(papers.size());
    for (const TPaper& paper : papers) {
        lines.push_back(PaperLine(paper));
    }
    return lines;
}

struct ReadCase {
    // Becomes part of the gtest name through the lambda at the end of the table, so it must be
    // unique in its suite and hold only letters, digits or underscores.
    const char* name;
    std::string bytes;
    // Five fields per paper in a fixed order: subject, paper, duration, start, allowances. Columns
    // missing from the input still leave their commas.
    std::vector<std::string> lines;
};

class PapersCsvReadTest : public testing::TestWithParam<ReadCase> {};

struct RefusalCase {
    const char* name;
    // A std::string rather than a plain pointer, because one case builds its rows in a loop.
    std::string bytes;
    int line;
    // Spelled as the file's own header has it, so a bad duration under 時間 is reported as 時間 and
    // not as duration.
    std::string column;
    std::string reason;  // a part of it
};

class PapersCsvRefusalTest : public testing::TestWithParam<RefusalCase> {};

}  // namespace

TEST_P(PapersCsvReadTest, ReadsPapersAsSpreadsheetsSaveThem) {
    const ReadCase& c = GetParam();
    const TPapersReadResult read = ParsePapersCsv(c.bytes);
    ASSERT_TRUE(read.ok) << read.error;
    // Comparing lines also checks normalisation: a start of 9:30 comes out as 09:30, あとで as later,
    // and reordered columns in the fixed order.
    EXPECT_EQ(Lines(read.papers), c.lines);
}

// The shiftJis bytes are split into several literals because a hex escape takes in every hex digit
// after it: without the break, the 1 following \xE6 would be read as part of that escape.
INSTANTIATE_TEST_SUITE_P(
    PapersCsv, PapersCsvReadTest,
    testing::Values(
        ReadCase{
            "english",
            "subject,paper,duration,start,allowances\n"
            "数学,第1部,1:30,,25% +15\n英語,リスニング,0:30,10:15,\n理科,第2部,2:00,later,50%\n",
            {"数学,第1部,1:30,,25% +15", "英語,リスニング,0:30,10:15,",
             "理科,第2部,2:00,later,50%"}},
        ReadCase{"anyOrderAndCase",
                 "Duration,ALLOWANCES,Subject,Paper\n1:00,+10,国語,第1部\n",
                 {"国語,第1部,1:00,,+10"}},
        ReadCase{"japaneseHeaders",
                 "科目,試験,時間,開始,延長\n数学,第1部,1:00,9:30,25%\n",
                 {"数学,第1部,1:00,09:30,25%"}},
        ReadCase{"japaneseLaterWord",
                 "科目,試験,時間,開始\n数学,第1部,1:00,あとで\n",
                 {"数学,第1部,1:00,later,"}},
        ReadCase{"byteOrderMark",
                 "\xEF\xBB\xBFsubject,paper,duration\r\n数学,第1部,1:00\r\n",
                 {"数学,第1部,1:00,,"}},
        ReadCase{"shiftJis",
                 "\x89\xC8\x96\xDA,\x8E\x8E\x8C\xB1,\x8E\x9E\x8A\xD4\r\n"
                 "\x90\x94\x8A"
                 "w,\x91\xE6"
                 "1\x95\x94,1:00\r\n",
                 {"数学,第1部,1:00,,"}},
        ReadCase{"semicolons",
                 "subject;paper;duration;allowances\n数学;\"第1部; 前半\";1:00;25%\n",
                 {"数学,第1部; 前半,1:00,,25%"}},
        ReadCase{"quotedFields",
                 "subject,paper,duration\n\"数学, 応用\",\"\"\"A\"\"\",1:00\n",
                 {"\"数学, 応用\",\"\"\"A\"\"\",1:00,,"}},
        ReadCase{"ignoredUnnamedColumn",
                 "subject,,paper,duration\n数学,,第1部,1:00\n",
                 {"数学,第1部,1:00,,"}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST_P(PapersCsvRefusalTest, RefusesTheWholeFileNamingLineAndColumn) {
    const RefusalCase& c = GetParam();
    const TPapersReadResult read = ParsePapersCsv(c.bytes);
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(read.papers.empty()) << "nothing of a refused file is taken";
    EXPECT_EQ(read.refusal.line, c.line);
    EXPECT_EQ(read.refusal.column, c.column);
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
}

// In allowancesWithCommas the unquoted 25%,50% splits into two fields, giving 5 against a header
// of 4. Allowances within one field are separated by spaces. In twiceNamed, subject and 科目 name
// the same column, and the second one is reported.
INSTANTIATE_TEST_SUITE_P(
    PapersCsv, PapersCsvRefusalTest,
    testing::Values(
        RefusalCase{"empty", "", 0, "", "ファイルが空です"},
        RefusalCase{"headerOnly", "subject,paper,duration\n", 0, "", "試験が一つもありません"},
        RefusalCase{"unknownColumn", "subject,paper,duration,room\n", 1, "room", "列名は"},
        RefusalCase{"twiceNamed", "subject,科目,paper,duration\n", 1, "科目", "同じ列が二つ"},
        RefusalCase{"noDuration", "subject,paper\n数学,第1部\n", 1, "",
                    "「duration」(時間) の列が要ります"},
        RefusalCase{"noPaper", "subject,duration\n数学,1:00\n", 1, "", "「paper」(試験)"},
        RefusalCase{"badDuration", "subject,paper,時間\n数学,第1部,1:00\n英語,第2部,90\n", 3,
                    "時間", "H:MM"},
        RefusalCase{"durationWithSeconds", "subject,paper,duration\n数学,第1部,1:00:30\n", 2,
                    "duration", "H:MM"},
        RefusalCase{"zeroDuration", "subject,paper,duration\n数学,第1部,0:00\n", 2, "duration",
                    "H:MM"},
        RefusalCase{"badStart", "subject,paper,duration,開始\n数学,第1部,1:00,linked\n", 2, "開始",
                    "later"},
        RefusalCase{"allowancesWithCommas",
                    "subject,paper,duration,延長\n数学,第1部,1:00,25%,50%\n", 2, "",
                    "見出しは 4 列、この行は 5 列"},
        RefusalCase{"allowanceOutOfRange", "subject,paper,duration,延長\n数学,第1部,1:00,400%\n", 2,
                    "延長", "25%"},
        RefusalCase{"allowanceTwice", "subject,paper,duration,延長\n数学,第1部,1:00,+5 +5\n", 2,
                    "延長", "同じもの"},
        RefusalCase{"emptySubject", "subject,paper,duration\n  ,第1部,1:00\n", 2, "subject",
                    "科目は空"},
        RefusalCase{"valueInUnnamedColumn", "subject,,paper,duration\n数学,x,第1部,1:00\n", 2, "",
                    "見出しのない列"},
        RefusalCase{"unclosedQuote", "subject,paper,duration\n数学,\"第1部,1:00\n", 2, "paper", ""},
        RefusalCase{"thirteenPapers",
                    "subject,paper,duration\n" +
                        [] {
                            std::string rows;
                            for (int i = 0; i < 13; ++i) {
                                rows += "数学,第" + std::to_string(i + 1) + "部,1:00\n";
                            }
                            return rows;
                        }(),
                    14, "", "12 まで"},
        RefusalCase{"undecodable", "subject,paper,duration\n数\x83,第1部,1:00\n", 0, "",
                    "文字コード"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(PapersCsv, ReadsAFileAndNamesThePathItCannotRead) {
    TempDir dir;
    WriteText(dir.File("papers.csv"), "subject,paper,duration\n数学,第1部,1:00\n");
    EXPECT_TRUE(ReadPapersFile(dir.File("papers.csv")).ok);
    // No such file was written, so the read must fail through the result, with the full path in
    // its error.
    const TPapersReadResult missing = ReadPapersFile(dir.File("none.csv"));
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find(dir.File("none.csv")), std::string::npos) << missing.error;
}

TEST(PapersCsv, APaperLineReadsBackAsItsPaper) {
    const TPapersReadResult read = ParsePapersCsv(
        "subject,paper,duration,start,allowances\n\"数学, 応用\",\"第1部; A\",1:30,"
        "10:15,25% +15\n");
    // Stops here on a refusal, since papers would then be empty and papers[0] below out of range.
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(ParsePaperLine(PaperLine(read.papers[0])), read.papers[0]);
    // A semicolon separates fields in this file but not in a paper line. The subject therefore
    // keeps its semicolon as ordinary text, and ParsePaperLine must not split there.
    const TPapersReadResult semicolon =
        ParsePapersCsv("subject;paper;duration\n\"数学; 応用\";第1部;1:00\n");
    ASSERT_TRUE(semicolon.ok) << semicolon.error;
    EXPECT_EQ(ParsePaperLine(PaperLine(semicolon.papers[0])), semicolon.papers[0]);
    // A paper line needs all five fields, even when start and allowances are empty. Three fields
    // are refused here and six on the next line, although a CSV file may leave those two columns
    // out.
    EXPECT_FALSE(ParsePaperLine("数学,第1部,1:00"));
    EXPECT_FALSE(ParsePaperLine("数学,第1部,1:00,,,extra"));
}
