// libFuzzer target: the user defaults file (defaults.json) as the program reads it at
// start: any bytes in its place give a usable set of defaults, and a file that did not
// read cleanly is never taken for the user's settings.
#include "FuzzSupport.h"
#include "platform/UserDefaults.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    nuvela::setStderrLogging(false);
    const std::string& folder = nuvela::fuzz::scratchFolder();
    ::mkdir((folder + "/nuvela").c_str(), 0700);
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace nuvela;
    UserDefaults& defaults = UserDefaults::getInstance();
    fuzz::writeInput(defaults.path(), data, size);
    defaults.reload();
    const bool clean = defaults.readCleanly();
    for (const char* key : {"language", "lastSite", "tradeDictionary", "TradeSites", "tableHeaders"}) {
        const auto value = defaults.get(key);
        (void)defaults.getString(key);
        fuzz::require(clean || !value, "a file that did not read cleanly gave a value");
    }
    return 0;
}
