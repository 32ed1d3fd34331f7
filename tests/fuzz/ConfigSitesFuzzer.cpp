// libFuzzer target: config.xml as the start reads it: the application settings, the
// quote-site lists and the trade sites, and the strict port reading their users apply.
#include "FuzzBundle.h"
#include "foundation/APConfig.h"
#include "foundation/HqSite.h"
#include "foundation/SitePort.h"
#include "foundation/TradeSite.h"

#include <cstddef>
#include <cstdint>

NUVELA_FUZZ_BUNDLE_IN_SCRATCH

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace nuvela;
    fuzz::writeInput(fuzz::scratchFolder() + "/config.xml", data, size);
    APConfig::getInstance().load();
    const auto port = [](const HqSite::Text& text) {
        const std::optional<int> value = SitePort::parse(text);
        fuzz::require(!value || (*value >= 1 && *value <= 65535), "a port out of range");
    };
    for (const auto* list : {&HqSite::getInstance().arrayHqSite(), &HqSite::getInstance().arrayHqSiteV2()}) {
        fuzz::require(list->size() <= size, "more sites than bytes");
        for (const auto& site : *list) {
            port(site->siteSocketPort());
            port(site->siteStockPort());
            port(site->siteHttpPort());
        }
    }
    for (const auto& site : TradeSite::getInstance().array()) port(site->port());
    (void)APConfig::getInstance().appBuildVersion();
    return 0;
}
