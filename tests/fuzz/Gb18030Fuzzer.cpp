// libFuzzer target: GB 18030 decoding of any bytes (wire texts, broker answers, the boot
// answer). A decoded text must be valid UTF-8 that encodes and decodes to itself.
#include "FuzzSupport.h"
#include "platform/Gb18030.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

NUVELA_FUZZ_QUIET_LOGS

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace nuvela;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto utf8 = gb18030ToUtf8(bytes)) {
        fuzz::require(isValidUtf8(*utf8), "decoded text is not UTF-8");
        const auto encoded = utf8ToGb18030(*utf8);
        fuzz::require(encoded.has_value(), "decoded text does not encode");
        fuzz::require(gb18030ToUtf8(*encoded) == utf8, "decoded text does not survive a round trip");
    }
    // The same bytes taken as UTF-8 on their way out.
    if (isValidUtf8(bytes)) (void)utf8ToGb18030(bytes);
    return 0;
}
