#pragma once

#include <string>
#include <vector>

// Where a request to the clock came from, as the journal records it: the source by its
// journal name (JournalSource; "http 192.0.2.7" over the web), the options as given when they
// came as a command line, and the bus method that asked. Empty for the clock's own doing.
struct TRequestOrigin {
    std::string source;
    std::vector<std::string> arguments;
    std::string call;

    bool operator==(const TRequestOrigin&) const = default;
};
