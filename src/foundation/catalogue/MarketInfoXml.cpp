#include "foundation/catalogue/MarketInfoXml.h"

#include "foundation/Pinyin.h"
#include "foundation/catalogue/AttributeReader.h"
#include "platform/Gb18030.h"
#include "platform/Log.h"

namespace nuvela {

namespace {

using A = AttributeReader;

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

}  // namespace

MarketInfoXml::MarketInfoXml(std::vector<MarketPtr>& markets, std::optional<LanguageNames>& languageNames)
    : markets_(markets), languageNames_(languageNames) {}

bool MarketInfoXml::parse(std::string bytes) {
    if (!isValidUtf8(bytes)) {
        nlog("market info: not UTF-8 text, no markets");
        return false;
    }
    replaceAll(bytes, "GB2312", "utf-8");
    const auto result = walkXmlText(bytes, [this](const XmlElement& element, int) { onElementStart(element); });
    if (!result.ok) nlog("market info: %s", result.error.c_str());
    return result.ok;
}

void MarketInfoXml::onElementStart(const XmlElement& element) {
    if (element.nameIs("Market")) {
        addMarket(element);
    } else if (element.nameIs("LName")) {
        addLanguageName(element);
    } else if (element.nameIs("SubMarketList")) {
        if (auto* market = lastMarket()) market->setIsGeneral(A::objectBoolForKey(element, "isGeneral"));
    } else if (element.nameIs("SubMarket")) {
        addSubMarket(element);
    } else if (element.nameIs("Period")) {
        addPeriod(element);
    } else if (element.nameIs("SubTradeTimeList")) {
        if (auto* market = lastMarket()) market->setSubTradeTimeType(A::objectIntForKey(element, "type"));
    } else if (element.nameIs("SubTradeTime")) {
        addSubTradeTime(element);
    }
}

MarketV3* MarketInfoXml::lastMarket() const { return markets_.empty() ? nullptr : markets_.back().get(); }

void MarketInfoXml::addMarket(const XmlElement& element) {
    auto market = std::make_shared<MarketV3>();
    market->setMarketID(A::objectIntForKey(element, "MarketID"));
    market->setMarketName(A::objectTextForKey(element, "MarketName"));
    market->setMarketKind(A::objectIntForKey(element, "MarketKind"));
    market->setTradeTimeType(A::objectIntForKey(element, "TradeTimeType"));
    market->setWeekendTrade(A::objectBoolForKey(element, "WeekendTrade"));
    market->setTimezone(A::objectTextForKey(element, "Timezone"));
    market->setCloseTime(A::objectTextForKey(element, "CloseTime"));
    market->setClearTime(A::objectTextForKey(element, "ClearTime"));
    market->setIsClearTime(A::objectBoolForKey(element, "isClearTime"));
    market->setMarketNamePinyin(Pinyin::chineseCharactersToPinyin(market->MarketName()));
    markets_.push_back(std::move(market));
}

void MarketInfoXml::addLanguageName(const XmlElement& element) {
    if (!languageNames_) return;
    (*languageNames_)[A::objectTextForKey(element, "Code")] = A::objectTextForKey(element, "Value");
}

void MarketInfoXml::addSubMarket(const XmlElement& element) {
    auto* market = lastMarket();
    if (market == nullptr) return;
    auto subMarket = std::make_shared<SubMarket>();
    subMarket->setID(A::objectIntForKey(element, "ID"));
    subMarket->setName(A::objectTextForKey(element, "Name"));
    if (isBlank(subMarket->Name())) return;
    market->subMarketArray().push_back(std::move(subMarket));
}

void MarketInfoXml::addSubTradeTime(const XmlElement& element) {
    auto* market = lastMarket();
    if (market == nullptr) return;
    auto period = std::make_shared<Period>();
    period->setTradeNub(A::objectTextForKey(element, "TradeNub"));
    period->setSubMarketID(A::objectIntForKey(element, "SubMarketID"));
    period->setWeekendTrade(A::objectBoolForKey(element, "WeekendTrade"));
    period->setTimezone(A::objectTextForKey(element, "Timezone"));
    period->setCloseTime(A::objectTextForKey(element, "CloseTime"));
    period->setClearTime(A::objectTextForKey(element, "ClearTime"));
    period->setIsClearTime(A::objectBoolForKey(element, "isClearTime"));
    if (A::containsKey(element, "TradeDays")) period->setTradeDays(A::objectTextForKey(element, "TradeDays"));
    if (A::containsKey(element, "TradeJoint")) period->setTradeJoint(A::objectBoolForKey(element, "TradeJoint"));
    market->subTradeTimeArray().push_back(std::move(period));
}

void MarketInfoXml::addPeriod(const XmlElement& element) {
    auto* market = lastMarket();
    if (market == nullptr) return;
    auto window = std::make_shared<Period>();
    window->setStart(A::objectTextForKey(element, "start"));
    window->setStop(A::objectTextForKey(element, "stop"));
    if (window->start() == "00:00" && window->stop() == "00:00") return;
    if (!market->subTradeTimeArray().empty()) {
        market->subTradeTimeArray().back()->array().push_back(std::move(window));
    } else if (!market->tradeTimeArray().empty()) {
        market->tradeTimeArray().back()->array().push_back(std::move(window));
    } else {
        auto container = std::make_shared<Period>();
        container->array().push_back(std::move(window));
        market->tradeTimeArray().push_back(std::move(container));
    }
}

}  // namespace nuvela
