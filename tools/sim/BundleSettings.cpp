/*
 * Walks the configuration text once and overwrites the defaults of BundleSettings with the usable
 * values it meets. load feeds it the bundle's file and turns to the bundle's own info only for a
 * version the file didn't give.
 */
#include "sim/BundleSettings.h"

#include "platform/Bundle.h"
#include "platform/Files.h"
#include "platform/Xml.h"

namespace nuvela {

namespace {

void takePort(const XmlElement& element, const char* attribute, int& port) {
    const int value = element.intAttribute(attribute);
    // Anything outside 1 to 65535 leaves the port as it was: 70000 in socketport keeps the boot
    // port at 7001.
    if (value > 0 && value <= 65535) port = value;
}

}  // namespace

BundleSettings BundleSettings::fromText(const std::string& configXml) {
    BundleSettings settings;
    bool site = false;
    bool siteV2 = false;
    walkXmlText(configXml, [&](const XmlElement& element, int) {
        if (element.name == "hqSitItem" && !site) {
            // Set even when the ports are unusable, so a later hqSitItem never fills them in.
            site = true;
            takePort(element, "socketport", settings.bootPort);
            takePort(element, "stockPort", settings.stockPort);
            takePort(element, "httpport", settings.httpPort);
        } else if (element.name == "hqSitItemV2" && !siteV2) {
            siteV2 = true;
            takePort(element, "socketport", settings.newsPort);
        } else if (element.name == "site") {
            TradeSiteSetting trade{element.attribute("type").value_or(""), element.attribute("protocol").value_or("")};
            takePort(element, "port", trade.port);
            // The port starts at 0, so 0 here means takePort refused the value.
            if (trade.port != 0) settings.tradeSites.push_back(std::move(trade));
        } else if (element.name == "Genernal") {
            settings.appVersion = element.attribute("AppVersion").value_or(settings.appVersion);
        }
    });
    return settings;
}

BundleSettings BundleSettings::load() {
    const auto path = Bundle::pathForResource("config", "xml");
    const auto text = path ? readWholeFile(*path) : std::nullopt;
    BundleSettings settings = fromText(text.value_or(std::string()));
    if (settings.appVersion.empty()) settings.appVersion = Bundle::infoValue("AppVersion").value_or("");
    return settings;
}

}  // namespace nuvela
