#pragma once

#include <string>

#include "core/FileReplace.h"

// The words a file's failures are told in: the program's own Japanese where the user reads them,
// the system's English where only the log does.
enum class TFileWords { English, Japanese };

// What failed and the system's reason for the error number.
std::string ErrnoText(const std::string& what, int error, TFileWords words);

// Replaces the file as ReplaceFile does; empty when it was replaced, else which step failed and
// why.
std::string ReplaceFileTelling(const std::string& path, const std::string& text,
                               const std::string& tempName, TFileWords words,
                               TFileAccess access = TFileAccess::AsBefore);
