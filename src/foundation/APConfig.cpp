/*
 * Walks config.xml once and hands each element on by its name: quote sites to the two lists of
 * HqSite, trade sites to TradeSite, the settings to this object. load() empties all of these
 * before it looks for the file, so a failed load leaves nothing from an earlier one.
 * loginProblem() judges the outcome and therefore needs load() to have run.
 */
#include "foundation/APConfig.h"

#include "foundation/HqSite.h"
#include "foundation/TradeSite.h"
#include "platform/Bundle.h"
#include "platform/Log.h"
#include "platform/StringsTable.h"
#include "platform/Xml.h"

namespace nuvela {

namespace {

std::shared_ptr<HqSite> hqSiteOf(const XmlElement& element) {
    return std::make_shared<HqSite>(element.attribute("name"), element.attribute("ip"),
                                    element.attribute("socketport"), element.attribute("httpport"),
                                    element.attribute("stockIp"), element.attribute("stockPort"));
}

std::shared_ptr<TradeSite> tradeSiteOf(const XmlElement& element) {
    return std::make_shared<TradeSite>(element.attribute("name"), element.attribute("ip"), element.attribute("port"),
                                       element.attribute("type"), element.attribute("protocol"));
}

}  // namespace

APConfig& APConfig::getInstance() {
    static APConfig* config = new APConfig;
    return *config;
}

// Creating the instance also empties the site lists, so sites added to them before the first
// getInstance() are lost.
APConfig::APConfig() { reset(); }

void APConfig::reset() {
    // Each text becomes an empty string rather than an absent value; absence arises only from a
    // missing attribute.
    for (Text* field : {&appUpdateUrl_, &appDownloadUrl_, &appVersion_, &appBuildVersion_, &appName_, &registerUrl_,
                        &helpUrl_, &phoneUrl_}) {
        *field = std::string();
    }
    HqSite::getInstance().arrayHqSite().clear();
    HqSite::getInstance().arrayHqSiteV2().clear();
    TradeSite::getInstance().array().clear();
    configFound_ = false;
}

void APConfig::load() {
    reset();
    const std::optional<std::string> path = Bundle::pathForResource("config", "xml");
    if (!path) {
        nlog("config.xml: not in the bundle");
        return;
    }
    // Set before parsing, so a malformed file still counts as found and loginProblem() goes on to
    // judge the sites read from it.
    configFound_ = true;
    const XmlWalkResult result =
        walkXmlFile(*path, [this](const XmlElement& element, int) { parserDidStartElement(element); });
    if (!result.ok) nlog("config.xml: %s", result.error.c_str());
}

// Names are compared exactly (case counts); every value stays a text.
void APConfig::parserDidStartElement(const XmlElement& element) {
    if (element.name == "hqSitItem") {
        HqSite::getInstance().arrayHqSite().push_back(hqSiteOf(element));
    } else if (element.name == "hqSitItemV2") {
        HqSite::getInstance().arrayHqSiteV2().push_back(hqSiteOf(element));
    } else if (element.name == "Genernal") {
        // All eight texts are assigned together: a second such element replaces the first
        // entirely, and an attribute it lacks turns the earlier value absent.
        appUpdateUrl_ = element.attribute("AppUpdateUrl");
        appDownloadUrl_ = element.attribute("AppDownloadUrl");
        appVersion_ = element.attribute("AppVersion");
        appBuildVersion_ = element.attribute("AppBuildVersion");
        appName_ = element.attribute("AppName");
        registerUrl_ = element.attribute("RegisterUrl");
        helpUrl_ = element.attribute("HelpUrl");
        phoneUrl_ = element.attribute("PhoneUrl");
    } else if (element.name == "site") {
        TradeSite::getInstance().array().push_back(tradeSiteOf(element));
    }
}

std::optional<std::string> APConfig::loginProblem() const {
    if (!configFound_) return StringsTable::localized("configMissingTip", "config.xml is missing");
    const HqSite::List& sites = HqSite::getInstance().arrayHqSite();
    // Only the first site of the first list counts; a usable second one, or one in the V2 list,
    // does not help. The empty test must stay in front, as front() needs an element.
    if (sites.empty() || !sites.front()->isUsableForLogin()) {
        return StringsTable::localized("siteUnusableTip", "no usable quote site in config.xml");
    }
    return std::nullopt;
}

}  // namespace nuvela
