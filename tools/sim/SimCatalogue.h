#pragma once
// The sample market's products, read from the application bundle exactly as the client
// reads them: the market-definition XML (markets, sub-markets, trading sessions) and the
// futures and stock code tables, parsed and assembled by the catalogue code. Nothing is
// copied into a data directory. Each product becomes a ProductDefinition with the same
// code index, name and decimals as the bundle, and the raw code-table records are kept
// for the servers' code-table answers.
#include "sim/ContractMonths.h"
#include "sim/ProductDefinition.h"
#include "sim/ReferencePrices.h"
#include "sim/SeededHash.h"
#include "foundation/catalogue/MarketV3.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nuvela {

class SimCatalogue {
public:
    struct CodeTableFileData {
        std::string fileName;       // "FutureTable.dat" or "StockTable.dat"
        uint32_t version = 0;
        uint32_t count = 0;
        std::vector<uint8_t> records;  // the 104-byte records, as in the file
    };

    // From the bundle (Bundle::resourceDirectory). None, with a reason, when the market
    // file or a code table is missing or yields no tradable product. With `listedAfter`,
    // the futures contracts are the ones listed after that month (ContractMonths), in the
    // products and in the code table served alike; without it, the bundle's as they are.
    static std::optional<SimCatalogue> loadBundle(const ReferencePrices& prices, const SeededHash& hash,
                                                  std::string& error,
                                                  std::optional<ContractMonths::YearMonth> listedAfter = std::nullopt);

    const std::vector<ProductDefinition>& futures() const { return futures_; }
    const std::vector<ProductDefinition>& stocks() const { return stocks_; }
    // The assembled markets of both code tables, with their products.
    const std::vector<MarketPtr>& markets() const { return markets_; }
    const CodeTableFileData& futuresTable() const { return futuresTable_; }
    const CodeTableFileData& stockTable() const { return stockTable_; }
    // Products of the code tables left out: no market or session, or no reference price.
    const std::vector<std::string>& skipped() const { return skipped_; }

private:
    void addProducts(const std::vector<ProductPtr>& products, const ReferencePrices& prices, const SeededHash& hash,
                     std::vector<ProductDefinition>& into);

    std::vector<MarketPtr> markets_;
    std::vector<ProductDefinition> futures_;
    std::vector<ProductDefinition> stocks_;
    CodeTableFileData futuresTable_;
    CodeTableFileData stockTable_;
    std::vector<std::string> skipped_;
};

}  // namespace nuvela
