#pragma once

#include <QString>

#include "core/ClockSettings.h"

// The settings record and the file it is kept in: read once when the window is created,
// written once when it closes.
class TSettingsStore {
public:
    // appDir is the program's folder, with its trailing separator.
    explicit TSettingsStore(const QString& appDir);

    const QString& Path() const { return path_; }
    TClockSettings& Record() { return settings_; }
    const TClockSettings& Record() const { return settings_; }

    // Reads the file, every missing or unusable value taking its default.
    void Load();
    // Brings the loaded values into their ranges.
    void Validate();
    // Writes the record; says whether the whole of it reached the file.
    bool Save();

private:
    QString path_;
    TClockSettings settings_;
};
