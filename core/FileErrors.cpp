/*
 * Puts file failures into one line of text, in Japanese or English. ReplaceFileTelling runs the
 * replacement, picks the phrase for the step that failed and has ErrnoText join it to the system's
 * reason. Success gives an empty string, so the result itself tells whether the file was replaced.
 */
#include "core/FileErrors.h"

#include <cerrno>
#include <cstring>

namespace {

// The system's reason in the program's words where it knows them.
std::string JapaneseReason(int error) {
    switch (error) {
        case ENOENT:
            return "ファイルかフォルダがありません";
        case ENOTDIR:
            return "途中にフォルダでないものがあります";
        case EISDIR:
            return "フォルダです";
        case EACCES:
        case EPERM:
            return "権限がありません";
        case ENOSPC:
            return "ディスクに空きがありません";
        case EROFS:
            return "読み出し専用の場所です";
        default:
            // Errors not listed fall back to the C library's text, whose language follows the
            // locale, so a Japanese message may end in another language.
            return std::strerror(error);
    }
}

struct TStepWords {
    const char* create;
    const char* write;
    const char* replace;
};

const TStepWords& StepWords(TFileWords words) {
    // Static, so that the reference returned outlives the call.
    static constexpr TStepWords kEnglish{"cannot create a temporary file", "cannot write",
                                         "cannot replace"};
    static constexpr TStepWords kJapanese{"一時ファイルを作れません", "書き込めません",
                                          "ファイルを置き換えられません"};
    return words == TFileWords::Japanese ? kJapanese : kEnglish;
}

}  // namespace

// For ENOSPC on a write, English gives "cannot write: " and the system's text, Japanese "書き込めません
// (ディスクに空きがありません)".
std::string ErrnoText(const std::string& what, int error, TFileWords words) {
    if (words == TFileWords::Japanese) {
        return what + " (" + JapaneseReason(error) + ")";
    }
    return what + ": " + std::strerror(error);
}

std::string ReplaceFileTelling(const std::string& path, const std::string& text,
                               const std::string& tempName, TFileWords words, TFileAccess access) {
    const TReplaceResult replaced = ReplaceFile(path, text, tempName, access);
    const TStepWords& steps = StepWords(words);
    switch (replaced.failedAt) {
        case TReplaceResult::TStep::None:
            return {};
        case TReplaceResult::TStep::Create:
            // The error number is the one kept in the result, not errno, which the clean-up after
            // a failure may have changed.
            return ErrnoText(steps.create, replaced.error, words);
        case TReplaceResult::TStep::Write:
            return ErrnoText(steps.write, replaced.error, words);
        case TReplaceResult::TStep::Replace:
            break;
    }
    return ErrnoText(steps.replace, replaced.error, words);
}
