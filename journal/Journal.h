#pragma once

#include <QObject>
#include <QString>
#include <map>
#include <string>

#include "core/JournalEntry.h"
#include "core/LaunchOptions.h"
#include "core/TimeSource.h"
#include "journal/JournalWriter.h"

// The journal of what happened: each entry stamped with the wall clock to the second, the
// clock's trust and where the change came from, and handed to the writer. While a request is
// carried out its source stands for whatever it changes (TFrom).
class TJournal : public QObject {
    Q_OBJECT

public:
    // Names the source of what is recorded for as long as it lives: a request's handler holds
    // one while it applies the request. Sources nest; the outer one comes back after.
    class TFrom {
    public:
        TFrom(TJournal& journal, std::string source);
        ~TFrom();
        TFrom(const TFrom&) = delete;
        TFrom& operator=(const TFrom&) = delete;

    private:
        TJournal& journal_;
        std::string before_;
    };

    // The time source outlives the journal; folder is the journal's own.
    TJournal(const TTimeSource& time, const std::string& folder, QObject* parent = nullptr);

    // Records an entry of the kind now, from the source standing (the given one when set).
    void Record(const char* kind, std::map<std::string, std::string> fields = {},
                const std::string& source = {});
    // The source a change made now comes from; empty when the clock does it itself.
    const std::string& Source() const { return source_; }
    void SetTrust(const std::string& trust) { trust_ = trust; }
    const std::string& Trust() const { return trust_; }

    // A note, with the moment its typing began (now when none is given); checked first.
    TApplyResult AddNote(const QString& text, std::optional<TDateTime> typingBegan = {});
    // A request applied from outside (the command line, the bus, the web), or refused.
    void NoteRequest(const TRequestOrigin& origin, const TApplyResult& result);
    void NoteWebServer(const QString& state, const QString& address);

    const std::string& Folder() const { return folder_; }
    // The entries on the disk so far.
    int Written() const { return writer_.Written(); }

signals:
    // The journal cannot be written, with why; told once, and the clock runs on.
    void failed(const QString& text);

private:
    void Write(TJournalEntry entry);
    void Failed(int error, const QString& path);

    const TTimeSource& time_;
    std::string folder_;
    std::string source_;
    std::string trust_ = "unknown";
    bool failureTold_ = false;
    TJournalWriter writer_;
};
