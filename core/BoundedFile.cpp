/*
 * Reads a regular file whole within a limit, recording the first step that fails and closing the
 * descriptor whatever the outcome.
 */
#include "core/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Reads on while the file may still fit, so that a larger one shows it is larger.
bool ReadAll(int fd, std::size_t maxBytes, std::string& bytes) {
    char buffer[65536];
    // With a limit of 100, a file of 101 bytes ends the loop by its size, and the caller reports
    // it as too large.
    while (bytes.size() <= maxBytes) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n == 0;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

TBoundedRead ReadBoundedFile(const std::string& path, std::size_t maxBytes) {
    TBoundedRead read;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        read.failure = TBoundedRead::TFailure::Open;
        read.error = errno;
        return read;
    }
    struct stat info {};
    // The open descriptor is examined, not the path, so the file checked is the file read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        read.failure = TBoundedRead::TFailure::NotRegular;
    } else if (!ReadAll(fd, maxBytes, read.bytes)) {
        read.failure = TBoundedRead::TFailure::Read;
        read.error = errno;
    } else if (read.bytes.size() > maxBytes) {
        read.failure = TBoundedRead::TFailure::TooLarge;
    }
    if (!read.ok()) {
        // A refused file leaves no partial bytes.
        read.bytes.clear();
    }
    ::close(fd);
    return read;
}
