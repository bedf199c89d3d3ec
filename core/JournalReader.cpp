/*
 * Cuts a stream of bytes into lines: Feed gathers a line in line_ across calls, and EndLine parses
 * it at its newline and resets for the next.
 */
#include "core/JournalReader.h"

#include "core/JournalLine.h"

void TJournalReader::Feed(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t newline = bytes.find('\n');
        // Without a newline the count is npos and the piece is all that remains; it waits in line_
        // for the next call.
        const std::string_view piece = bytes.substr(0, newline);
        if (!skipping_) {
            if (line_.size() + piece.size() > kMaxJournalLineBytes) {
                skipping_ = true;
                line_.clear();
            } else {
                line_.append(piece);
            }
        }
        if (newline == std::string_view::npos) {
            return;
        }
        EndLine();
        bytes.remove_prefix(newline + 1);
    }
}

void TJournalReader::EndLine() {
    if (!skipping_) {
        if (auto entry = ReadJournalLine(line_)) {
            entries_.push_back(std::move(*entry));
        }
    }
    skipping_ = false;
    line_.clear();
}

std::vector<TJournalEntry> ReadJournalText(std::string_view text) {
    TJournalReader reader;
    reader.Feed(text);
    return reader.TakeEntries();
}
