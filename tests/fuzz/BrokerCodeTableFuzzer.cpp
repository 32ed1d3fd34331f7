// libFuzzer target: a broker's table of tradable products, read and grouped into markets
// with a product look-up (every code known, or only some), as the trade login stores it.
#include "FuzzSupport.h"
#include "foundation/catalogue/MarketV3.h"
#include "foundation/catalogue/ProductCodeV3.h"
#include "trade/TFindCode.h"

#include <cstddef>
#include <cstdint>
#include <string>

NUVELA_FUZZ_QUIET_LOGS

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace nuvela;
    const std::string reply(reinterpret_cast<const char*>(data), size);
    // Known when the code's first letter is in the first half of the alphabet.
    const RequestTrade::ProductLookup lookup = [](const std::string& alias) -> ProductPtr {
        if (alias.empty() || alias[0] < 'a' || alias[0] > 'm') return nullptr;
        auto product = std::make_shared<ProductCodeV3>();
        product->setAlias(alias);
        return product;
    };
    for (const bool early : {true, false}) {
        TFindCode request;
        if (early) request.setProductLookup(lookup);
        request.receiveReply(reply);
        if (!early) request.resolveCodeTable(lookup);
        if (!request.respIsSucess()) {
            fuzz::require(!request.respTable().has_value(), "a failed answer gave a table");
            continue;
        }
        fuzz::require(request.respTable().has_value(), "a good answer gave no table");
        std::size_t products = 0;
        for (const MarketPtr& market : *request.respTable()) products += market->productCodeArray().size();
        fuzz::require(products <= size, "more products than bytes");
    }
    return 0;
}
