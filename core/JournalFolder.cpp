/*
 * Finds and reads the journal's day files. The day's name links the two jobs: JournalDays lists a
 * directory entry only when its name has a day's form, and ReadJournalDay checks that same form
 * before building a path. A file is streamed in fixed pieces into a TJournalReader, which decides
 * what counts as an entry. A folder or file that cannot be opened gives an empty result, not an
 * error.
 */
#include "core/JournalFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>

#include "core/JournalReader.h"

namespace {

constexpr std::string_view kSuffix = ".log";
// How much of a day's file is read at a time.
constexpr std::size_t kJournalReadBytes = std::size_t{64} * 1024;

bool IsDayName(std::string_view name) {
    // Form only: 2027-13-99 passes. As digits and hyphens alone get through, the name can hold no
    // slash or dot when a path is built from it.
    if (name.size() != 10 || name[4] != '-' || name[7] != '-') {
        return false;
    }
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
}

// The day a file of the folder is named after, or the empty text.
std::string DayOfFile(std::string_view name) {
    if (name.size() <= kSuffix.size() || !name.ends_with(kSuffix)) {
        return {};
    }
    const std::string_view day = name.substr(0, name.size() - kSuffix.size());
    return IsDayName(day) ? std::string(day) : std::string();
}

}  // namespace

std::string JournalFolder(const std::string& settingsFolder) {
    if (settingsFolder.empty() || settingsFolder.back() == '/') {
        return settingsFolder + "journal";
    }
    return settingsFolder + "/journal";
}

std::string JournalDayPath(const std::string& folder, const std::string& day) {
    return folder + "/" + day + std::string(kSuffix);
}

std::vector<std::string> JournalDays(const std::string& folder) {
    std::vector<std::string> days;
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return days;
    }
    while (const dirent* item = ::readdir(listing)) {
        if (std::string day = DayOfFile(item->d_name); !day.empty()) {
            days.push_back(std::move(day));
        }
    }
    ::closedir(listing);
    // readdir promises no order; with fixed widths and the year first, text order is date order.
    std::sort(days.begin(), days.end());
    return days;
}

std::vector<TJournalEntry> ReadJournalDay(const std::string& folder, const std::string& day) {
    if (!IsDayName(day)) {
        return {};
    }
    // Without blocking, so that a pipe in the file's place is not waited on.
    const int fd = ::open(JournalDayPath(folder, day).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return {};
    }
    struct stat file {};
    TJournalReader reader;
    // Asked of the open descriptor, not the path, so the file checked is the one read.
    if (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode)) {
        std::array<char, kJournalReadBytes> piece{};
        for (;;) {
            const ssize_t count = ::read(fd, piece.data(), piece.size());
            if (count < 0 && errno == EINTR) {
                continue;
            }
            // Zero is the end of the file; on a failure, the entries read before it are still
            // returned.
            if (count <= 0) {
                break;
            }
            reader.Feed(std::string_view(piece.data(), static_cast<std::size_t>(count)));
        }
    }
    ::close(fd);
    return reader.TakeEntries();
}
