// libFuzzer target: the strings table's text format (quoted keys and values, escapes,
// comments).
#include "FuzzSupport.h"
#include "platform/StringsTable.h"

#include <cstddef>
#include <cstdint>
#include <string>

NUVELA_FUZZ_QUIET_LOGS

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto entries = nuvela::StringsTable::parse(text);
    nuvela::fuzz::require(entries.size() <= size, "more entries than bytes");
    return 0;
}
