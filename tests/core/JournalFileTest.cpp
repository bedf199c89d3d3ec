/*
 * Runs TJournalFile against a real temporary folder and looks at the outcome from outside: file
 * modes, raw bytes, and what ReadJournalDay and JournalDays return. Append answers 0 or an errno
 * value, and the moment of an entry picks the day file it goes to. The later tests turn to the
 * reading side, to which file names count as days and which are refused.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/JournalFolder.h"
#include "core/JournalFile.h"
#include "core/JournalLine.h"
#include "tests/core/TempDir.h"

namespace {

// Year and month are fixed, so the day number alone decides which file an entry belongs to.
TDateTime On(int day, int hour, int minute) {
    return EncodeDateTime({2027, 1, static_cast<std::uint16_t>(day),
                           static_cast<std::uint16_t>(hour), static_cast<std::uint16_t>(minute), 0,
                           0});
}

// The mask drops the file type bits and keeps the permissions. A path that cannot be examined
// gives 0, which fails a comparison with 0600 or 0700. stat follows links, so a link reports the
// mode of its target.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

class JournalFileTest : public testing::Test {
protected:
    // Must stay above folder, whose initialiser uses it: members are initialised in order of
    // declaration.
    TempDir dir;
    std::string folder = JournalFolder(dir.Path().string());
};

TEST_F(JournalFileTest, AppendsEachDayToItsOwnPrivateFile) {
    const TJournalEntry first{On(1, 9, 0), "yes", "stop", "bus", {}};
    // 23:59 and the next entry's 00:00 sit on either side of the change of day, one minute apart
    // but in different files.
    const TJournalEntry second{On(1, 23, 59), "yes", "note", "", {{"text", "夜"}}};
    const TJournalEntry nextDay{On(2, 0, 0), "no", "resume", "", {{"seconds", "60"}}};
    {
        TJournalFile file(folder);
        EXPECT_EQ(file.Append(first), 0);
        EXPECT_EQ(file.Append(second), 0);
        EXPECT_EQ(file.Append(nextDay), 0);
    }
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(ModeOf(JournalDayPath(folder, "2027-01-01")), 0600u);
    EXPECT_EQ(ReadText(JournalDayPath(folder, "2027-01-01")),
              JournalLine(first) + JournalLine(second));
    EXPECT_EQ(ReadJournalDay(folder, "2027-01-02"), (std::vector<TJournalEntry>{nextDay}));
    EXPECT_EQ(JournalDays(folder), (std::vector<std::string>{"2027-01-01", "2027-01-02"}));
}

// The clock may have been killed midway through a line: a later run appends after it, and the
// torn line costs only itself.
TEST_F(JournalFileTest, AppendsAfterWhatAnEarlierRunLeft) {
    const TJournalEntry before{On(1, 9, 0), "yes", "stop", "", {}};
    const TJournalEntry after{On(1, 9, 5), "yes", "resume", "", {}};
    std::filesystem::create_directories(folder);
    WriteText(JournalDayPath(folder, "2027-01-01"),
              JournalLine(before) + "2027-01-01T09:01:00\tyes\tno");
    ::chmod(JournalDayPath(folder, "2027-01-01").c_str(), 0644);
    TJournalFile file(folder);
    ASSERT_EQ(file.Append(after), 0);
    // The file was left at 0644, so this shows that Append narrows the mode of an existing file
    // too.
    EXPECT_EQ(ModeOf(JournalDayPath(folder, "2027-01-01")), 0600u);
    EXPECT_EQ(ReadJournalDay(folder, "2027-01-01"), (std::vector<TJournalEntry>{before}));
}

TEST_F(JournalFileTest, SaysWhyWhenTheFolderCannotBeMade) {
    WriteText(dir.File("file"), "x");
    TJournalFile file(JournalFolder(dir.File("file")));
    // Its folder's name is taken by a file.
    EXPECT_EQ(file.Append({On(1, 9, 0), "yes", "stop", "", {}}), EEXIST);
}

TEST_F(JournalFileTest, SaysWhyWhenTheDiskIsFullAndWritesOnceThereIsRoom) {
    std::filesystem::create_directories(folder);
    const std::string day = JournalDayPath(folder, "2027-01-01");
    // Writing to /dev/full fails with ENOSPC, which stands in for a full disk without filling one.
    std::filesystem::create_symlink("/dev/full", day);
    const mode_t deviceMode = ModeOf("/dev/full");
    TJournalFile file(folder);
    EXPECT_EQ(file.Append({On(1, 9, 0), "yes", "stop", "", {}}), ENOSPC);
    // Day files are set to 0600, and through the link that change could land on the device itself.
    EXPECT_EQ(ModeOf("/dev/full"), deviceMode);
    // The same object has to recover once the link is gone. The refused entry is not kept for
    // later: just the second one is read back.
    std::filesystem::remove(day);
    const TJournalEntry later{On(1, 9, 1), "yes", "resume", "", {}};
    EXPECT_EQ(file.Append(later), 0);
    EXPECT_EQ(ReadJournalDay(folder, "2027-01-01"), (std::vector<TJournalEntry>{later}));
}

TEST_F(JournalFileTest, KeepsOnlyDaysNamedAsTheClockNamesThem) {
    std::filesystem::create_directories(folder);
    // The files are empty, so a day is listed for its name alone. The two good names are written
    // newest first and must come back in ascending order.
    for (const char* name : {"2027-01-03.log", "2026-12-31.log", "notes.log", "2027-01-01.txt",
                             "2027-1-1.log", ".log", "2027-01-02.log.tmp"}) {
        WriteText(folder + "/" + name, "");
    }
    EXPECT_EQ(JournalDays(folder), (std::vector<std::string>{"2026-12-31", "2027-01-03"}));
    EXPECT_TRUE(JournalDays(dir.File("none")).empty());
}

TEST_F(JournalFileTest, ReadsNoDayOutsideTheFolder) {
    std::filesystem::create_directories(folder);
    // The line in this file is readable, so an empty result for ../x cannot be blamed on its
    // content.
    WriteText(dir.File("x.log"), JournalLine({On(1, 9, 0), "yes", "stop", "", {}}));
    EXPECT_TRUE(ReadJournalDay(folder, "../x").empty());
    EXPECT_TRUE(ReadJournalDay(folder, "2027-01-09").empty());
}

}  // namespace
