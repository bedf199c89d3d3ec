// Feeds arbitrary bytes to the settings file reader: nothing may crash, every validated field
// must lie in its range, and a saved record must read back the same.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/ClockRules.h"
#include "core/SettingsFile.h"

namespace {

std::string ScratchDirectory() {
    char pattern[] = "/tmp/pavrelo-fuzz-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir == nullptr) {
        std::abort();
    }
    return dir;
}

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dir = ScratchDirectory();
    const std::string input = dir + "/Pavrelo.ini";
    const std::string saved = dir + "/Saved.ini";

    std::FILE* file = std::fopen(input.c_str(), "wb");
    Require(file != nullptr);
    Require(std::fwrite(data, 1, size, file) == size);
    std::fclose(file);

    TClockSettings settings;
    LoadSettings(settings, input);
    ValidateSettings(settings);
    Require(LimitInRange(settings.limith, settings.limitm));
    Require(LeadInRange(settings.warnyllw));
    Require(LeadInRange(settings.warnred));

    // Saving over the fuzzed file keeps its other lines; the entries must still read back.
    ::unlink(saved.c_str());
    Require(::link(input.c_str(), saved.c_str()) == 0);
    Require(SaveSettings(settings, saved).ok);
    TClockSettings again;
    LoadSettings(again, saved);
    Require(again == settings);
    return 0;
}
