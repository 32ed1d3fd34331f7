/*
 * Turns market-definition XML into MarketV3 objects while the text is being walked. parse checks
 * the bytes, rewrites the encoding name and hands each element start to onElementStart, which
 * picks a handler by element name. A Market element appends to the caller's list, and the elements
 * after it find their target through lastMarket, so document order alone decides what belongs to
 * what. Nothing is rolled back when the walk fails. holdsMarkets runs the same checks without
 * building anything.
 */
#include "foundation/catalogue/MarketInfoXml.h"

#include "foundation/PinyinKey.h"
#include "platform/Gb18030.h"
#include "platform/Log.h"

namespace nuvela {

namespace {


// Replaces in place and resumes the search behind the inserted text, so a replacement that
// contains the pattern is not matched again. The pattern must not be empty: it would match at
// every position and the loop would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Empty text counts as blank too. Only ASCII white space is recognised, so a name made of
// full-width spaces is not blank.
bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

}  // namespace

// Both arguments are kept as references, so the list and the optional must outlive this object.
MarketInfoXml::MarketInfoXml(std::vector<MarketPtr>& markets, std::optional<LanguageNames>& languageNames)
    : markets_(markets), languageNames_(languageNames) {}

bool MarketInfoXml::parse(std::string bytes) {
    if (!isValidUtf8(bytes)) {
        nlog("market info: not UTF-8 text, no markets");
        return false;
    }
    // The text is already known to be UTF-8 here, so the declaration has to name that encoding
    // before the XML walk reads it. The match is exact in case and covers the whole text, not just
    // the declaration.
    replaceAll(bytes, "GB2312", "utf-8");
    const auto result = walkXmlText(bytes, [this](const XmlElement& element, int) { onElementStart(element); });
    if (!result.ok) nlog("market info: %s", result.error.c_str());
    return result.ok;
}

// Follows the same steps as parse on its own copy, but logs nothing and touches no market list.
bool MarketInfoXml::holdsMarkets(std::string_view bytes) {
    std::string text(bytes);
    if (!isValidUtf8(text)) return false;
    replaceAll(text, "GB2312", "utf-8");
    bool market = false;
    const auto result = walkXmlText(text, [&market](const XmlElement& element, int) {
        if (element.nameIs("Market")) market = true;
    });
    // Seeing a Market is not enough: text that breaks off after its first Market is refused here,
    // whereas parse would keep that market.
    return result.ok && market;
}

// Elements with other names are ignored. No end tags are tracked, so a market stays the target
// until the next Market starts.
void MarketInfoXml::onElementStart(const XmlElement& element) {
    if (element.nameIs("Market")) {
        addMarket(element);
    } else if (element.nameIs("LName")) {
        addLanguageName(element);
    } else if (element.nameIs("SubMarketList")) {
        if (auto* market = lastMarket()) market->setIsGeneral(element.boolAttribute("isGeneral"));
    } else if (element.nameIs("SubMarket")) {
        addSubMarket(element);
    } else if (element.nameIs("Period")) {
        addPeriod(element);
    } else if (element.nameIs("SubTradeTimeList")) {
        if (auto* market = lastMarket()) market->setSubTradeTimeType(element.intAttribute("type"));
    } else if (element.nameIs("SubTradeTime")) {
        addSubTradeTime(element);
    }
}

// Borrowed pointer, null while the list is empty. The list belongs to the caller and may hold
// markets from before this parse, which then count as the last one until a new Market is met.
MarketV3* MarketInfoXml::lastMarket() const { return markets_.empty() ? nullptr : markets_.back().get(); }

void MarketInfoXml::addMarket(const XmlElement& element) {
    auto market = std::make_shared<MarketV3>();
    market->setMarketID(element.intAttribute("MarketID"));
    market->setMarketName(element.attribute("MarketName").value_or(std::string()));
    market->setMarketKind(element.intAttribute("MarketKind"));
    market->setTradeTimeType(element.intAttribute("TradeTimeType"));
    market->setWeekendTrade(element.boolAttribute("WeekendTrade"));
    market->setTimezone(element.attribute("Timezone").value_or(std::string()));
    market->setCloseTime(element.attribute("CloseTime").value_or(std::string()));
    market->setClearTime(element.attribute("ClearTime").value_or(std::string()));
    market->setIsClearTime(element.boolAttribute("isClearTime"));
    // Must come after setMarketName, because the key is made from the stored name.
    market->setMarketNamePinyin(PinyinKey::ofName(market->MarketName()));
    // Appended at the element's start, with only its attributes set, so that the child elements
    // that follow can reach it through lastMarket.
    markets_.push_back(std::move(market));
}

// A repeated Code overwrites the earlier value.
void MarketInfoXml::addLanguageName(const XmlElement& element) {
    if (!languageNames_) return;
    (*languageNames_)[element.attribute("Code").value_or(std::string())] = element.attribute("Value").value_or(std::string());
}

void MarketInfoXml::addSubMarket(const XmlElement& element) {
    auto* market = lastMarket();
    if (market == nullptr) return;
    auto subMarket = std::make_shared<SubMarket>();
    subMarket->setID(element.intAttribute("ID"));
    subMarket->setName(element.attribute("Name").value_or(std::string()));
    // Tests the stored name, so a missing Name attribute is dropped just like one made of spaces.
    if (isBlank(subMarket->Name())) return;
    market->subMarketArray().push_back(std::move(subMarket));
}

void MarketInfoXml::addSubTradeTime(const XmlElement& element) {
    auto* market = lastMarket();
    if (market == nullptr) return;
    auto period = std::make_shared<Period>();
    period->setTradeNub(element.attribute("TradeNub").value_or(std::string()));
    period->setSubMarketID(element.intAttribute("SubMarketID"));
    period->setWeekendTrade(element.boolAttribute("WeekendTrade"));
    period->setTimezone(element.attribute("Timezone").value_or(std::string()));
    period->setCloseTime(element.attribute("CloseTime").value_or(std::string()));
    period->setClearTime(element.attribute("ClearTime").value_or(std::string()));
    period->setIsClearTime(element.boolAttribute("isClearTime"));
    // TradeDays and TradeJoint are set only when present; otherwise the Period defaults (empty
    // text, false) stay.
    if (element.attributes.count("TradeDays")) period->setTradeDays(element.attribute("TradeDays").value_or(std::string()));
    if (element.attributes.count("TradeJoint")) period->setTradeJoint(element.boolAttribute("TradeJoint"));
    // From here on this record is the last sub-trade-time, so the Period elements that follow add
    // their windows to it.
    market->subTradeTimeArray().push_back(std::move(period));
}

void MarketInfoXml::addPeriod(const XmlElement& element) {
    auto* market = lastMarket();
    if (market == nullptr) return;
    auto window = std::make_shared<Period>();
    window->setStart(element.attribute("start").value_or(std::string()));
    window->setStop(element.attribute("stop").value_or(std::string()));
    // A window lacking start or stop has empty text there, not "00:00", and is therefore kept.
    if (window->start() == "00:00" && window->stop() == "00:00") return;
    // Sub-trade-times win as soon as the market has one. For example, Periods 09:00-12:00 and
    // 13:00-16:00 directly after a Market share one container: the first creates it and the second
    // finds it. A Period after a later SubTradeTime goes into that record instead.
    if (!market->subTradeTimeArray().empty()) {
        market->subTradeTimeArray().back()->array().push_back(std::move(window));
    } else if (!market->tradeTimeArray().empty()) {
        market->tradeTimeArray().back()->array().push_back(std::move(window));
    } else {
        // The container has no start or stop of its own; it just groups the windows that belong to
        // the whole market.
        auto container = std::make_shared<Period>();
        container->array().push_back(std::move(window));
        market->tradeTimeArray().push_back(std::move(container));
    }
}

}  // namespace nuvela
