#pragma once

#include <string>

// Which part of replacing a file failed, and the system's error number for it.
struct TReplaceResult {
    enum class TStep { None, Create, Write, Replace };

    TStep failedAt = TStep::None;
    int error = 0;

    bool ok() const { return failedAt == TStep::None; }
};

// Who may read the new file: whoever could read the old one (anyone, for a new one), or its
// owner alone.
enum class TFileAccess { AsBefore, OwnerOnly };

// Writes the text to a new file beside the target (named from tempName, a pattern ending in
// XXXXXX) with the old file's permissions, 0644 for a new one, less what others may do when it
// is for its owner only, and renames it over the target once it is on disk: a failure leaves the
// old file as it was and no new file behind.
TReplaceResult ReplaceFile(const std::string& path, const std::string& text,
                           const std::string& tempName, TFileAccess access = TFileAccess::AsBefore);

// The folder a path names a file in: "." for a bare name, "/" for a file at the root.
std::string DirectoryOf(const std::string& path);
