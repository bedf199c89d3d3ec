/*
 * Pins the text form of a journal entry from both directions. JournalLine must give exact bytes
 * and ReadJournalLine must turn them back into an equal entry, while a table of malformed lines
 * must give none. The remaining tests feed whole texts through ReadJournalText and TJournalReader,
 * where a bad, oversized or unfinished line is dropped and its neighbours are kept.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/JournalLine.h"
#include "core/JournalReader.h"

namespace {

// The date is fixed and the milliseconds are zero, since a line holds whole seconds and a fraction
// would be lost on the way back.
TDateTime At(int hour, int minute, int second) {
    return EncodeDateTime({2027, 1, 1, static_cast<std::uint16_t>(hour),
                           static_cast<std::uint16_t>(minute), static_cast<std::uint16_t>(second),
                           0});
}

struct LineCase {
    const char* name;
    TJournalEntry entry;
    // Includes the closing newline that JournalLine writes.
    std::string line;
};

class JournalLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(JournalLineTest, WritesTheLineAndReadsItBack) {
    const LineCase& c = GetParam();
    EXPECT_EQ(JournalLine(c.entry), c.line);
    // ReadJournalLine takes a line without its newline, so the last character is cut off before
    // reading.
    const std::optional<TJournalEntry> read =
        ReadJournalLine(std::string_view(c.line).substr(0, c.line.size() - 1));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, c.entry);
}

// Fields are written in key order, so start, end, limit comes out as end, limit, start. An empty
// source still leaves its tab, which keeps the count of parts. Tab, newline, carriage return,
// backslash and equals sign become a backslash and one character, in sources and keys as well as
// in values; other control bytes become hex, as 0x07 becomes \x07 and 0x7f becomes \x7f.
INSTANTIATE_TEST_SUITE_P(
    Entries, JournalLineTest,
    testing::Values(
        LineCase{
            "Period",
            {At(9, 0, 0),
             "yes",
             "period",
             "dialog",
             {{"start", "2027-01-01T09:00:00"}, {"end", "2027-01-01T10:30:00"}, {"limit", "1:30"}}},
            "2027-01-01T09:00:00\tyes\tperiod\tdialog\tend=2027-01-01T10:30:00\tlimit=1:30"
            "\tstart=2027-01-01T09:00:00\n"},
        LineCase{"NoFieldsNoSource",
                 {At(23, 59, 59), "unknown", "stop", "", {}},
                 "2027-01-01T23:59:59\tunknown\tstop\t\n"},
        LineCase{"HttpPeer",
                 {At(10, 12, 40), "no", "request", "http 192.0.2.7", {{"args", "--limit 0:45"}}},
                 "2027-01-01T10:12:40\tno\trequest\thttp 192.0.2.7\targs=--limit 0:45\n"},
        LineCase{"Japanese",
                 {At(9, 12, 0), "yes", "note", "bus", {{"text", "受験者が9時12分に入室"}}},
                 "2027-01-01T09:12:00\tyes\tnote\tbus\ttext=受験者が9時12分に入室\n"},
        LineCase{"Escapes",
                 {At(8, 0, 1),
                  "yes",
                  "note",
                  "a\tb",
                  {{"k=ey", "tab\there\nnew\\line\r="}, {"bell", std::string("\x07\x7f", 2)}}},
                 "2027-01-01T08:00:01\tyes\tnote\ta\\tb\tbell=\\x07\\x7f"
                 "\tk\\=ey=tab\\there\\nnew\\\\line\\r\\=\n"},
        LineCase{"EmptyValue",
                 {At(12, 0, 0), "yes", "period", "launch", {{"end", ""}}},
                 "2027-01-01T12:00:00\tyes\tperiod\tlaunch\tend=\n"}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

struct BadLineCase {
    const char* name;
    // Given without a newline, in the form ReadJournalLine expects.
    std::string line;
};

class JournalBadLineTest : public testing::TestWithParam<BadLineCase> {};

TEST_P(JournalBadLineTest, MakesNoEntry) {
    EXPECT_FALSE(ReadJournalLine(GetParam().line));
}

// Most of these differ from a good line in one place, which shows the rule being tested. The date
// must exist and the hour stay below 24, a key must be present and occur once, and an escaped
// equals sign does not end a key. A hex escape needs two digits that name a control byte.
INSTANTIATE_TEST_SUITE_P(
    Lines, JournalBadLineTest,
    testing::Values(BadLineCase{"Empty", ""},
                    BadLineCase{"TooFewParts", "2027-01-01T09:00:00\tyes\tstop"},
                    BadLineCase{"MomentWithoutSeconds", "2027-01-01T09:00\tyes\tstop\t"},
                    BadLineCase{"NoSuchDay", "2027-02-30T09:00:00\tyes\tstop\t"},
                    BadLineCase{"HourPastDay", "2027-01-01T24:00:00\tyes\tstop\t"},
                    BadLineCase{"LettersInMoment", "2027-01-0xT09:00:00\tyes\tstop\t"},
                    BadLineCase{"UnknownTrust", "2027-01-01T09:00:00\tmaybe\tstop\t"},
                    BadLineCase{"KindInCapitals", "2027-01-01T09:00:00\tyes\tSTOP\t"},
                    BadLineCase{"EmptyKind", "2027-01-01T09:00:00\tyes\t\t"},
                    BadLineCase{"FieldWithoutEquals", "2027-01-01T09:00:00\tyes\tnote\t\ttext"},
                    BadLineCase{"FieldWithEscapedEqualsOnly",
                                "2027-01-01T09:00:00\tyes\tnote\t\ttext\\=x"},
                    BadLineCase{"EmptyKey", "2027-01-01T09:00:00\tyes\tnote\t\t=x"},
                    BadLineCase{"KeyTwice", "2027-01-01T09:00:00\tyes\tnote\t\ttext=a\ttext=b"},
                    BadLineCase{"UnknownEscape", "2027-01-01T09:00:00\tyes\tnote\t\ttext=\\q"},
                    BadLineCase{"EscapeCutShort", "2027-01-01T09:00:00\tyes\tnote\t\ttext=\\"},
                    BadLineCase{"HexCutShort", "2027-01-01T09:00:00\tyes\tnote\t\ttext=\\x4"},
                    BadLineCase{"HexNotHex", "2027-01-01T09:00:00\tyes\tnote\t\ttext=\\xzz"},
                    // A byte so written would make the text other than UTF-8.
                    BadLineCase{"HexNotAControl", "2027-01-01T09:00:00\tyes\tnote\t\ttext=\\x89"},
                    BadLineCase{"NotUtf8", "2027-01-01T09:00:00\tyes\tnote\t\ttext=\xff\xfe"},
                    BadLineCase{"Binary", std::string("\x00\x01\x02\tyes\tnote\t", 12)}),
    [](const testing::TestParamInfo<BadLineCase>& info) { return std::string(info.param.name); });

TEST(JournalReaderTest, SkipsWhatMakesNoSenseAndKeepsTheRest) {
    const TJournalEntry first{At(9, 0, 0), "yes", "stop", "bus", {}};
    const TJournalEntry second{At(9, 5, 0), "yes", "resume", "bus", {{"seconds", "300"}}};
    // The length is given because the text begins with a zero byte, at which a plain C string
    // would end.
    const std::string junk = std::string("\x00\xff\xfe junk\x01", 9) + "\n";
    // JournalLine already ends its line, so the closing \r\n adds one more line that holds just a
    // carriage return. The run of x goes ten bytes past the limit.
    const std::string text = junk + JournalLine(first) + "not a line\n\n" +
                             std::string(kMaxJournalLineBytes + 10, 'x') + "\n" +
                             JournalLine(second) + "\r\n";
    EXPECT_EQ(ReadJournalText(text), (std::vector<TJournalEntry>{first, second}));
}

TEST(JournalReaderTest, SkipsAHugeLineThatLooksRightFedInPieces) {
    // A well-formed entry whose length alone must rule it out.
    const TJournalEntry huge{At(9, 0, 0), "yes", "note", "", {{"text", std::string(100'000, 'a')}}};
    const TJournalEntry after{At(9, 0, 1), "yes", "stop", "", {}};
    const std::string text = JournalLine(huge) + JournalLine(after);
    TJournalReader reader;
    // The limit has to hold across calls of Feed. The huge line takes 100,036 bytes and the next
    // one 30, so the last piece, of 66 bytes, carries the end of the dropped line and the whole of
    // the good one. The reader must find its place again in the middle of a piece.
    for (std::size_t at = 0; at < text.size(); at += 1000) {
        reader.Feed(std::string_view(text).substr(at, 1000));
    }
    EXPECT_EQ(reader.Entries(), (std::vector<TJournalEntry>{after}));
}

// A kill while a line is written leaves any prefix of it: every earlier entry survives, and the
// torn line never reads as an entry, not even one cut where it would still make sense.
TEST(JournalReaderTest, ATornLastLineCutAtEveryByteLosesOnlyItself) {
    const std::vector<TJournalEntry> before{
        {At(9, 0, 0), "yes", "period", "launch", {{"start", "2027-01-01T09:00:00"}, {"end", ""}}},
        {At(9, 1, 0), "no", "note", "bus", {{"text", "避難 10:12:40〜10:31:05"}}},
    };
    // The tab, equals sign, backslash and Japanese letters make some cuts fall inside an escape or
    // inside a multi-byte character.
    const TJournalEntry last{At(9, 2, 0),
                             "unknown",
                             "request",
                             "http 192.0.2.7",
                             {{"args", "--note\tあ=い\\"}, {"x", "1"}}};
    std::string whole;
    for (const TJournalEntry& entry : before) {
        whole += JournalLine(entry);
    }
    const std::string lastLine = JournalLine(last);
    // The cut stops one short of the full length, so the newline is missing each time. The longest
    // cut has the complete text of the entry and still must not count: the newline is what marks a
    // line as finished.
    for (std::size_t cut = 0; cut < lastLine.size(); ++cut) {
        EXPECT_EQ(ReadJournalText(whole + lastLine.substr(0, cut)), before) << "cut at " << cut;
    }
    std::vector<TJournalEntry> all = before;
    all.push_back(last);
    // With its newline in place the same line does read, so the losses above come from the cuts.
    EXPECT_EQ(ReadJournalText(whole + lastLine), all);
}

}  // namespace
