#pragma once
// Builds the markets of the catalogue from the market-definition XML. Only element
// starts act (names compared ignoring case, attributes by exact name); every element
// works on the last market defined so far:
//
//   Market            a new market (id, name, kind, trade-time type, zone ...)
//   LName             Code -> Value into the language-name dictionary, when there is one
//   SubMarketList     isGeneral of the last market
//   SubMarket         a sub-market (dropped when its Name is blank)
//   SubTradeTimeList  SubTradeTimeType of the last market
//   SubTradeTime      a sub-trade-time of the last market
//   Period            a trading window (dropped when it runs "00:00" to "00:00"), placed
//                     into the last sub-trade-time, else into the last trade-time
//                     container, else into a new container
#include "foundation/catalogue/MarketV3.h"
#include "platform/Xml.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvela {

class MarketInfoXml {
public:
    using LanguageNames = std::map<std::string, std::string>;

    // New markets are appended to `markets`; LName entries go to `languageNames` when it
    // holds a dictionary.
    MarketInfoXml(std::vector<MarketPtr>& markets, std::optional<LanguageNames>& languageNames);

    // Parses the file's bytes: read as UTF-8 whatever the declaration says ("GB2312" in
    // the text becomes "utf-8"). Bytes that are not UTF-8 give no markets. A parse error
    // ends parsing; what was built before it stays. False (logged) on either failure.
    bool parse(std::string bytes);
    // True when the bytes parse to the end and define at least one market: the check of
    // a market file copied into the data directory.
    static bool holdsMarkets(std::string_view bytes);

    void onElementStart(const XmlElement& element);

private:
    MarketV3* lastMarket() const;
    void addMarket(const XmlElement& element);
    void addLanguageName(const XmlElement& element);
    void addSubMarket(const XmlElement& element);
    void addSubTradeTime(const XmlElement& element);
    void addPeriod(const XmlElement& element);

    std::vector<MarketPtr>& markets_;
    std::optional<LanguageNames>& languageNames_;
};

}  // namespace nuvela
