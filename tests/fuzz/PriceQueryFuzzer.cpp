// libFuzzer target: a broker's price record (comma-separated fields) as the price query
// splits and takes it.
#include "FuzzSupport.h"
#include "trade/TQueryPrice.h"

#include <cstddef>
#include <cstdint>
#include <string>

NUVELA_FUZZ_QUIET_LOGS

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace nuvela;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto fields = TQueryPrice::splitFields(text);
    std::size_t bytes = 0;
    for (const std::string& field : fields) {
        fuzz::require(field.find(',') == std::string::npos, "a field holds a comma");
        bytes += field.size();
    }
    // A byte that is not UTF-8 reads as U+FFFD (three bytes).
    fuzz::require(bytes <= 3 * size, "fields longer than the record");
    TQueryPrice query;
    query.receiveReply(text);
    fuzz::require(query.respIsSucess() == (fields.size() >= TQueryPrice::kMinFields), "the verdict differs from the count");
    if (query.respIsSucess()) fuzz::require(query.respTable() && query.respTable()->size() == fields.size(), "fields lost");
    return 0;
}
