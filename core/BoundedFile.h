#pragma once

#include <cstddef>
#include <string>

// A regular file read whole when it holds at most so many bytes, or the step that refused it
// with the system's error number. The file is opened without blocking, so that a pipe named in
// place of a file is refused instead of waited on.
struct TBoundedRead {
    enum class TFailure { None, Open, NotRegular, Read, TooLarge };

    std::string bytes;
    TFailure failure = TFailure::None;
    int error = 0;

    bool ok() const { return failure == TFailure::None; }
};

TBoundedRead ReadBoundedFile(const std::string& path, std::size_t maxBytes);
