// libFuzzer target: the bundle's information file (info.json) and the look-up of its keys.
#include "FuzzBundle.h"

#include <cstddef>
#include <cstdint>
#include <string>

NUVELA_FUZZ_BUNDLE_IN_SCRATCH

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace nuvela;
    static const std::string path = fuzz::scratchFolder() + "/info.json";
    fuzz::writeInput(path, data, size);
    for (const char* key : {"AppBuildVersion", "AppVersion", "AppName", ""}) {
        const std::optional<std::string> value = Bundle::infoValue(key);
        fuzz::require(!value || value->size() <= size, "a value longer than the file");
    }
    return 0;
}
