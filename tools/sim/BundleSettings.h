#pragma once
// What the simulator takes from the bundle's config.xml, so that a client built from the
// same bundle finds it: the boot port and the stock port of the first quote site
// ("hqSitItem" socketport and stockPort), the news port of the first second-generation
// site ("hqSitItemV2" socketport), its HTTP port (httpport), and the release date the
// update check compares ("Genernal" AppVersion), and the broker gateways of its trade
// sites ("site": type, protocol, port). The futures quote port is not in the file (the
// boot server's list names it).
#include <string>
#include <vector>

namespace nuvela {

struct TradeSiteSetting {
    std::string type;
    std::string protocol;
    int port = 0;
};

struct BundleSettings {
    int bootPort = 7001;
    int futuresPort = 7002;
    int stockPort = 7003;
    int newsPort = 7004;
    int httpPort = 8080;
    std::string appVersion;
    std::vector<TradeSiteSetting> tradeSites;  // in file order; sites without a usable port left out

    // From the bundle's config.xml; the defaults above where it says nothing usable.
    static BundleSettings load();
    static BundleSettings fromText(const std::string& configXml);
};

}  // namespace nuvela
