/*
 * Carries a programme between disk and memory. Reading takes the file's bytes within a size limit
 * and hands them to the CSV parser; saving formats the whole text first and passes it on to
 * replace the file. Failures come back as text in the result.
 */
#include "core/ProgrammeFile.h"

#include <optional>
#include <utility>

#include "core/BoundedFile.h"
#include "core/FileErrors.h"
#include "core/TextFormats.h"

std::optional<std::string> ReadCsvFileBytes(const std::string& path, std::string& error) {
    TBoundedRead read = ReadBoundedFile(path, kMaxProgrammeFileBytes);
    switch (read.failure) {
        case TBoundedRead::TFailure::None:
            return std::move(read.bytes);
        case TBoundedRead::TFailure::Open:
            error = ErrnoText("ファイルを開けません", read.error, TFileWords::Japanese);
            break;
        case TBoundedRead::TFailure::NotRegular:
            error = "ふつうのファイルではありません";
            break;
        case TBoundedRead::TFailure::Read:
            error = ErrnoText("ファイルを読めません", read.error, TFileWords::Japanese);
            break;
        case TBoundedRead::TFailure::TooLarge:
            // The shift turns the byte limit into MiB, 8388608 >> 20 being 8, so the message
            // follows the constant.
            error = Format("ファイルが大きすぎます (%zu MiB まで)", kMaxProgrammeFileBytes >> 20);
            break;
    }
    return std::nullopt;
}

TProgrammeReadResult ReadProgrammeFile(const std::string& path) {
    std::string error;
    const std::optional<std::string> bytes = ReadCsvFileBytes(path, error);
    if (!bytes) {
        TProgrammeReadResult refused;
        refused.error = error + ": " + path;
        return refused;
    }
    return ParseProgrammeCsv(*bytes);
}

TSaveResult SaveProgrammeFile(const TProgramme& programme, const std::string& path) {
    std::string error = ReplaceFileTelling(path, FormatProgrammeCsv(programme),
                                           ".Pavrelo-programme.XXXXXX", TFileWords::Japanese);
    // Braces evaluate left to right, so the emptiness is read before the string is moved away;
    // keep that order.
    return {error.empty(), std::move(error)};
}
