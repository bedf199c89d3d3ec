#pragma once

#include <QString>

// The settings file beside the program; where the program's folder is not writable and holds
// no settings file, or is one of the system's program folders (/usr/bin and the like), the one in
// the user's configuration folder.
QString SettingsFilePath(const QString& appDir);
