/*
 * Creates missing folders with access for their owner alone and strips group and other permissions
 * from a file that already exists, passing errno back on failure.
 */
#include "core/PrivateFiles.h"

#include <sys/stat.h>

#include <cerrno>

namespace {

constexpr mode_t kOthersAccess = S_IRWXG | S_IRWXO;

int MakeFolder(const std::string& path) {
    if (::mkdir(path.c_str(), S_IRWXU) == 0) {
        return 0;
    }
    struct stat there {};
    // A folder that is already there counts as success and keeps the mode it has.
    return errno == EEXIST && ::stat(path.c_str(), &there) == 0 && S_ISDIR(there.st_mode) ? 0
                                                                                          : errno;
}

}  // namespace

int MakePrivateFolder(const std::string& path) {
    // Searching from 1 skips a leading slash: "/a/b" makes "/a" in the loop and "/a/b" after it.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        if (const int error = MakeFolder(path.substr(0, slash)); error != 0) {
            return error;
        }
    }
    return path.empty() || path.back() == '/' ? 0 : MakeFolder(path);
}

int KeepToOwner(const std::string& path) {
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) {
        return errno;
    }
    if ((file.st_mode & kOthersAccess) == 0) {
        return 0;
    }
    // 07777 drops the file-type bits, so a regular file's 0640 becomes 0600.
    return ::chmod(path.c_str(), file.st_mode & 07777 & ~kOthersAccess) == 0 ? 0 : errno;
}
