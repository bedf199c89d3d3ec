#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <optional>

#include "core/PrivateFiles.h"
#include "core/SettingsFile.h"
#include "tests/core/TempDir.h"

namespace {

constexpr const char* kTokens =
    "[Web]\nListen=127.0.0.1:8730\nViewToken=0123456789abcdef0123456789abcdef\n"
    "ControlToken=fedcba9876543210fedcba9876543210\n";
constexpr const char* kNoTokens = "[Option]\nlimith=1\n";

const TWebRecord kWebRecord{"127.0.0.1:8730", "0123456789abcdef0123456789abcdef",
                            "fedcba9876543210fedcba9876543210"};

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// The mask the tests' own files and folders are made under, whatever the caller's was.
class KnownMask {
public:
    KnownMask() : before_(::umask(022)) {}
    ~KnownMask() { ::umask(before_); }
    KnownMask(const KnownMask&) = delete;
    KnownMask& operator=(const KnownMask&) = delete;

private:
    mode_t before_;
};

struct SaveModeCase {
    const char* name;
    const char* before;          // the file's text before the save, or none
    std::optional<mode_t> mode;  // the file's mode before the save, or no file
    std::function<TSaveResult(const std::string&)> save;
    mode_t expected;
};

class SaveModeTest : public ::testing::TestWithParam<SaveModeCase> {};

TSaveResult SaveTokens(const std::string& path) {
    return SaveWebRecord(kWebRecord, path);
}

TSaveResult SaveClock(const std::string& path) {
    TClockSettings settings;
    settings.limith = 2;
    return SaveSettings(settings, path);
}

}  // namespace

// Once the file holds a token, whichever section is saved, nobody but its owner may read it;
// without one it keeps its mode, 0644 for a new file.
TEST_P(SaveModeTest, TokensAreTheOwnersAlone) {
    const KnownMask mask;
    TempDir dir;
    const std::string path = dir.File("Pavrelo.ini");
    if (GetParam().mode) {
        WriteText(path, GetParam().before);
        ASSERT_EQ(::chmod(path.c_str(), *GetParam().mode), 0);
    }
    ASSERT_TRUE(GetParam().save(path).ok);
    EXPECT_EQ(ModeOf(path), GetParam().expected) << std::oct << ModeOf(path);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, SaveModeTest,
    ::testing::Values(SaveModeCase{"NewFileWithTokens", "", std::nullopt, SaveTokens, 0600},
                      SaveModeCase{"ReadableFileGetsTokens", kNoTokens, 0644, SaveTokens, 0600},
                      SaveModeCase{"GroupFileGetsTokens", kNoTokens, 0660, SaveTokens, 0600},
                      SaveModeCase{"ReadableFileWithTokens", kTokens, 0644, SaveClock, 0600},
                      SaveModeCase{"PrivateFileWithTokens", kTokens, 0600, SaveClock, 0600},
                      SaveModeCase{"NewFileWithoutTokens", "", std::nullopt, SaveClock, 0644},
                      SaveModeCase{"FileWithoutTokens", kNoTokens, 0664, SaveClock, 0664}),
    [](const ::testing::TestParamInfo<SaveModeCase>& info) { return info.param.name; });

struct KeepCase {
    const char* name;
    mode_t before;
    mode_t after;
};

class KeepToOwnerTest : public ::testing::TestWithParam<KeepCase> {};

// What others may do is taken away; what the owner may do is left.
TEST_P(KeepToOwnerTest, LeavesOnlyTheOwnersAccess) {
    TempDir dir;
    const std::string path = dir.File("Pavrelo.ini");
    WriteText(path, kTokens);
    ASSERT_EQ(::chmod(path.c_str(), GetParam().before), 0);
    EXPECT_EQ(KeepToOwner(path), 0);
    EXPECT_EQ(ModeOf(path), GetParam().after) << std::oct << ModeOf(path);
    EXPECT_EQ(ReadText(path), kTokens);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, KeepToOwnerTest,
    ::testing::Values(KeepCase{"Readable", 0644, 0600}, KeepCase{"Writable", 0666, 0600},
                      KeepCase{"Group", 0640, 0600}, KeepCase{"Private", 0600, 0600},
                      KeepCase{"Executable", 0755, 0700}, KeepCase{"ReadOnly", 0444, 0400}),
    [](const ::testing::TestParamInfo<KeepCase>& info) { return info.param.name; });

TEST(KeepToOwner, AMissingFileIsAnError) {
    TempDir dir;
    EXPECT_EQ(KeepToOwner(dir.File("none.ini")), ENOENT);
}

// Every folder made on the way is the owner's alone; one already there is left as it is.
TEST(MakePrivateFolder, MakesEachMissingFolderForItsOwner) {
    const KnownMask mask;
    TempDir dir;
    const std::string config = dir.File("config");
    const std::string folder = config + "/Pavrelo";
    ASSERT_EQ(MakePrivateFolder(folder), 0);
    EXPECT_EQ(ModeOf(config), 0700u) << std::oct << ModeOf(config);
    EXPECT_EQ(ModeOf(folder), 0700u) << std::oct << ModeOf(folder);

    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    EXPECT_EQ(MakePrivateFolder(folder + "/"), 0);
    EXPECT_EQ(ModeOf(folder), 0755u);
}

TEST(MakePrivateFolder, AFileInTheWayIsAnError) {
    TempDir dir;
    WriteText(dir.File("config"), "");
    EXPECT_EQ(MakePrivateFolder(dir.File("config")), EEXIST);
    EXPECT_EQ(MakePrivateFolder(dir.File("config") + "/Pavrelo"), EEXIST);
}
