#pragma once
// Market definitions and code tables shared by the catalogue tests.
#include "CatalogueTestSupport.h"

#include "foundation/catalogue/CodeTableV3.h"

#include <memory>
#include <string>
#include <vector>

namespace nuvela::cattest {

// Two futures markets and the two stock markets (5 Shanghai, 6 Shenzhen), all with one
// trade time for the whole market.
inline const char* kFourMarketsXml = R"(<?xml version="1.0" encoding="utf-8"?>
<MarketInfo>
  <Market MarketID="1" MarketName="金属交易所" TradeTimeType="0" Timezone="东8区">
    <SubMarketList><SubMarket ID="1" Name="有色"/><SubMarket ID="2" Name="贵金属"/></SubMarketList>
    <TradeTime><Period start="21:00" stop="01:00"/><Period start="09:00" stop="15:00"/></TradeTime>
  </Market>
  <Market MarketID="2" MarketName="农产品交易所" TradeTimeType="0" Timezone="东8区">
    <TradeTime><Period start="09:00" stop="15:00"/></TradeTime>
  </Market>
  <Market MarketID="5" MarketName="上海证券交易所" TradeTimeType="0" Timezone="东8区">
    <TradeTime><Period start="09:30" stop="11:30"/><Period start="13:00" stop="15:00"/></TradeTime>
  </Market>
  <Market MarketID="6" MarketName="深圳证券交易所" TradeTimeType="0" Timezone="东8区">
    <TradeTime><Period start="09:30" stop="11:30"/><Period start="13:00" stop="15:00"/></TradeTime>
  </Market>
</MarketInfo>
)";

inline RecordSpec future(uint16_t codeIndex, uint16_t market, const std::string& name, const std::string& alias,
                         uint8_t kind = 1) {
    return RecordSpec{codeIndex, market, kind, name, alias, alias + " en", 0, 1, 0};
}

inline RecordSpec stock(uint16_t codeIndex, uint16_t market, const std::string& name, const std::string& alias) {
    return RecordSpec{codeIndex, market, 1, name, alias, alias + " en", 2, 1, 0};
}

// A bundle with the market file and both code tables, and a catalogue over a data
// directory of its own. The catalogue is loaded by load().
class CatalogueFixture {
public:
    CatalogueFixture(const std::string& marketXml, const std::vector<RecordSpec>& futures,
                     const std::vector<RecordSpec>& stocks, const std::string& language = "Hans")
        : bundle(language) {
        bundle.write("MarketInfo.xml", marketXml);
        bundle.write("FutureTable.dat", codeTableBytes(7, futures));
        bundle.write("StockTable.dat", codeTableBytes(9, stocks));
        table = std::make_unique<CodeTableV3>(data.path());
    }
    CodeTableV3& load() {
        table->load();
        return *table;
    }

    TempHome home;
    FixtureBundle bundle;
    TempDir data;
    std::unique_ptr<CodeTableV3> table;
};

inline std::vector<std::string> aliasesOf(const std::vector<ProductPtr>& products) {
    std::vector<std::string> aliases;
    for (const auto& product : products) aliases.push_back(product->Alias());
    return aliases;
}

}  // namespace nuvela::cattest
