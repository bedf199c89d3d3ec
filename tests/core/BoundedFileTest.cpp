/*
 * Checks a file read that has an upper size and accepts regular files only. Each case puts one
 * kind of thing, or nothing, at a path in a fresh temporary directory, reads it and compares the
 * failure kind, the system error and the bytes.
 */
#include "core/BoundedFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "tests/core/TempDir.h"

namespace {

using TFailure = TBoundedRead::TFailure;

// Ten bytes still fit: "0123456789" is read, and the same with one more character is TooLarge.
constexpr std::size_t kMost = 10;

enum class TMade { Nothing, File, Folder, Pipe };

struct ReadCase {
    const char* name;
    TMade made;
    std::string text;
    TFailure failure;
    int error;
};

// GoogleTest finds this by the argument's type and prints the case's name in place of its raw
// bytes.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

std::string Made(const TempDir& dir, const ReadCase& c) {
    std::string path = dir.File("read");
    switch (c.made) {
        case TMade::File:
            WriteText(path, c.text);
            break;
        case TMade::Folder:
            ::mkdir(path.c_str(), 0700);
            break;
        case TMade::Pipe:
            ::mkfifo(path.c_str(), 0600);
            break;
        case TMade::Nothing:
            break;
    }
    return path;
}

class BoundedReadTest : public testing::TestWithParam<ReadCase> {};

// A pipe is refused at once rather than waited on; a file one byte past the bound is refused
// whole.
TEST_P(BoundedReadTest, ReadsOnlyARegularFileWithinTheBound) {
    const ReadCase& c = GetParam();
    TempDir dir;
    const TBoundedRead read = ReadBoundedFile(Made(dir, c), kMost);
    EXPECT_EQ(read.failure, c.failure);
    // Only the missing file carries an errno, ENOENT; the other refusals report 0.
    EXPECT_EQ(read.error, c.error);
    // A refused read hands back no bytes, not even the ten that would have fitted.
    EXPECT_EQ(read.bytes, read.ok() ? c.text : std::string());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoundedReadTest,
    testing::Values(ReadCase{"Empty", TMade::File, "", TFailure::None, 0},
                    ReadCase{"UpToTheBound", TMade::File, "0123456789", TFailure::None, 0},
                    ReadCase{"PastTheBound", TMade::File, "0123456789x", TFailure::TooLarge, 0},
                    ReadCase{"Missing", TMade::Nothing, "", TFailure::Open, ENOENT},
                    ReadCase{"Folder", TMade::Folder, "", TFailure::NotRegular, 0},
                    ReadCase{"Pipe", TMade::Pipe, "", TFailure::NotRegular, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
