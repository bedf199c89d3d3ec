/*
 * Replaces a file by writing a temporary one in the same folder and renaming it over the target;
 * the folder is shared because rename cannot cross file systems. Contents, permissions, sync and
 * close must all succeed before the rename. After a failure at any of these steps the temporary
 * file is removed.
 */
#include "core/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno != EINTR) {
            return false;
        }
        // A short write goes on from where it ended, and one interrupted by a signal adds nothing
        // and is tried again.
        done += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    return true;
}

TReplaceResult Failed(TReplaceResult::TStep step) {
    // Reads errno, so it must be called right after the failing call, before close or unlink can
    // change it.
    return {step, errno};
}

// The new file's name in the folder is on disk too, not only its contents.
void SyncDirectory(const std::string& path) {
    const int dir = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // A slash at the very start is the root itself; cutting before it would leave an empty name.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

TReplaceResult ReplaceFile(const std::string& path, const std::string& text,
                           const std::string& tempName, TFileAccess access) {
    std::string temp = DirectoryOf(path) + "/" + tempName;
    // mkstemp writes the name it chose into temp, which the rename and unlink below rely on.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        return Failed(TReplaceResult::TStep::Create);
    }
    struct stat old {};
    const mode_t before = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    // Owner only clears the group and other bits: 0644 becomes 0600.
    const mode_t mode = access == TFileAccess::OwnerOnly ? (before & ~(S_IRWXG | S_IRWXO)) : before;
    const bool written = WriteAll(fd, text) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    TReplaceResult result = written ? TReplaceResult{} : Failed(TReplaceResult::TStep::Write);
    // Close can report a write failure that came late; an earlier error is kept over it.
    if (::close(fd) != 0 && result.ok()) {
        result = Failed(TReplaceResult::TStep::Write);
    }
    if (result.ok() && ::rename(temp.c_str(), path.c_str()) != 0) {
        result = Failed(TReplaceResult::TStep::Replace);
    }
    if (!result.ok()) {
        ::unlink(temp.c_str());
        return result;
    }
    SyncDirectory(path);
    return result;
}
