/*
 * Builds journal entries and hands them to the writer. Record and AddNote fill in the moment,
 * kind, source and fields, and both end in Write, which adds the trust standing at that time. The
 * source comes from source_, which a TFrom swaps for as long as it lives. Failures return from the
 * writer as a signal and are passed on once.
 */
#include "journal/Journal.h"

#include <cstring>
#include <utility>

#include "model/RoomText.h"

namespace {

// The options as a shell would take them back: a word with a space, a quote or a backslash in
// double quotes.
std::string ArgumentsText(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        if (!text.empty()) {
            text += ' ';
        }
        // An empty argument is quoted too, or it would vanish from the text.
        if (!argument.empty() && argument.find_first_of(" \"\\'") == std::string::npos) {
            text += argument;
            continue;
        }
        text += '"';
        for (const char c : argument) {
            // Inside the quotes only these two need a backslash: say "hi" becomes "say \"hi\"",
            // while a single quote stays bare.
            if (c == '"' || c == '\\') {
                text += '\\';
            }
            text += c;
        }
        text += '"';
    }
    return text;
}

}  // namespace

// Puts the new source in place and keeps the old one in a single step. Nested guards must end in
// reverse order, or an inner source would be put back after its time.
TJournal::TFrom::TFrom(TJournal& journal, std::string source)
    : journal_(journal), before_(std::exchange(journal.source_, std::move(source))) {}

TJournal::TFrom::~TFrom() {
    journal_.source_ = std::move(before_);
}

TJournal::TJournal(const TTimeSource& time, const std::string& folder, QObject* parent)
    : QObject(parent), time_(time), folder_(folder), writer_(folder) {
    connect(&writer_, &TJournalWriter::failed, this, &TJournal::Failed);
}

void TJournal::Record(const char* kind, std::map<std::string, std::string> fields,
                      const std::string& source) {
    TJournalEntry entry;
    entry.at = TruncateTime(time_.LocalNow(), false);
    entry.kind = kind;
    entry.source = source.empty() ? source_ : source;
    entry.fields = std::move(fields);
    Write(std::move(entry));
}

void TJournal::Write(TJournalEntry entry) {
    entry.trust = trust_;
    writer_.Write(entry);
}

TApplyResult TJournal::AddNote(const QString& text, std::optional<TDateTime> typingBegan) {
    // Checked before an entry is made, so a refused note leaves no trace in the journal.
    TApplyResult checked = CheckNote(text);
    if (!checked.ok) {
        return checked;
    }
    TJournalEntry entry;
    entry.at = TruncateTime(typingBegan.value_or(time_.LocalNow()), false);
    entry.kind = JournalKind::kNote;
    entry.source = source_;
    // Trims the ends and turns each run of white space, line breaks included, into one space.
    // TJournalStore::AddNote shapes its copy the same way and the two must stay alike.
    entry.fields = {{"text", text.simplified().toStdString()}};
    Write(std::move(entry));
    return {};
}

void TJournal::NoteRequest(const TRequestOrigin& origin, const TApplyResult& result) {
    std::map<std::string, std::string> fields{{"args", ArgumentsText(origin.arguments)}};
    if (!origin.call.empty()) {
        fields.emplace("call", origin.call);
    }
    if (!result.ok) {
        fields.emplace("refused", result.error);
    }
    Record(JournalKind::kRequest, std::move(fields), origin.source);
}

void TJournal::NoteWebServer(const QString& state, const QString& address) {
    Record(JournalKind::kWeb, {{"state", state.toStdString()}, {"address", address.toStdString()}});
}

void TJournal::Failed(int error, const QString& path) {
    if (failureTold_) {
        return;
    }
    // Never set back, so later failures pass in silence for the rest of this journal's life.
    failureTold_ = true;
    emit failed(QStringLiteral("the journal cannot be written to %1: %2")
                    .arg(path, QString::fromLocal8Bit(std::strerror(error))));
}
