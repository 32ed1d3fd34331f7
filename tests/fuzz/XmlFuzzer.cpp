// libFuzzer target: the XML walker over configuration and market-definition text, and
// the market file reader on top of it. A text that the copy check accepts must give at
// least one market when it is read.
#include "FuzzSupport.h"
#include "foundation/catalogue/MarketInfoXml.h"
#include "platform/Xml.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

NUVELA_FUZZ_QUIET_LOGS

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace nuvela;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t elements = 0;
    (void)walkXmlText(text, [&elements](const XmlElement& element, int) {
        ++elements;
        for (const auto& [key, value] : element.attributes) {
            (void)element.intAttribute(key);
            (void)element.boolAttribute(key);
        }
    });
    std::vector<MarketPtr> markets;
    std::optional<MarketInfoXml::LanguageNames> names{MarketInfoXml::LanguageNames{}};
    const bool parsed = MarketInfoXml(markets, names).parse(std::string(text));
    if (MarketInfoXml::holdsMarkets(text)) fuzz::require(parsed && !markets.empty(), "an accepted market file gave no market");
    return 0;
}
