#pragma once

#include <QString>
#include <string>

#include "core/AudienceSettings.h"
#include "core/ClockSettings.h"
#include "core/SoundSettings.h"

// The settings record, the sections added beside it, and the file they are kept in: read once
// as the program starts, written once when the main window closes.
class TSettingsStore {
public:
    // appDir is the program's folder, with its trailing separator.
    explicit TSettingsStore(const QString& appDir);
    // The store as the program starts with it: read, and its values brought into their ranges.
    static TSettingsStore LoadedFrom(const QString& appDir);

    const QString& Path() const { return path_; }
    // The file's path for a section's own save, with its folder made first: an installed
    // program's configuration folder does not exist before its first save.
    std::string PathToWrite() const;
    TClockSettings& Record() { return settings_; }
    const TClockSettings& Record() const { return settings_; }
    TAudienceSettings& Audience() { return audience_; }
    const TSoundSettings& Sounds() const { return sounds_; }

    // Reads the file, every missing or unusable value taking its default.
    void Load();
    // Brings the loaded values into their ranges.
    void Validate();
    // Writes the record; says whether the whole of it reached the file.
    bool Save();

private:
    QString path_;
    TClockSettings settings_;
    TAudienceSettings audience_;
    TSoundSettings sounds_;
};
