#pragma once

#include <string>

#include "core/JournalEntry.h"

// The journal's files in its folder, one a day ("2027-01-01.log"), each entry appended as one
// line and on the disk before the next is written. The folder is made for its owner alone and
// so is each file, as the entries name peers' addresses.
class TJournalFile {
public:
    explicit TJournalFile(std::string folder);
    ~TJournalFile();
    TJournalFile(const TJournalFile&) = delete;
    TJournalFile& operator=(const TJournalFile&) = delete;

    // Appends the entry to the file of its day, whole, and waits until the disk holds it
    // (fdatasync). The system's error number, or 0 once it is written.
    int Append(const TJournalEntry& entry);

    const std::string& Folder() const { return folder_; }

private:
    int OpenDay(const std::string& day);
    void Close();

    std::string folder_;
    std::string day_;
    int fd_ = -1;
};
