#include "model/SettingsStore.h"

#include <QFile>
#include <QFileInfo>

#include "core/PrivateFiles.h"
#include "core/SettingsFile.h"
#include "model/SettingsLocation.h"

TSettingsStore::TSettingsStore(const QString& appDir) : path_(SettingsFilePath(appDir)) {}

TSettingsStore TSettingsStore::LoadedFrom(const QString& appDir) {
    TSettingsStore store(appDir);
    store.Load();
    store.Validate();
    return store;
}

void TSettingsStore::Load() {
    const std::string path = QFile::encodeName(path_).toStdString();
    LoadSettings(settings_, path);
    LoadAddedSections(audience_, sounds_, path);
}

void TSettingsStore::Validate() {
    ValidateSettings(settings_);
}

// The user's configuration folder may not exist yet; it is made, for the user alone, only when
// something is to be written into it.
bool TSettingsStore::Save() {
    return SaveSettings(settings_, audience_, PathToWrite()).ok;
}

std::string TSettingsStore::PathToWrite() const {
    MakePrivateFolder(QFile::encodeName(QFileInfo(path_).absolutePath()).toStdString());
    return QFile::encodeName(path_).toStdString();
}
