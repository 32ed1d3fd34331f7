// libFuzzer target: a broker's answer text read into a reply table, and the verdict
// read from it.
#include "FuzzSupport.h"
#include "trade/TradeReplyTableReader.h"
#include "trade/TradeReplyVerdict.h"

#include <cstddef>
#include <cstdint>
#include <string>

NUVELA_FUZZ_QUIET_LOGS

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace nuvela;
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)TradeReplyTableReader::read(text);
    (void)TradeReplyTableReader::truncateAfterPoint(text);
    (void)TradeReplyVerdict::saysSuccess(text);
    (void)TradeReplyVerdict::saysFailure(text);
    return 0;
}
