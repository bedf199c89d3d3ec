/*
 * Tests both directions of the CSV code: bytes decoded to UTF-8 text, text split into records, and
 * fields written as a line. The writing tests feed each line back through the reader, so the two
 * must agree on when quotes are needed.
 */
#include "core/CsvGrammar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TFields = std::vector<std::vector<std::string>>;

struct ReadCase {
    const char* name;
    std::string text;
    TFields fields;
    // Counted from 1 in lines of the text, so a quoted line break makes the next record's number
    // jump.
    std::vector<int> lines;  // where each record starts
    // Empty when the whole text reads. Otherwise it is the line of the fault, with faultField
    // counting fields from 0.
    std::optional<int> faultLine;
    std::size_t faultField = 0;
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

class CsvReadTest : public testing::TestWithParam<ReadCase> {};

// Any file kind's columns: nothing here knows a programme's.
TEST_P(CsvReadTest, ReadsRecordsAsASpreadsheetWritesThem) {
    const ReadCase& c = GetParam();
    const TCsvRecords read = ReadCsvRecords(c.text);
    TFields fields;
    std::vector<int> lines;
    for (const TCsvRecord& record : read.records) {
        fields.push_back(record.fields);
        lines.push_back(record.line);
    }
    EXPECT_EQ(fields, c.fields);
    EXPECT_EQ(lines, c.lines);
    // An assertion that ends the test, because the lines below dereference both optionals.
    ASSERT_EQ(read.fault.has_value(), c.faultLine.has_value());
    if (read.fault) {
        EXPECT_EQ(read.fault->line, *c.faultLine);
        EXPECT_EQ(read.fault->field, c.faultField);
        EXPECT_FALSE(read.fault->reason.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvReadTest,
    testing::Values(
        ReadCase{"Commas",
                 "centre,seat\nA,12\n",
                 {{"centre", "seat"}, {"A", "12"}},
                 {1, 2},
                 std::nullopt},
        ReadCase{"Semicolons",
                 "centre;seat\nA,B;12\n",
                 {{"centre", "seat"}, {"A,B", "12"}},
                 {1, 2},
                 std::nullopt},
        ReadCase{"BlanksAndCrLfAroundPlainFields",
                 " centre ,\tseat\r\n A , 12 \r\n",
                 {{"centre", "seat"}, {"A", "12"}},
                 {1, 2},
                 std::nullopt},
        ReadCase{"QuotedWithSeparatorQuoteAndLineBreak",
                 "a,b\n\"x,y\",\"say \"\"hi\"\"\nthen\"\nnext,1\n",
                 {{"a", "b"}, {"x,y", "say \"hi\"\nthen"}, {"next", "1"}},
                 {1, 2, 4},
                 std::nullopt},
        ReadCase{"EmptyRowsSkipped", "\n a \n , \n\nb\n", {{"a"}, {"b"}}, {2, 5}, std::nullopt},
        ReadCase{"UnclosedQuote", "a,b\n1,\"open\n", {{"a", "b"}}, {1}, 2, 1},
        ReadCase{"TextAfterClosingQuote", "a,b\n\"x\"y,2\n", {{"a", "b"}}, {1}, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::optional<std::string> text;
};

class CsvDecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(CsvDecodeTest, TakesUtf8WithOrWithoutItsMarkElseShiftJis) {
    EXPECT_EQ(DecodeCsvBytes(GetParam().bytes), GetParam().text);
}

// The mark settles the encoding: the two bytes that read as Shift-JIS without it give no text at
// all behind it.
INSTANTIATE_TEST_SUITE_P(Cases, CsvDecodeTest,
                         testing::Values(DecodeCase{"Utf8", "席,1\n", "席,1\n"},
                                         DecodeCase{"Utf8WithMark", "\xEF\xBB\xBF席,1\n", "席,1\n"},
                                         DecodeCase{"ShiftJis", "\x90\xC8,1\n", "席,1\n"},
                                         DecodeCase{"MarkedButNotUtf8", "\xEF\xBB\xBF\x90\xC8\n",
                                                    std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LineCase {
    const char* name;
    std::vector<std::string> fields;
    std::string line;
};

class CsvLineTest : public testing::TestWithParam<LineCase> {};

// What is written reads back as the same fields.
TEST_P(CsvLineTest, QuotesOnlyWhereReadingPlainWouldChangeIt) {
    const LineCase& c = GetParam();
    EXPECT_EQ(CsvLine(c.fields), c.line);
    // A header goes in front, so the line under test is the second record.
    const TCsvRecords read = ReadCsvRecords("h\n" + c.line);
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.records[1].fields, c.fields);
}

// An inner blank needs no quotes, but an outer one does, since the reader trims plain fields. An
// empty field stays bare because it reads back empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvLineTest,
    testing::Values(LineCase{"Plain", {"a", "b c"}, "a,b c\n"},
                    LineCase{"Separator", {"a,b", "c"}, "\"a,b\",c\n"},
                    LineCase{"Quote", {"say \"hi\"", "x"}, "\"say \"\"hi\"\"\",x\n"},
                    LineCase{"LineBreak", {"a\nb", "x"}, "\"a\nb\",x\n"},
                    LineCase{"OuterBlank", {" a", "x"}, "\" a\",x\n"},
                    LineCase{"EmptyField", {"", "x"}, ",x\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
