#pragma once

#include <string>

// Makes the folder, and any missing above it, each for its owner alone. The system's error
// number, or 0 once the folder is there.
int MakePrivateFolder(const std::string& path);

// Takes from an existing file what anyone but its owner may do with it. The system's error
// number, or 0 once nobody else may read or write it.
int KeepToOwner(const std::string& path);
