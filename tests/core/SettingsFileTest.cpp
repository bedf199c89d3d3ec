/*
 * Checks how the settings file is read, repaired and written, section by section: the clock's
 * entries, audience and sound, the programme's and exam's records, web access and the MQTT broker.
 * Most tests write a file into a temporary directory, load or save through the functions under
 * test, and compare the records or the exact text. The sections share one file, so much of the
 * work is showing that saving one keeps the others and lines the program does not know. Loading
 * turns unusable text into defaults, while ValidateSettings is a separate step for the clock's
 * ranges. A save either takes effect or reports an error and leaves the old file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "core/SettingsFile.h"
#include "tests/core/FakeTimeSource.h"
#include "tests/core/TempDir.h"

namespace {

// Loads without calling ValidateSettings, so a value that parses but is out of range comes back as
// written in the file.
TClockSettings Loaded(const std::string& text) {
    TempDir dir;
    WriteText(dir.File("Pavrelo.ini"), text);
    TClockSettings settings;
    settings.limith = 99;  // loading must not depend on what the record held
    LoadSettings(settings, dir.File("Pavrelo.ini"));
    return settings;
}

TClockSettings Validated(int limith, int limitm, int warnyllw, int warnred) {
    TClockSettings settings;
    settings.limith = limith;
    settings.limitm = limitm;
    settings.warnyllw = warnyllw;
    settings.warnred = warnred;
    ValidateSettings(settings);
    return settings;
}

// Serves both as input and as the exact text a save must produce, so the order of entries, the two
// blank lines between the sections and the 0 and 1 for switches all matter. Left and Top occur in
// both sections and mean different fields in each.
const char* const kFullFile =
    "[Form]\n"
    "Left=-1200\n"
    "Top=35\n"
    "\n"
    "\n"
    "[Option]\n"
    "Left=400\n"
    "Top=300\n"
    "limith=2\n"
    "limitm=30\n"
    "warning=1\n"
    "warnyllw=15\n"
    "warnred=3\n"
    "stentime=0\n"
    "stendate=0\n"
    "curtime=0\n"
    "curdate=0\n"
    "psttime=0\n"
    "t12=1\n"
    "showpast=0\n";

}  // namespace

// The record starts with values that are not the defaults, so a load that left it alone for want
// of a file would fail. Comparing with a new record shows that the file's defaults and the
// record's agree; the checks after it pin the numbers themselves, which that comparison could not
// notice changing.
TEST(SettingsFile, NoFileGivesTheDefaults) {
    TempDir dir;
    TClockSettings settings;
    settings.limith = 7;
    settings.MainLeft = 50;
    LoadSettings(settings, dir.File("Pavrelo.ini"));
    ValidateSettings(settings);
    EXPECT_EQ(settings, TClockSettings{});
    EXPECT_EQ(settings.limith, 1);
    EXPECT_EQ(settings.warnyllw, 10);
    EXPECT_EQ(settings.warnred, 5);
    EXPECT_FALSE(settings.warning);
    EXPECT_TRUE(settings.ShowElapsed);
    EXPECT_FALSE(settings.TwelveHour);
    EXPECT_EQ(settings.MainLeft, 0);
    EXPECT_EQ(settings.MainTop, 0);
}

TEST(SettingsFile, ReadsEveryEntryFromItsOwnSection) {
    const TClockSettings s = Loaded(kFullFile);
    EXPECT_EQ(s.MainLeft, -1200);
    EXPECT_EQ(s.MainTop, 35);
    EXPECT_EQ(s.SettingLeft, 400);
    EXPECT_EQ(s.SettingTop, 300);
    EXPECT_EQ(s.limith, 2);
    EXPECT_EQ(s.limitm, 30);
    EXPECT_TRUE(s.warning);
    EXPECT_EQ(s.warnyllw, 15);
    EXPECT_EQ(s.warnred, 3);
    // Joined with or, so a single switch that stayed on fails the check.
    EXPECT_FALSE(s.stentime || s.stendate || s.curtime || s.curdate || s.psttime);
    EXPECT_TRUE(s.TwelveHour);
    EXPECT_FALSE(s.ShowElapsed);
}

// The names are matched in either case, but the section still decides the field: left under [form]
// sets MainLeft, and SettingLeft keeps its 0.
TEST(SettingsFile, SectionAndKeyNamesIgnoreCase) {
    const TClockSettings s = Loaded("[OPTION]\nLIMITH=3\nT12=1\n[form]\nleft=9\n");
    EXPECT_EQ(s.limith, 3);
    EXPECT_TRUE(s.TwelveHour);
    EXPECT_EQ(s.MainLeft, 9);
    EXPECT_EQ(s.SettingLeft, 0);
}

struct ValueCase {
    const char* line;
    int limith;
    bool twelveHour;
};

class UnusableValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(UnusableValueTest, TakesTheDefault) {
    const TClockSettings s = Loaded(std::string("[Option]\n") + GetParam().line + "\n");
    EXPECT_EQ(s.limith, GetParam().limith);
    EXPECT_EQ(s.TwelveHour, GetParam().twelveHour);
}

// A number has to be a whole decimal integer that fits an int, with at most a minus sign: 1.5,
// 12abc, 0x10, +3 and 99999999999 all fall back to 1. The lowest int fits and is passed on, since
// ranges are checked later by ValidateSettings. Spaces around the name and the value are dropped.
// For t12, the numbers 2 and -1 count as on, while words such as yes and true are unusable and
// give the default, off.
INSTANTIATE_TEST_SUITE_P(
    Values, UnusableValueTest,
    testing::Values(ValueCase{"limith=1.5", 1, false}, ValueCase{"limith=12abc", 1, false},
                    ValueCase{"limith=", 1, false}, ValueCase{"limith=0x10", 1, false},
                    ValueCase{"limith=99999999999", 1, false},
                    ValueCase{"limith=-2147483648", -2147483648LL, false},
                    ValueCase{"limith=+3", 1, false}, ValueCase{"limith = 4 ", 4, false},
                    ValueCase{"t12=2", 1, true}, ValueCase{"t12=-1", 1, true},
                    ValueCase{"t12=0", 1, false}, ValueCase{"t12=yes", 1, false},
                    ValueCase{"t12=true", 1, false}));

// Unusable text takes the entry's own default and not simply false: stentime defaults to on and
// warning to off, so the two come out different.
TEST(SettingsFile, BooleanDefaultsApplyToUnusableText) {
    const TClockSettings s = Loaded("[Option]\nstentime=yes\nwarning=on\n");
    EXPECT_TRUE(s.stentime);
    EXPECT_FALSE(s.warning);
}

TEST(SettingsFile, UnreadableFilesGiveTheDefaults) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("Pavrelo.ini"));
    TClockSettings s;
    LoadSettings(s, dir.File("Pavrelo.ini"));
    EXPECT_EQ(s, TClockSettings{});

    // The length is given because a string built from the literal alone would end at the zero
    // byte. The two text lines take 9 characters each, and three more bytes make 21. The limith=5
    // ahead of the zero byte must be ignored too, so the file is rejected as a whole.
    const TClockSettings binary = Loaded(std::string("[Option]\nlimith=5\n\0\xff\xfe", 21));
    EXPECT_EQ(binary.limith, 1);
}

// The first four numbers go into the record and the last four are what validation should leave
// there.
struct ValidationCase {
    int limith, limitm, warnyllw, warnred;
    int wantH, wantM, wantYellow, wantRed;
};

class ValidateTest : public testing::TestWithParam<ValidationCase> {};

TEST_P(ValidateTest, Repairs) {
    const ValidationCase& c = GetParam();
    const TClockSettings s = Validated(c.limith, c.limitm, c.warnyllw, c.warnred);
    EXPECT_EQ(s.limith, c.wantH);
    EXPECT_EQ(s.limitm, c.wantM);
    EXPECT_EQ(s.warnyllw, c.wantYellow);
    EXPECT_EQ(s.warnred, c.wantRed);
}

// Hours run from 0 to 72, minutes from 0 to 59 and leads from 1 to 60. A bad value is replaced by
// its default on its own: 73:30 becomes 1:30, and 1:60 becomes 1:00. At 72 hours the minutes are
// cleared, so 72:30 becomes 72:00, but 71:59 stays. 0:00 is accepted. Red may be larger than
// yellow: 3 and 8 are left as they are.
INSTANTIATE_TEST_SUITE_P(Ranges, ValidateTest,
                         testing::Values(ValidationCase{72, 30, 10, 5, 72, 0, 10, 5},
                                         ValidationCase{73, 30, 10, 5, 1, 30, 10, 5},
                                         ValidationCase{-1, 0, 10, 5, 1, 0, 10, 5},
                                         ValidationCase{1, 60, 10, 5, 1, 0, 10, 5},
                                         ValidationCase{1, -5, 10, 5, 1, 0, 10, 5},
                                         ValidationCase{0, 0, 10, 5, 0, 0, 10, 5},
                                         ValidationCase{71, 59, 10, 5, 71, 59, 10, 5},
                                         ValidationCase{1, 0, 0, 0, 1, 0, 10, 5},
                                         ValidationCase{1, 0, 61, 61, 1, 0, 10, 5},
                                         ValidationCase{1, 0, 60, 1, 1, 0, 60, 1},
                                         ValidationCase{1, 0, 3, 8, 1, 0, 3, 8}));

// Negative positions are valid and have no range here, so validation must not pull them back to 0.
TEST(SettingsFile, ValidationLeavesPositionsAsRead) {
    TClockSettings s = Loaded("[Form]\nLeft=-300\nTop=-20\n[Option]\nLeft=-5\nTop=-6\n");
    ValidateSettings(s);
    EXPECT_EQ(s.MainLeft, -300);
    EXPECT_EQ(s.MainTop, -20);
    EXPECT_EQ(s.SettingLeft, -5);
    EXPECT_EQ(s.SettingTop, -6);
}

// Each field is set to what kFullFile holds, so the saved text can be compared byte for byte.
// Reading it back then shows that nothing is lost on the way in either.
TEST(SettingsFile, WritesTheSixteenEntriesInOrder) {
    TempDir dir;
    TClockSettings s;
    s.MainLeft = -1200;
    s.MainTop = 35;
    s.SettingLeft = 400;
    s.SettingTop = 300;
    s.limith = 2;
    s.limitm = 30;
    s.warning = true;
    s.warnyllw = 15;
    s.warnred = 3;
    s.stentime = s.stendate = s.curtime = s.curdate = s.psttime = false;
    s.TwelveHour = true;
    s.ShowElapsed = false;
    ASSERT_TRUE(SaveSettings(s, dir.File("Pavrelo.ini")).ok);
    EXPECT_EQ(ReadText(dir.File("Pavrelo.ini")), kFullFile);

    TClockSettings back;
    LoadSettings(back, dir.File("Pavrelo.ini"));
    EXPECT_EQ(back, s);
}

// Validation has to run between the load and the save, since loading alone would carry 73 back
// into the file. Only the bad values change: the hour becomes 1 and red becomes 5, while limitm
// keeps its 30.
TEST(SettingsFile, RepairedValuesAreWrittenBack) {
    TempDir dir;
    WriteText(dir.File("Pavrelo.ini"), "[Option]\nlimith=73\nlimitm=30\nwarnred=0\n");
    TClockSettings s;
    LoadSettings(s, dir.File("Pavrelo.ini"));
    ValidateSettings(s);
    ASSERT_TRUE(SaveSettings(s, dir.File("Pavrelo.ini")).ok);
    const std::string text = ReadText(dir.File("Pavrelo.ini"));
    EXPECT_NE(text.find("limith=1\nlimitm=30\n"), std::string::npos) << text;
    EXPECT_NE(text.find("warnred=5\n"), std::string::npos) << text;
}

// The record is not loaded from the file, so the limit of 4 comes from memory and must replace the
// 3 on its own line, below the comment that belongs to it. The missing [Form] section is added. A
// second save must give the same bytes, otherwise blank lines or entries would pile up with each
// save.
TEST(SettingsFile, SaveKeepsForeignLines) {
    TempDir dir;
    WriteText(dir.File("Pavrelo.ini"),
              "; written by hand\n[Extra]\ncolour=blue\n\n[Option]\n; my limit\nlimith=3\n"
              "note=keep me\n");
    TClockSettings s;
    s.limith = 4;
    ASSERT_TRUE(SaveSettings(s, dir.File("Pavrelo.ini")).ok);
    const std::string text = ReadText(dir.File("Pavrelo.ini"));
    EXPECT_NE(text.find("; written by hand"), std::string::npos) << text;
    EXPECT_NE(text.find("[Extra]\ncolour=blue"), std::string::npos) << text;
    EXPECT_NE(text.find("; my limit\nlimith=4"), std::string::npos) << text;
    EXPECT_NE(text.find("note=keep me"), std::string::npos) << text;
    EXPECT_EQ(text.find("limith=3"), std::string::npos) << text;
    ASSERT_TRUE(SaveSettings(s, dir.File("Pavrelo.ini")).ok);
    EXPECT_EQ(ReadText(dir.File("Pavrelo.ini")), text) << "saving again changes nothing";
    EXPECT_NE(text.find("[Form]\nLeft=0\nTop=0\n"), std::string::npos) << text;
}

// The added sections have their own load function, and neither load may disturb the other. A sound
// can be a name or a path, and the space inside the path has to survive.
TEST(SettingsFile, AddedSectionsAreReadBesideTheClocksEntries) {
    TempDir dir;
    WriteText(dir.File("Pavrelo.ini"),
              std::string(kFullFile) +
                  "[Audience]\nScreen=HDMI-1\nEndFlash=0\n"
                  "[Sound]\nYellow=bell\nRed=/home/me/red tone.oga\nEnd=alarm-clock-elapsed\n");
    TAudienceSettings audience;
    TSoundSettings sounds;
    LoadAddedSections(audience, sounds, dir.File("Pavrelo.ini"));
    EXPECT_EQ(audience, (TAudienceSettings{"HDMI-1", false}));
    EXPECT_EQ(sounds, (TSoundSettings{"bell", "/home/me/red tone.oga", "alarm-clock-elapsed"}));

    TClockSettings clock;
    LoadSettings(clock, dir.File("Pavrelo.ini"));
    EXPECT_EQ(clock, Loaded(kFullFile)) << "the added sections leave the clock's entries alone";
}

// Both records start with other values, so the load must reset what the file does not give.
// EndFlash=yes is not a usable switch and falls back to the default, and with no [Sound] section
// the three names become empty.
TEST(SettingsFile, AddedSectionsDefaultToAFlashingEndAndSilence) {
    TempDir dir;
    WriteText(dir.File("Pavrelo.ini"), std::string(kFullFile) + "[Audience]\nEndFlash=yes\n");
    TAudienceSettings audience{"old", false};
    TSoundSettings sounds{"a", "b", "c"};
    LoadAddedSections(audience, sounds, dir.File("Pavrelo.ini"));
    EXPECT_EQ(audience, TAudienceSettings{});
    EXPECT_EQ(sounds, TSoundSettings{});
}

// A default audience record adds no section to the file. Where one exists, the screen is added to
// it but EndFlash stays 0 although the record says true, so the save does not write that entry.
// Sounds are not passed to the save at all, and their section stays as it was.
TEST(SettingsFile, AudienceScreenIsWrittenAfterTheClocksEntriesOnceItHasOne) {
    TempDir dir;
    TClockSettings s;
    ASSERT_TRUE(SaveSettings(s, TAudienceSettings{}, dir.File("Pavrelo.ini")).ok);
    const std::string clockOnly = ReadText(dir.File("Pavrelo.ini"));
    EXPECT_EQ(clockOnly.find("Audience"), std::string::npos) << clockOnly;

    WriteText(dir.File("Pavrelo.ini"), "[Sound]\nEnd=bell\n[Audience]\nEndFlash=0\n");
    ASSERT_TRUE(SaveSettings(s, TAudienceSettings{"RIGHT", true}, dir.File("Pavrelo.ini")).ok);
    const std::string text = ReadText(dir.File("Pavrelo.ini"));
    EXPECT_NE(text.find("[Audience]\nEndFlash=0\nScreen=RIGHT\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[Sound]\nEnd=bell\n"), std::string::npos) << text;

    WriteText(dir.File("Pavrelo.ini"), "");
    ASSERT_TRUE(SaveSettings(s, TAudienceSettings{"RIGHT", true}, dir.File("Pavrelo.ini")).ok);
    const std::string fresh = ReadText(dir.File("Pavrelo.ini"));
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the text begins with the clock's entries.
    EXPECT_EQ(fresh.rfind(clockOnly, 0), 0U) << "the sixteen entries come first\n" << fresh;
    EXPECT_NE(fresh.find("[Audience]\nScreen=RIGHT\n"), std::string::npos) << fresh;
}

// One way of writing the theme, or of leaving it out, and the theme it must be read as.
struct ThemeCase {
    const char* name;
    const char* section;  // the [Audience] section's lines, or none at all
    TAudienceTheme theme;
};

class AudienceThemeTest : public ::testing::TestWithParam<ThemeCase> {};

TEST_P(AudienceThemeTest, ReadsAsWrittenAndSavesBack) {
    TempDir dir;
    WriteText(dir.File("Pavrelo.ini"), std::string(kFullFile) + GetParam().section);
    TAudienceSettings audience;
    // Starts with the opposite theme, so a load that did not touch the field cannot pass.
    audience.Theme =
        GetParam().theme == TAudienceTheme::Dark ? TAudienceTheme::Light : TAudienceTheme::Dark;
    TSoundSettings sounds;
    LoadAddedSections(audience, sounds, dir.File("Pavrelo.ini"));
    EXPECT_EQ(audience.Theme, GetParam().theme);

    // Saves into the same file that was just read, so an unknown or missing theme must still read
    // as the same one after the save has dealt with that entry.
    ASSERT_TRUE(SaveSettings(TClockSettings{}, audience, dir.File("Pavrelo.ini")).ok);
    TAudienceSettings again;
    LoadAddedSections(again, sounds, dir.File("Pavrelo.ini"));
    EXPECT_EQ(again.Theme, GetParam().theme) << ReadText(dir.File("Pavrelo.ini"));
}

// Unlike section and key names, the value is case-sensitive: light is recognised, but LIGHT falls
// back to dark just as sepia and an empty value do.
INSTANTIATE_TEST_SUITE_P(
    Themes, AudienceThemeTest,
    ::testing::Values(ThemeCase{"NoSection", "", TAudienceTheme::Dark},
                      ThemeCase{"NoKey", "[Audience]\nEndFlash=0\n", TAudienceTheme::Dark},
                      ThemeCase{"Dark", "[Audience]\nTheme=dark\n", TAudienceTheme::Dark},
                      ThemeCase{"Light", "[Audience]\nTheme=light\n", TAudienceTheme::Light},
                      ThemeCase{"Unknown", "[Audience]\nTheme=sepia\n", TAudienceTheme::Dark},
                      ThemeCase{"Empty", "[Audience]\nTheme=\n", TAudienceTheme::Dark},
                      ThemeCase{"Capitals", "[Audience]\nTheme=LIGHT\n", TAudienceTheme::Dark}),
    [](const ::testing::TestParamInfo<ThemeCase>& info) { return std::string(info.param.name); });

// The default theme is left out of a file that does not name one. Once light has been written,
// going back to dark must write dark over it; leaving the line alone because dark is the default
// would bring light back at the next load.
TEST(SettingsFile, ThemeIsWrittenOnlyOnceChosen) {
    TempDir dir;
    ASSERT_TRUE(SaveSettings(TClockSettings{}, TAudienceSettings{}, dir.File("Pavrelo.ini")).ok);
    EXPECT_EQ(ReadText(dir.File("Pavrelo.ini")).find("Theme"), std::string::npos);
    TAudienceSettings light;
    light.Theme = TAudienceTheme::Light;
    ASSERT_TRUE(SaveSettings(TClockSettings{}, light, dir.File("Pavrelo.ini")).ok);
    EXPECT_NE(ReadText(dir.File("Pavrelo.ini")).find("[Audience]\nTheme=light\n"),
              std::string::npos);
    ASSERT_TRUE(SaveSettings(TClockSettings{}, TAudienceSettings{}, dir.File("Pavrelo.ini")).ok);
    EXPECT_NE(ReadText(dir.File("Pavrelo.ini")).find("[Audience]\nTheme=dark\n"), std::string::npos)
        << "a theme once named is kept named";
}

TEST(SettingsFile, FailedSaveReportsAndLeavesTheOldFile) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only directories";
    }
    TempDir dir;
    const std::string path = dir.File("Pavrelo.ini");
    const std::string old = "[Option]\nlimith=3\n; comment\n";
    WriteText(path, old);
    // Takes away the right to write in the directory but not in the file itself. The save puts a
    // new file in place of the old one, so it needs the directory and must fail here before the
    // old text is touched.
    std::filesystem::permissions(
        dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    TClockSettings s;
    s.limith = 9;
    const TSaveResult result = SaveSettings(s, path);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(ReadText(path), old);
}

// The path is a directory with something in it, so a file cannot be moved over it. The save has to
// fail, keep the content and clean up after itself; the one entry counted at the end is the
// directory itself.
TEST(SettingsFile, SaveOverADirectoryFailsAndKeepsIt) {
    TempDir dir;
    const std::string path = dir.File("Pavrelo.ini");
    std::filesystem::create_directory(path);
    WriteText(path + "/inside", "keep");
    const TSaveResult result = SaveSettings(TClockSettings{}, path);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(ReadText(path + "/inside"), "keep");
    std::size_t leftovers = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        ++leftovers;
    }
    EXPECT_EQ(leftovers, 1u) << "the temporary file must be removed";
}

// A save does not create missing parent directories but reports failure.
TEST(SettingsFile, SaveIntoAMissingDirectoryFails) {
    TempDir dir;
    EXPECT_FALSE(SaveSettings(TClockSettings{}, dir.File("missing/Pavrelo.ini")).ok);
}

// make creates the damaged file, or the directory, at the path it is given.
struct DamagedFileCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};

class DamagedFileTest : public testing::TestWithParam<DamagedFileCase> {};

// A damaged settings file reads as the defaults at once, and a save either replaces it whole or
// leaves it exactly as it was.
TEST_P(DamagedFileTest, ReadsDefaultsAndIsReplacedWholeOrNotAtAll) {
    TempDir dir;
    const std::string path = dir.File("Pavrelo.ini");
    GetParam().make(path);
    // A directory cannot be compared by its text, so a marker is used for it both before and after
    // the save.
    const auto before = std::filesystem::is_directory(path) ? std::string("<dir>") : ReadText(path);

    // The steady clock is not affected by changes of the system time. The limit matters most for
    // the ten-megabyte file, which must not be worked through at length before the defaults are
    // returned.
    const auto started = std::chrono::steady_clock::now();
    TClockSettings settings;
    LoadSettings(settings, path);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(settings, TClockSettings{});

    settings.limith = 5;
    const TSaveResult saved = SaveSettings(settings, path);
    // Either outcome of the save is accepted, but not a mixture: after success the new limit must
    // read back, and after failure the path must hold exactly what it held before.
    if (saved.ok) {
        TClockSettings back;
        LoadSettings(back, path);
        EXPECT_EQ(back.limith, 5);
    } else {
        const auto after =
            std::filesystem::is_directory(path) ? std::string("<dir>") : ReadText(path);
        EXPECT_EQ(after, before);
    }
}

// Two of the rows begin with a readable limith=9, yet the defaults are expected, so a damaged file
// must not be used up to the point where it goes wrong. The large file is plain text, and its one
// long line begins as a comment, so size alone has to rule it out.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    testing::Values(DamagedFileCase{"Directory",
                                    [](const std::string& path) {
                                        std::filesystem::create_directory(path);
                                    }},
                    DamagedFileCase{"Binary",
                                    [](const std::string& path) {
                                        std::string bytes(4096, '\0');
                                        for (std::size_t i = 0; i < bytes.size(); ++i) {
                                            // 7919 is odd, so the remainders run through all 256
                                            // byte values before they repeat. The first is 0, and
                                            // the next is 7919 - 30 * 256 = 239.
                                            bytes[i] = static_cast<char>(i * 7919 % 256);
                                        }
                                        WriteText(path, "[Option]\nlimith=9\n" + bytes);
                                    }},
                    DamagedFileCase{"TenMegabytes",
                                    [](const std::string& path) {
                                        std::string text = "[Option]\nlimith=9\n";
                                        text += std::string(std::size_t{10} * 1024 * 1024, ';');
                                        WriteText(path, text);
                                    }}),
    [](const auto& info) { return info.param.name; });

namespace {

// The item counts from zero here and from one in the file, so 1 is written as Item=2. It began at
// 9:11 against a planned 9:01, ten minutes late.
const TProgrammeRecord kRunningRecord{"/home/me/日程 2024.csv", 1, At(2024, 5, 10, 9, 11, 0),
                                      At(2024, 5, 10, 9, 1, 0), TWarningDefaults{true, 12, 3}};

// The exact text and order expected when kRunningRecord is saved to a path without a file.
const char* const kRunningSection =
    "[Programme]\n"
    "File=/home/me/日程 2024.csv\n"
    "Item=2\n"
    "Started=2024-05-10T09:11:00\n"
    "PlannedStart=2024-05-10T09:01:00\n"
    "Warning=1\n"
    "WarnYellow=12\n"
    "WarnRed=3\n";

TProgrammeRecord LoadedRecord(const std::string& text) {
    TempDir dir;
    WriteText(dir.File("Pavrelo.ini"), text);
    return LoadProgrammeRecord(dir.File("Pavrelo.ini"));
}

}  // namespace

// Covers both shapes of the record. With an item running, both times are written; while none has
// started, -1 becomes Item=0 and the times are left out, then read back as 0. Saving the waiting
// record over the running one also shows that old times are removed and not left behind.
TEST(ProgrammeSection, WrittenAndReadBack) {
    TempDir dir;
    const std::string path = dir.File("Pavrelo.ini");
    ASSERT_TRUE(SaveProgrammeRecord(kRunningRecord, path).ok);
    EXPECT_EQ(ReadText(path), kRunningSection);
    EXPECT_EQ(LoadProgrammeRecord(path), kRunningRecord);

    TProgrammeRecord waiting = kRunningRecord;
    waiting.item = -1;
    waiting.started = waiting.plannedStart = 0;
    ASSERT_TRUE(SaveProgrammeRecord(waiting, path).ok);
    const std::string text = ReadText(path);
    EXPECT_NE(text.find("Item=0\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Started"), std::string::npos) << "no times before an item starts\n"
                                                       << text;
    EXPECT_EQ(LoadProgrammeRecord(path), waiting);
}

// First the clock's save has to carry the programme's section over unchanged. Then a record
// without a file name means that no programme is loaded, so its save removes the section and keeps
// the comment, the sound section and the clock's entries. For a path with no file that save
// succeeds without creating one.
TEST(ProgrammeSection, KeptBySettingsAndRemovedWithoutAFile) {
    TempDir dir;
    const std::string path = dir.File("Pavrelo.ini");
    WriteText(path, std::string("; mine\n[Sound]\nEnd=bell\n\n") + kRunningSection);
    TClockSettings settings;
    settings.limith = 3;
    ASSERT_TRUE(SaveSettings(settings, path).ok);
    EXPECT_NE(ReadText(path).find(kRunningSection), std::string::npos) << ReadText(path);
    EXPECT_EQ(LoadProgrammeRecord(path), kRunningRecord);

    ASSERT_TRUE(SaveProgrammeRecord(TProgrammeRecord{}, path).ok);
    const std::string text = ReadText(path);
    EXPECT_EQ(text.find("Programme"), std::string::npos) << text;
    EXPECT_NE(text.find("; mine\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[Sound]\nEnd=bell\n"), std::string::npos) << text;
    TClockSettings back;
    LoadSettings(back, path);
    EXPECT_EQ(back, settings);
    EXPECT_EQ(LoadProgrammeRecord(path), TProgrammeRecord{});

    const std::string missing = dir.File("none.ini");
    ASSERT_TRUE(SaveProgrammeRecord(TProgrammeRecord{}, missing).ok);
    EXPECT_FALSE(std::filesystem::exists(missing)) << "nothing to remove, nothing written";
}

// Known entries are replaced where they stand, and those the section lacks go after the existing
// lines. Note=mine therefore stays directly below Item, and the start times come later. The
// clock's text ahead of the section must remain the same to the byte.
TEST(ProgrammeSection, SaveReplacesOnlyItsOwnSection) {
    TempDir dir;
    const std::string path = dir.File("Pavrelo.ini");
    WriteText(path, std::string(kFullFile) + "[Programme]\nFile=/old.csv\nItem=5\nNote=mine\n");
    ASSERT_TRUE(SaveProgrammeRecord(kRunningRecord, path).ok);
    const std::string text = ReadText(path);
    EXPECT_EQ(text.rfind(kFullFile, 0), 0U) << text;
    EXPECT_NE(text.find("File=/home/me/日程 2024.csv\nItem=2\nNote=mine\n"), std::string::npos)
        << text;
    EXPECT_EQ(LoadProgrammeRecord(path), kRunningRecord);
}

// A file that is there but cannot be read as settings is left as it is: writing one section
// into it would drop everything else.
TEST(SectionSaves, LeaveAnUnreadableFileAlone) {
    // One file holds a zero byte, added through a counted string because a literal would end
    // there. The other is over two mebibytes long, as 2 << 20 is 2097152. Both begin with a valid
    // kFullFile, so a save that read what it could would lose the rest.
    const std::string unreadable[] = {std::string(kFullFile) + std::string(1, '\0') + "x",
                                      std::string(kFullFile) + std::string(2 << 20, '#')};
    for (const std::string& text : unreadable) {
        TempDir dir;
        const std::string path = dir.File("Pavrelo.ini");
        WriteText(path, text);
        EXPECT_FALSE(SaveProgrammeRecord(kRunningRecord, path).ok);
        TExamRecord exam;
        // The record needs some content, since saving an empty one asks for the section to be
        // removed instead of written.
        exam.centre = "1";
        EXPECT_FALSE(SaveExamRecord(exam, path).ok);
        EXPECT_FALSE(SaveWebRecord({"127.0.0.1:8730", "", ""}, path).ok);
        EXPECT_EQ(ReadText(path), text);
    }
}

struct FileNameCase {
    const char* name;
    const char* file;
};

class UnkeepableFileNameTest : public testing::TestWithParam<FileNameCase> {};

// A value that would not read back the same is refused before anything is written. A line break
// would let the name add a section and entries of its own, and spaces or tabs at the ends would be
// lost because reading trims them. The caller gets a reason as well as the failure.
TEST_P(UnkeepableFileNameTest, IsRefusedAndTheFileLeftAlone) {
    TempDir dir;
    const std::string path = dir.File("Pavrelo.ini");
    WriteText(path, kFullFile);
    TProgrammeRecord record = kRunningRecord;
    record.file = GetParam().file;
    const TSaveResult result = SaveProgrammeRecord(record, path);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(ReadText(path), kFullFile);
}

INSTANTIATE_TEST_SUITE_P(Names, UnkeepableFileNameTest,
                         testing::Values(FileNameCase{"LineBreak",
                                                      "/tmp/a.csv\n[Option]\nlimith=9"},
                                         FileNameCase{"CarriageReturn", "/tmp/a\r.csv"},
                                         FileNameCase{"LeadingSpace", " /tmp/a.csv"},
                                         FileNameCase{"TrailingTab", "/tmp/a.csv\t"}),
                         [](const auto& info) { return info.param.name; });

// The section is put after kFullFile, so each case is read from a file that also holds the clock's
// entries.
struct RecordTextCase {
    const char* name;
    std::string section;
    TProgrammeRecord want;
};

class ProgrammeSectionValueTest : public testing::TestWithParam<RecordTextCase> {};

TEST_P(ProgrammeSectionValueTest, ReadsAsRecorded) {
    EXPECT_EQ(LoadedRecord(kFullFile + GetParam().section), GetParam().want);
}

const char* const kTimes = "Started=2024-05-10T09:11:00\nPlannedStart=2024-05-10T09:01:00\n";

// Takes the item counted from zero, so Running(98) is what Item=99 in the file must give. The
// times match those in kTimes.
TProgrammeRecord Running(int item, TWarningDefaults defaults = {}) {
    return {"/p.csv", item, At(2024, 5, 10, 9, 11), At(2024, 5, 10, 9, 1), defaults};
}

// With an item started, both times must be full dates with a T and seconds; if either fails, the
// whole record is dropped, file name included. With Item=0, or an item that is negative or
// unreadable, none counts as started and the times are not needed. An item past the end is kept,
// because the length of the programme is not known here. Leads outside 1 to 60 fall back one by
// one: yellow 0 becomes 10 and red 61 becomes 5.
INSTANTIATE_TEST_SUITE_P(
    Values, ProgrammeSectionValueTest,
    testing::Values(
        RecordTextCase{"NoSection", "", {}},
        RecordTextCase{"EmptyFile", "[Programme]\nFile=\nItem=2\n", {}},
        RecordTextCase{"NoTimes", "[Programme]\nFile=/p.csv\nItem=2\n", {}},
        RecordTextCase{"SpaceForT",
                       "[Programme]\nFile=/p.csv\nItem=2\nStarted=2024-05-10 09:11:00\n"
                       "PlannedStart=2024-05-10T09:01:00\n",
                       {}},
        RecordTextCase{"NoSuchDay",
                       "[Programme]\nFile=/p.csv\nItem=2\nStarted=2023-02-29T09:11:00\n"
                       "PlannedStart=2023-02-28T09:01:00\n",
                       {}},
        RecordTextCase{"HourTwentyFour",
                       "[Programme]\nFile=/p.csv\nItem=2\nStarted=2024-05-10T09:11:00\n"
                       "PlannedStart=2024-05-10T24:00:00\n",
                       {}},
        RecordTextCase{"NoSeconds",
                       "[Programme]\nFile=/p.csv\nItem=2\nStarted=2024-05-10T09:11\n"
                       "PlannedStart=2024-05-10T09:01:00\n",
                       {}},
        RecordTextCase{"LeapDay",
                       "[Programme]\nFile=/p.csv\nItem=1\nStarted=2024-02-29T23:59:59\n"
                       "PlannedStart=2024-02-29T00:00:00\n",
                       {"/p.csv", 0, At(2024, 2, 29, 23, 59, 59), At(2024, 2, 29), {}}},
        RecordTextCase{"ItemPastTheEndIsKeptForTheRun",
                       std::string("[Programme]\nFile=/p.csv\nItem=99\n") + kTimes, Running(98)},
        RecordTextCase{"NoneStartedNeedsNoTimes",
                       "[Programme]\nFile=/p.csv\nItem=0\nStarted=x\n",
                       {"/p.csv", -1, 0, 0, {}}},
        RecordTextCase{"UnreadableItemIsNoneStarted",
                       "[Programme]\nFile=/p.csv\nItem=two\n",
                       {"/p.csv", -1, 0, 0, {}}},
        RecordTextCase{"NegativeItemIsNoneStarted",
                       "[Programme]\nFile=/p.csv\nItem=-3\n",
                       {"/p.csv", -1, 0, 0, {}}},
        RecordTextCase{"LeadsOutOfRange",
                       "[Programme]\nFile=/p.csv\nItem=0\nWarning=1\nWarnYellow=0\nWarnRed=61\n",
                       {"/p.csv", -1, 0, 0, {true, 10, 5}}},
        RecordTextCase{"UnreadableLeads",
                       "[Programme]\nFile=/p.csv\nItem=0\nWarning=yes\nWarnYellow=ten\n"
                       "WarnRed=3\n",
                       {"/p.csv", -1, 0, 0, {false, 10, 3}}},
        RecordTextCase{"KeysIgnoreCase",
                       "[programme]\nfile=/p.csv\nitem=3\nstarted=2024-05-10T09:11:00\n"
                       "plannedstart=2024-05-10T09:01:00\nwarnred=2\n",
                       Running(2, {false, 10, 2})}),
    [](const auto& info) { return info.param.name; });

namespace {

// An exam stopped at 9:40:05 after earlier stops of 125 seconds in all. The stop still going on is
// held as its beginning and is not part of the 125.
const TExamRecord kStoppedExam{"東京第一会場",
                               "数学",
                               "第2回 (120分)",
                               {{TAllowance::TKind::Percent, 25},
                                {TAllowance::TKind::Percent, 50},
                                {TAllowance::TKind::Minutes, 15}},
                               At(2024, 5, 10, 9, 40, 5),
                               125,
                               At(2024, 5, 10, 9, 0),
                               At(2024, 5, 10),
                               {}};

// The exact text expected for kStoppedExam. Percentages carry a percent sign and minutes a plus,
// so the two kinds of allowance stay distinct in one list.
const char* const kStoppedExamSection =
    "[Exam]\n"
    "Date=2024-05-10\n"
    "Centre=東京第一会場\n"
    "Subject=数学\n"
    "Paper=第2回 (120分)\n"
    "Allowances=25%,50%,+15\n"
    "StopBegan=2024-05-10T09:40:05\n"
    "Stopped=125\n"
    "Start=2024-05-10T09:00:00\n";

// Gives the file's inode number, or 0 when it cannot be read. Equal text cannot tell a file that
// was rewritten from one left alone, but a replacing file has another inode.
ino_t FileId(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TExamRecord LoadedExam(const std::string& text) {
    TempDir dir;
    WriteText(dir.File("Pavrelo.ini"), text);
    return LoadExamRecord(dir.File("Pavrelo.ini"));
}

}  // namespace

// Saves three records over each other, so entries of the earlier ones must not linger. While the
// exam runs, StopBegan is absent but the seconds already lost are kept.
TEST(ExamSection, WrittenAndReadBack) {
    TempDir dir;
    const std::string path = dir.File("Pavrelo.ini");
    ASSERT_TRUE(SaveExamRecord(kStoppedExam, path).ok);
    EXPECT_EQ(ReadText(path), kStoppedExamSection);
    EXPECT_EQ(LoadExamRecord(path), kStoppedExam);

    TExamRecord running = kStoppedExam;
    running.stopBegan.reset();
    running.stoppedSeconds = 3600;
    ASSERT_TRUE(SaveExamRecord(running, path).ok);
    const std::string text = ReadText(path);
    EXPECT_EQ(text.find("StopBegan"), std::string::npos) << "absent while running\n" << text;
    EXPECT_NE(text.find("Stopped=3600\n"), std::string::npos) << text;
    EXPECT_EQ(LoadExamRecord(path), running);

    // A stop alone makes the record worth writing, even with no centre, subject or paper. No date
    // may be made up from StopBegan when it is read back.
    const TExamRecord onlyStops{{}, {},           {},           {}, At(2024, 5, 10, 23, 59, 59),
                                0,  std::nullopt, std::nullopt, {}};
    ASSERT_TRUE(SaveExamRecord(onlyStops, path).ok);
    EXPECT_EQ(LoadExamRecord(path), onlyStops);
}

// A file written before sittings were dated keeps its details through a save of the record as
// read, undated still though stops of a later period are written beside them.
TEST(ExamSection, AnUndatedSectionKeepsItsDetails) {
    TempDir dir;
    const std::string path = dir.File("Pavrelo.ini");
    WriteText(path, std::string(kFullFile) + "[Exam]\nCentre=12345\nSubject=数学\nPaper=第1部\n");
    TExamRecord undated = LoadExamRecord(path);
    EXPECT_EQ(undated.date, std::nullopt);
    undated.stoppedSeconds = 30;
    undated.periodStart = At(2027, 1, 2, 9, 0);
    ASSERT_TRUE(SaveExamRecord(undated, path).ok);
    // The empty Date entry has to be written. The section now has a Start, and a section with a
    // Start but no Date line takes its day from there, so without the empty entry the details
    // would come back dated 2 January 2027.
    EXPECT_NE(ReadText(path).find("Date=\n"), std::string::npos) << ReadText(path);
    EXPECT_EQ(LoadExamRecord(path), undated);

    TExamRecord dated = undated;
    dated.date = At(2027, 1, 2);
    ASSERT_TRUE(SaveExamRecord(dated, path).ok);
    const std::string text = ReadText(path);
    EXPECT_NE(text.find("Date=2027-01-02\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Subject=数学\n"), std::string::npos) << text;
    EXPECT_EQ(LoadExamRecord(path), dated);
}

// Each save writes its own entries and keeps the rest: the exam's section outlives the
// clock's and the programme's saves, and theirs outlive the exam's.
TEST(ExamSection, KeptByTheOtherSavesAndKeepingThem) {
    TempDir dir;
    const std::string path = dir.File("Pavrelo.ini");
    WriteText(path, std::string("; mine\n[Sound]\nEnd=bell\n\n") + kStoppedExamSection);
    TClockSettings settings;
    settings.limith = 3;
    ASSERT_TRUE(SaveSettings(settings, path).ok);
    ASSERT_TRUE(SaveProgrammeRecord(kRunningRecord, path).ok);
    EXPECT_EQ(LoadExamRecord(path), kStoppedExam);
    // The section must come through the other two saves to the byte, not merely read back as an
    // equal record.
    EXPECT_NE(ReadText(path).find(kStoppedExamSection), std::string::npos) << ReadText(path);

    TExamRecord edited = kStoppedExam;
    edited.paper = "第3回";
    ASSERT_TRUE(SaveExamRecord(edited, path).ok);
    EXPECT_EQ(LoadExamRecord(path), edited);
    EXPECT_EQ(LoadProgrammeRecord(path), kRunningRecord);
    TClockSettings back;
    LoadSettings(back, path);
    EXPECT_EQ(back, settings);
    const std::string text = ReadText(path);
    EXPECT_NE(text.find("; mine\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[Sound]\nEnd=bell\n"), std::string::npos) << text;
}

// The exam's section stands between two others, so removing it must stop at the next heading and
// leave the programme's record readable. The inode check then shows that with nothing to remove
// the file is not even rewritten, which comparing the text could not reveal.
TEST(ExamSection, AnEmptyRecordRemovesItOrWritesNothing) {
    TempDir dir;
    const std::string path = dir.File("Pavrelo.ini");
    WriteText(path, std::string(kFullFile) + kStoppedExamSection + kRunningSection);
    ASSERT_TRUE(SaveExamRecord(TExamRecord{}, path).ok);
    const std::string text = ReadText(path);
    EXPECT_EQ(text.find("Exam"), std::string::npos) << text;
    EXPECT_EQ(text.find("Centre"), std::string::npos) << text;
    EXPECT_EQ(LoadProgrammeRecord(path), kRunningRecord);
    EXPECT_EQ(LoadExamRecord(path), TExamRecord{});

    // A save replaces the file with a new one; without a section the old file stays.
    WriteText(path, kFullFile);
    const ino_t before = FileId(path);
    ASSERT_TRUE(SaveExamRecord(TExamRecord{}, path).ok);
    EXPECT_EQ(FileId(path), before);
    EXPECT_EQ(ReadText(path), kFullFile);

    const std::string missing = dir.File("none.ini");
    ASSERT_TRUE(SaveExamRecord(TExamRecord{}, missing).ok);
    EXPECT_FALSE(std::filesystem::exists(missing)) << "nothing to remove, nothing written";
}

// Names one text field of the record by a pointer to member, so a single test body can spoil a
// different field in each case and expect the error that names it.
struct UnkeepableDetailCase {
    const char* name;
    std::string TExamRecord::*detail;
    const char* value;
    const char* error;
};

class UnkeepableExamDetailTest : public testing::TestWithParam<UnkeepableDetailCase> {};

TEST_P(UnkeepableExamDetailTest, IsRefusedAndTheFileLeftAlone) {
    const UnkeepableDetailCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.File("Pavrelo.ini");
    WriteText(path, kFullFile);
    TExamRecord record = kStoppedExam;
    // The member access binds first, so this sets the field of record that c.detail points to.
    record.*c.detail = c.value;
    const TSaveResult result = SaveExamRecord(record, path);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(ReadText(path), kFullFile);
}

// The details follow the same rule as the programme's file name: no line breaks or carriage
// returns, and no space or tab at either end. The other fields of the record are good, so one bad
// detail is enough to refuse the whole save.
INSTANTIATE_TEST_SUITE_P(
    Details, UnkeepableExamDetailTest,
    testing::Values(UnkeepableDetailCase{"CentreLineBreak", &TExamRecord::centre,
                                         "会場\n[Option]\nlimith=9",
                                         "the exam's centre cannot be kept in the settings file"},
                    UnkeepableDetailCase{"SubjectCarriageReturn", &TExamRecord::subject, "数\r学",
                                         "the exam's subject cannot be kept in the settings file"},
                    UnkeepableDetailCase{"SubjectLeadingSpace", &TExamRecord::subject, " 数学",
                                         "the exam's subject cannot be kept in the settings file"},
                    UnkeepableDetailCase{"PaperTrailingTab", &TExamRecord::paper, "第1回\t",
                                         "the exam's paper cannot be kept in the settings file"}),
    [](const auto& info) { return info.param.name; });

// The text that follows kFullFile and the record it should be read as.
struct ExamTextCase {
    const char* name;
    std::string section;
    TExamRecord want;
};

class ExamSectionValueTest : public testing::TestWithParam<ExamTextCase> {};

TEST_P(ExamSectionValueTest, ReadsAsRecorded) {
    EXPECT_EQ(LoadedExam(kFullFile + GetParam().section), GetParam().want);
}

// A record with just a centre and its stops. The period's start and the date stay unset, as the
// sections it is compared with give neither.
TExamRecord Stops(std::optional<TDateTime> stopBegan, int stoppedSeconds) {
    return {"A", {}, {}, {}, stopBegan, stoppedSeconds, std::nullopt, std::nullopt, {}};
}

// The date comes first and the period's start is optional, so a case can give either one, both or
// none and show which of them decides the day.
TExamRecord Dated(std::optional<TDateTime> date, std::optional<TDateTime> periodStart = {}) {
    TExamRecord record = Stops(std::nullopt, 0);
    record.subject = "数学";
    record.periodStart = periodStart;
    record.date = date;
    return record;
}

// Allowances stand or fall together: 25%,x and +5,+5 both give none, while spaces around them are
// harmless. Other entries fail one by one, so an unreadable StopBegan means not stopped but the 60
// seconds stay. Negative or unreadable seconds become 0. A Date line decides the day even when
// Start names another; without one, the day is taken from Start with its time dropped, so 23:59:59
// on 29 February gives that day. A Date that has a time, or names a day that does not exist, gives
// none.
INSTANTIATE_TEST_SUITE_P(
    Values, ExamSectionValueTest,
    testing::Values(
        ExamTextCase{"NoSection", "", {}}, ExamTextCase{"Full", kStoppedExamSection, kStoppedExam},
        ExamTextCase{"UnreadableAllowancesAreNone",
                     "[Exam]\nCentre=A\nAllowances=25%,x\nStopped=3\n", Stops(std::nullopt, 3)},
        ExamTextCase{"AllowancesTwiceAreNone", "[Exam]\nCentre=A\nAllowances=+5,+5\n",
                     Stops(std::nullopt, 0)},
        ExamTextCase{
            "AllowancesWithSpaces", "[Exam]\nAllowances= 10% , +5\n",
            TExamRecord{{},
                        {},
                        {},
                        {{TAllowance::TKind::Percent, 10}, {TAllowance::TKind::Minutes, 5}},
                        {},
                        0,
                        std::nullopt,
                        std::nullopt,
                        {}}},
        ExamTextCase{"UnreadableStopBeganIsNotStopped",
                     "[Exam]\nCentre=A\nStopBegan=2024-05-10 09:40:05\nStopped=60\n",
                     Stops(std::nullopt, 60)},
        ExamTextCase{"NoSuchDayIsNotStopped", "[Exam]\nCentre=A\nStopBegan=2023-02-29T09:40:05\n",
                     Stops(std::nullopt, 0)},
        ExamTextCase{"NegativeStoppedIsNone", "[Exam]\nCentre=A\nStopped=-30\n",
                     Stops(std::nullopt, 0)},
        ExamTextCase{"UnreadableStoppedIsNone", "[Exam]\nCentre=A\nStopped=1m\n",
                     Stops(std::nullopt, 0)},
        ExamTextCase{"KeysIgnoreCase",
                     "[exam]\ncentre=A\nstopbegan=2024-02-29T23:59:59\nstopped=7\n",
                     Stops(At(2024, 2, 29, 23, 59, 59), 7)},
        ExamTextCase{"Dated", "[Exam]\nDate=2024-02-29\nCentre=A\nSubject=数学\n",
                     Dated(At(2024, 2, 29))},
        // Written before sittings were dated: the stops' period tells the day, else none.
        ExamTextCase{"UndatedTakesItsStopsDay",
                     "[Exam]\nCentre=A\nSubject=数学\nStart=2024-02-29T23:59:59\n",
                     Dated(At(2024, 2, 29), At(2024, 2, 29, 23, 59, 59))},
        ExamTextCase{"UndatedWithoutStopsIsOfNoDay", "[Exam]\nCentre=A\nSubject=数学\n",
                     Dated(std::nullopt)},
        ExamTextCase{"AWrittenDateOverStopsDay",
                     "[Exam]\nDate=2024-03-01\nCentre=A\nSubject=数学\n"
                     "Start=2024-02-29T23:00:00\n",
                     Dated(At(2024, 3, 1), At(2024, 2, 29, 23))},
        ExamTextCase{"NoSuchDateIsNone", "[Exam]\nDate=2023-02-29\nCentre=A\nSubject=数学\n",
                     Dated(std::nullopt)},
        ExamTextCase{"DateWithTimeIsNone",
                     "[Exam]\nDate=2024-02-29T00:00:00\nCentre=A\nSubject=数学\n",
                     Dated(std::nullopt)}),
    [](const auto& info) { return info.param.name; });

namespace {

// Both tokens have the form a load accepts, 32 lowercase hexadecimal digits, and they differ so
// that a mix-up of the two would show.
const TWebRecord kWebRecord{"0.0.0.0:8730", "0123456789abcdef0123456789abcdef",
                            "fedcba9876543210fedcba9876543210"};

TWebRecord LoadedWeb(const std::string& text) {
    TempDir dir;
    WriteText(dir.File("Pavrelo.ini"), text);
    return LoadWebRecord(dir.File("Pavrelo.ini"));
}

}  // namespace

// The web section lives beside the others: each save keeps it, and its own keeps theirs; an
// empty record takes it away.
TEST(WebSection, WrittenReadBackKeptAndRemoved) {
    TempDir dir;
    const std::string path = dir.File("Pavrelo.ini");
    WriteText(path, std::string(kFullFile) + kStoppedExamSection);
    ASSERT_TRUE(SaveWebRecord(kWebRecord, path).ok);
    EXPECT_NE(ReadText(path).find("[Web]\nListen=0.0.0.0:8730\n"
                                  "ViewToken=0123456789abcdef0123456789abcdef\n"
                                  "ControlToken=fedcba9876543210fedcba9876543210\n"),
              std::string::npos)
        << ReadText(path);
    TClockSettings settings;
    settings.limith = 2;
    ASSERT_TRUE(SaveSettings(settings, path).ok);
    ASSERT_TRUE(SaveExamRecord(kStoppedExam, path).ok);
    EXPECT_EQ(LoadWebRecord(path), kWebRecord);
    EXPECT_EQ(LoadExamRecord(path), kStoppedExam);

    ASSERT_TRUE(SaveWebRecord({}, path).ok);
    EXPECT_EQ(ReadText(path).find("[Web]"), std::string::npos) << ReadText(path);
    EXPECT_EQ(LoadExamRecord(path), kStoppedExam);
    TClockSettings back;
    LoadSettings(back, path);
    EXPECT_EQ(back.limith, 2);
}

// A whole file's text and the record it should give; an empty record means that nothing in it was
// usable.
struct WebValueCase {
    const char* section;
    TWebRecord expected;
};

class WebValueTest : public ::testing::TestWithParam<WebValueCase> {};

// What does not read as an address is off, and what is not a token is none, to be made anew.
TEST_P(WebValueTest, ReadsUsableValuesOnly) {
    EXPECT_EQ(LoadedWeb(GetParam().section), GetParam().expected) << GetParam().section;
}

// Listen takes a numeric address with a port, an IPv6 one in brackets; a host name or a port of
// 99999, above the highest 65535, switches it off. Tokens that are too short or in capitals become
// empty without affecting the address beside them, and a good token is kept even without an
// address. PerAddress must be a whole number from 1 up that fits an int; 0, -5 and words give the
// default.
INSTANTIATE_TEST_SUITE_P(
    Values, WebValueTest,
    ::testing::Values(WebValueCase{"", {}},
                      WebValueCase{"[Web]\nListen=127.0.0.1:8730\n", {"127.0.0.1:8730", "", ""}},
                      WebValueCase{"[Web]\nListen=[::1]:80\n", {"[::1]:80", "", ""}},
                      WebValueCase{"[Web]\nListen=example.com:80\n", {}},
                      WebValueCase{"[Web]\nListen=127.0.0.1:99999\n", {}},
                      WebValueCase{"[Web]\nListen=127.0.0.1:8730\nViewToken=short\n"
                                   "ControlToken=FEDCBA9876543210FEDCBA9876543210\n",
                                   {"127.0.0.1:8730", "", ""}},
                      WebValueCase{"[Web]\nViewToken=0123456789abcdef0123456789abcdef\n",
                                   {"", "0123456789abcdef0123456789abcdef", ""}},
                      WebValueCase{"[Web]\nPerAddress=300\n", {"", "", "", 300}},
                      WebValueCase{"[Web]\nPerAddress=1\n", {"", "", "", 1}},
                      WebValueCase{"[Web]\nPerAddress=0\n", {}},
                      WebValueCase{"[Web]\nPerAddress=-5\n", {}},
                      WebValueCase{"[Web]\nPerAddress=many\n", {}},
                      WebValueCase{"[Web]\nPerAddress=99999999999\n", {}}));

// Connections per address are written only when they are not the default, and read back.
TEST(WebSection, PerAddressWrittenOnlyWhenSet) {
    TempDir dir;
    const std::string path = dir.File("Pavrelo.ini");
    ASSERT_TRUE(SaveWebRecord(kWebRecord, path).ok);
    EXPECT_EQ(ReadText(path).find("PerAddress"), std::string::npos) << ReadText(path);
    TWebRecord wide = kWebRecord;
    wide.perAddress = 500;
    ASSERT_TRUE(SaveWebRecord(wide, path).ok);
    EXPECT_NE(ReadText(path).find("PerAddress=500\n"), std::string::npos) << ReadText(path);
    EXPECT_EQ(LoadWebRecord(path), wide);
    // The count alone is enough for the section to be written, although there is neither an
    // address nor a token; otherwise the setting would vanish with the next save.
    TWebRecord alone;
    alone.perAddress = 7;
    ASSERT_TRUE(SaveWebRecord(alone, path).ok);
    EXPECT_EQ(LoadWebRecord(path), alone);
}

namespace {

// Fills in each part of the section, so that comparing it after a load shows an entry that was
// dropped or swapped with another.
TMqttSettings FullMqtt() {
    TMqttSettings settings;
    settings.broker = "broker.local:8883";
    settings.room = "hall-2";
    settings.roomName = "第二講堂";
    settings.username = "hall2";
    settings.password = "s3cret";
    settings.caFile = "/etc/pavrelo/ca.pem";
    settings.overview = true;
    settings.homeAssistant = true;
    return settings;
}

// The mask leaves the permission bits and drops those that tell the kind of file. The check is an
// EXPECT because an ASSERT cannot be used in a function that returns a value.
mode_t ModeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_mode & 0777;
}

}  // namespace

// The broker's section lives beside the others, each save keeping it; a password makes the file
// its owner's alone, and a section without one leaves the file as readable as it was.
TEST(MqttSection, WrittenReadBackKeptAndPrivateWithAPassword) {
    TempDir dir;
    const std::string path = dir.File("Pavrelo.ini");
    WriteText(path, kFullFile);
    // Sets the mode outright, because a newly written file takes its mode from the umask and the
    // checks below need a known one.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    TMqttSettings open = FullMqtt();
    open.password.clear();
    ASSERT_TRUE(SaveMqttSettings(open, path).ok);
    EXPECT_EQ(ModeOf(path), 0644u);
    EXPECT_EQ(ReadText(path).find("Password"), std::string::npos) << ReadText(path);

    // The password arrives in a file that others can read, so the save has to narrow the mode to
    // the owner. The clock's save after it writes no password of its own, but the file still holds
    // one, so it must not widen the mode again when it replaces the file.
    ASSERT_TRUE(SaveMqttSettings(FullMqtt(), path).ok);
    EXPECT_EQ(ModeOf(path), 0600u);
    TClockSettings settings;
    settings.limith = 2;
    ASSERT_TRUE(SaveSettings(settings, path).ok);
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(LoadMqttSettings(path), FullMqtt());

    // Saving without a password must take the old one out of the file, and saving an empty record
    // removes the section altogether while the clock's limit stays.
    ASSERT_TRUE(SaveMqttSettings(open, path).ok);
    EXPECT_EQ(LoadMqttSettings(path), open);
    ASSERT_TRUE(SaveMqttSettings({}, path).ok);
    EXPECT_EQ(ReadText(path).find("[Mqtt]"), std::string::npos) << ReadText(path);
    TClockSettings back;
    LoadSettings(back, path);
    EXPECT_EQ(back.limith, 2);
}

// The path has no file beforehand, so the refusal must also leave none behind, not even an empty
// one.
TEST(MqttSection, AValueThatWouldNotReadBackIsRefused) {
    TempDir dir;
    const std::string path = dir.File("Pavrelo.ini");
    TMqttSettings settings = FullMqtt();
    settings.password = "two\nlines";
    EXPECT_FALSE(SaveMqttSettings(settings, path).ok);
    EXPECT_FALSE(std::filesystem::exists(path));
}

struct MqttValueCase {
    const char* section;
    TMqttSettings expected;
};

// Leaves the rest at the defaults, so the comparison also fails if a load sets anything beyond the
// broker. The two helpers after it do the same for the room and the overview switch.
TMqttSettings MqttBroker(const char* broker) {
    TMqttSettings settings;
    settings.broker = broker;
    return settings;
}

TMqttSettings MqttRoom(const char* room) {
    TMqttSettings settings;
    settings.room = room;
    return settings;
}

TMqttSettings MqttOverviewOn() {
    TMqttSettings settings;
    settings.overview = true;
    return settings;
}

class MqttValueTest : public ::testing::TestWithParam<MqttValueCase> {};

// What does not read as a broker is off, what is not a room id none, and only 1 turns a switch
// on.
TEST_P(MqttValueTest, ReadsUsableValuesOnly) {
    TempDir dir;
    WriteText(dir.File("Pavrelo.ini"), GetParam().section);
    EXPECT_EQ(LoadMqttSettings(dir.File("Pavrelo.ini")), GetParam().expected) << GetParam().section;
}

// Here a host name such as localhost is accepted, unlike for the web address, but a port is
// required, 0 is not one, and a space spoils the name. A room may hold letters, digits, an
// underscore and a hyphen; the slash and plus that have a meaning in MQTT topics are refused, and
// so is a room of 33 characters. A 2 leaves HomeAssistant off, whereas the clock's t12 reads 2 as
// on.
INSTANTIATE_TEST_SUITE_P(
    Values, MqttValueTest,
    ::testing::Values(MqttValueCase{"", {}},
                      MqttValueCase{"[Mqtt]\nBroker=localhost:1883\n",
                                    MqttBroker("localhost:1883")},
                      MqttValueCase{"[Mqtt]\nBroker=[::1]:1883\n", MqttBroker("[::1]:1883")},
                      MqttValueCase{"[Mqtt]\nBroker=localhost\n", {}},
                      MqttValueCase{"[Mqtt]\nBroker=a b:1883\n", {}},
                      MqttValueCase{"[Mqtt]\nBroker=localhost:0\n", {}},
                      MqttValueCase{"[Mqtt]\nRoom=hall/+\n", {}},
                      MqttValueCase{"[Mqtt]\nRoom=abcdefghijklmnopqrstuvwxyz0123456\n", {}},
                      MqttValueCase{"[Mqtt]\nRoom=Hall_2-b\n", MqttRoom("Hall_2-b")},
                      MqttValueCase{"[Mqtt]\nOverview=yes\nHomeAssistant=2\n", {}},
                      MqttValueCase{"[Mqtt]\nOverview=1\n", MqttOverviewOn()}));
