/*
 * Builds the product lists from three bundle resources: the market XML and the two code tables.
 * loadBundle keeps each table twice, as raw records to serve and as parsed products, and joins the
 * products to their markets before addProducts turns them into definitions. A failure that stops
 * the load returns none with the reason in `error`, while a single product that yields no
 * definition is only noted in skipped_.
 */
#include "sim/SimCatalogue.h"

#include "sim/ContractSpecTable.h"
#include "sim/ProductDefinitionFactory.h"
#include "foundation/SampleToT.h"
#include "foundation/catalogue/CodeTableAssembler.h"
#include "foundation/catalogue/CodeTableFile.h"
#include "foundation/catalogue/MarketInfoXml.h"
#include "foundation/catalogue/ProductNameStyle.h"
#include "platform/Bundle.h"
#include "platform/Files.h"
#include "platform/StringsTable.h"

#include <map>
#include <tuple>

namespace nuvela {

namespace {

std::optional<std::string> readResource(const std::string& name, const std::string& type) {
    const auto path = Bundle::pathForResource(name, type);
    if (!path) return std::nullopt;
    return readWholeFile(*path);
}

SimCatalogue::CodeTableFileData rawTable(const std::string& fileName, const std::string& bytes) {
    SimCatalogue::CodeTableFileData table;
    table.fileName = fileName;
    // Bytes too short for a header leave version and count at 0 and the records empty, with just
    // the file name set.
    if (bytes.size() < CodeTableFile::kHeaderSize) return table;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    // Little-endian, put together byte by byte so the host's byte order does not matter: 01 02 00
    // 00 gives 513. The casts come before the shifts because a byte promoted to int could overflow
    // when shifted by 24.
    table.version = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
    table.count = uint32_t(data[4]) | uint32_t(data[5]) << 8;
    // Takes everything after the header; the length is not compared with count.
    table.records.assign(data + CodeTableFile::kHeaderSize, data + bytes.size());
    return table;
}

}  // namespace

std::optional<SimCatalogue> SimCatalogue::loadBundle(const ReferencePrices& prices, const SeededHash& hash,
                                                     std::string& error,
                                                     std::optional<ContractMonths::YearMonth> listedAfter) {
    SimCatalogue catalogue;
    const std::string marketFile = StringsTable::localized("marInfoName", "MarketInfo");
    auto marketXml = readResource(marketFile, "xml");
    auto futuresBytes = readResource("FutureTable", "dat");
    auto stockBytes = readResource("StockTable", "dat");
    // All three are read before the test, so one message covers whichever is absent.
    if (!marketXml || !futuresBytes || !stockBytes) {
        error = "the bundle at " + Bundle::resourceDirectory() + " lacks " + marketFile +
                ".xml, FutureTable.dat or StockTable.dat";
        return std::nullopt;
    }
    std::optional<MarketInfoXml::LanguageNames> noLanguageNames;
    if (!MarketInfoXml(catalogue.markets_, noLanguageNames).parse(std::move(*marketXml))) {
        error = "the market file " + marketFile + ".xml does not parse";
        return std::nullopt;
    }
    // Names as the code tables hold them (simplified Chinese), whatever the bundle's language.
    const SampleToT sampleChange;
    const ProductNameStyle style(ProductNameStyle::Language::Simplified, sampleChange);
    // Must come before both rawTable and the parse, or the served records and the products would
    // list different contracts. The stock table is left alone.
    if (listedAfter) ContractMonths::relistTable(*futuresBytes, *listedAfter);
    catalogue.futuresTable_ = rawTable("FutureTable.dat", *futuresBytes);
    catalogue.stockTable_ = rawTable("StockTable.dat", *stockBytes);
    // The parse takes the bytes by move, so the raw copies above have to be made first.
    auto futures = CodeTableFile::parse(std::move(*futuresBytes), ProductCodeV3::kFutures, style, "FutureTable.dat");
    auto stocks = CodeTableFile::parse(std::move(*stockBytes), ProductCodeV3::kStocks, style, "StockTable.dat");
    // Assembly gets one list of both tables, futures first; the separate lists are still needed
    // below to keep the two kinds apart.
    std::vector<ProductPtr> all = futures.products;
    all.insert(all.end(), stocks.products.begin(), stocks.products.end());
    CodeTableAssembler::assemble(catalogue.markets_, all);

    catalogue.addProducts(futures.products, prices, hash, catalogue.futures_);
    catalogue.addProducts(stocks.products, prices, hash, catalogue.stocks_);
    // One empty side is accepted; only when both are empty does the load fail.
    if (catalogue.futures_.empty() && catalogue.stocks_.empty()) {
        error = "no product of the code tables has a market, a session and a reference price";
        return std::nullopt;
    }
    return catalogue;
}

void SimCatalogue::addProducts(const std::vector<ProductPtr>& products, const ReferencePrices& prices,
                               const SeededHash& hash, std::vector<ProductDefinition>& into) {
    std::map<std::tuple<uint32_t, std::string>, int> listed;  // (market, family) -> contracts so far
    for (const auto& product : products) {
        // A new family starts at rank 0, and the reference lets the increment below update the map
        // in place. The map lives for one call, so futures and stocks are ranked separately.
        int& rank = listed[{product->Market(), ContractSpecTable::familyOf(product->Alias())}];
        auto definition = ProductDefinitionFactory::make(*product, rank, prices, hash);
        // Counted even when no definition came out: if the second of three contracts fails, the
        // third still has rank 2.
        ++rank;
        if (definition) {
            into.push_back(std::move(*definition));
        } else {
            skipped_.push_back(product->Alias());
        }
    }
}

}  // namespace nuvela
