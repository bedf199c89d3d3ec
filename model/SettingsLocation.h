#pragma once

#include <QString>

// The settings file beside the program; where the program's folder is not writable and holds
// no settings file, the one in the user's configuration folder.
QString SettingsFilePath(const QString& appDir);
