#include "core/JournalFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/IsoMoment.h"
#include "core/JournalFolder.h"
#include "core/JournalLine.h"
#include "core/PrivateFiles.h"

namespace {

// Writes every byte, going on after a signal or a partial write.
int WriteWhole(int fd, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        written += static_cast<std::size_t>(count);
    }
    return 0;
}

// A file found readable by others is made private; anything but a regular file (a device a
// day's name was pointed at) is left as it is.
int KeepFileToOwner(int fd) {
    struct stat file {};
    if (::fstat(fd, &file) != 0) {
        return errno;
    }
    if (!S_ISREG(file.st_mode) || (file.st_mode & (S_IRWXG | S_IRWXO)) == 0) {
        return 0;
    }
    return ::fchmod(fd, file.st_mode & S_IRWXU) == 0 ? 0 : errno;
}

}  // namespace

TJournalFile::TJournalFile(std::string folder) : folder_(std::move(folder)) {}

TJournalFile::~TJournalFile() {
    Close();
}

void TJournalFile::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    day_.clear();
}

int TJournalFile::OpenDay(const std::string& day) {
    Close();
    if (const int error = MakePrivateFolder(folder_); error != 0) {
        return error;
    }
    const std::string path = JournalDayPath(folder_, day);
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        return errno;
    }
    if (const int error = KeepFileToOwner(fd); error != 0) {
        ::close(fd);
        return error;
    }
    fd_ = fd;
    day_ = day;
    return 0;
}

int TJournalFile::Append(const TJournalEntry& entry) {
    const std::string day = IsoDay(entry.at);
    if (fd_ < 0 || day != day_) {
        if (const int error = OpenDay(day); error != 0) {
            return error;
        }
    }
    if (const int error = WriteWhole(fd_, JournalLine(entry)); error != 0) {
        // Opened afresh for the next entry: the disk may have room again by then.
        Close();
        return error;
    }
    if (::fdatasync(fd_) != 0) {
        const int error = errno;
        Close();
        return error;
    }
    return 0;
}
