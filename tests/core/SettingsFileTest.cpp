#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "core/SettingsFile.h"
#include "tests/core/TempDir.h"

namespace {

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
    EXPECT_FALSE(s.stentime || s.stendate || s.curtime || s.curdate || s.psttime);
    EXPECT_TRUE(s.TwelveHour);
    EXPECT_FALSE(s.ShowElapsed);
}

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

    const TClockSettings binary = Loaded(std::string("[Option]\nlimith=5\n\0\xff\xfe", 21));
    EXPECT_EQ(binary.limith, 1);
}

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

TEST(SettingsFile, ValidationLeavesPositionsAsRead) {
    TClockSettings s = Loaded("[Form]\nLeft=-300\nTop=-20\n[Option]\nLeft=-5\nTop=-6\n");
    ValidateSettings(s);
    EXPECT_EQ(s.MainLeft, -300);
    EXPECT_EQ(s.MainTop, -20);
    EXPECT_EQ(s.SettingLeft, -5);
    EXPECT_EQ(s.SettingTop, -6);
}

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

TEST(SettingsFile, AddedSectionsDefaultToAFlashingEndAndSilence) {
    TempDir dir;
    WriteText(dir.File("Pavrelo.ini"), std::string(kFullFile) + "[Audience]\nEndFlash=yes\n");
    TAudienceSettings audience{"old", false};
    TSoundSettings sounds{"a", "b", "c"};
    LoadAddedSections(audience, sounds, dir.File("Pavrelo.ini"));
    EXPECT_EQ(audience, TAudienceSettings{});
    EXPECT_EQ(sounds, TSoundSettings{});
}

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
    EXPECT_EQ(fresh.rfind(clockOnly, 0), 0U) << "the sixteen entries come first\n" << fresh;
    EXPECT_NE(fresh.find("[Audience]\nScreen=RIGHT\n"), std::string::npos) << fresh;
}

TEST(SettingsFile, FailedSaveReportsAndLeavesTheOldFile) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only directories";
    }
    TempDir dir;
    const std::string path = dir.File("Pavrelo.ini");
    const std::string old = "[Option]\nlimith=3\n; comment\n";
    WriteText(path, old);
    std::filesystem::permissions(
        dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    TClockSettings s;
    s.limith = 9;
    const TSaveResult result = SaveSettings(s, path);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(ReadText(path), old);
}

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

TEST(SettingsFile, SaveIntoAMissingDirectoryFails) {
    TempDir dir;
    EXPECT_FALSE(SaveSettings(TClockSettings{}, dir.File("missing/Pavrelo.ini")).ok);
}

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
    const auto before = std::filesystem::is_directory(path) ? std::string("<dir>") : ReadText(path);

    const auto started = std::chrono::steady_clock::now();
    TClockSettings settings;
    LoadSettings(settings, path);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(settings, TClockSettings{});

    settings.limith = 5;
    const TSaveResult saved = SaveSettings(settings, path);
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
                                            bytes[i] = static_cast<char>(i * 7919 % 256);
                                        }
                                        WriteText(path, "[Option]\nlimith=9\n" + bytes);
                                    }},
                    DamagedFileCase{"TenMegabytes",
                                    [](const std::string& path) {
                                        std::string text = "[Option]\nlimith=9\n";
                                        text += std::string(10 * 1024 * 1024, ';');
                                        WriteText(path, text);
                                    }}),
    [](const auto& info) { return info.param.name; });
