#pragma once
// The instrument catalogue: the markets with their sub-markets and trading times, and
// every known product bound to its market, sub-market and trade time.
//
// Built once at start-up (load) from three bundle files copied into the data directory on
// first use: the market-definition XML and the futures and stock code tables. The
// server's code-table answers are merged in later (updateCodeTableV3). After every build
// or merge the catalogue is re-assembled, its lookup indexes rebuilt and its four archives
// written (or left pending for the application to write off the start-up path).
//
// Threads: the catalogue has no lock. It is built, merged, searched and reordered on the
// GUI thread only; code-table answers reach it there through MainThread::post.
#include "foundation/SampleToT.h"
#include "foundation/catalogue/CodeTableArchives.h"
#include "foundation/catalogue/CodeTableCounters.h"
#include "foundation/catalogue/MarketV3.h"
#include "foundation/catalogue/ProductListEditor.h"
#include "foundation/catalogue/ProductLookupIndex.h"
#include "foundation/catalogue/ProductNameStyle.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nuvela {

class CodeTableV3 {
public:
    using LanguageNames = std::map<std::string, std::string>;

    static constexpr const char* kFutureTableFile = "FutureTable.dat";
    static constexpr const char* kStockTableFile = "StockTable.dat";

    // The catalogue of the application; its data directory is APData's nuvelaDir.
    static CodeTableV3& getInstance();

    // A catalogue whose bundle copies and archives live in `dataDirectory` (empty: APData's
    // nuvelaDir at the time of use; no data directory at all: nothing is copied or written).
    explicit CodeTableV3(std::string dataDirectory = {});
    CodeTableV3(const CodeTableV3&) = delete;
    CodeTableV3& operator=(const CodeTableV3&) = delete;

    // ---- The catalogue
    const std::vector<MarketPtr>& codeTableArray() const { return codeTableArray_; }
    // Every known product: at start-up the futures then the stocks, each in file order.
    const std::vector<ProductPtr>& productCodeArray() const { return productCodeArray_; }
    // The current products of each code table (file, then server updates).
    const std::vector<ProductPtr>& productCodeFutureArray() const { return productCodeFutureArray_; }
    const std::vector<ProductPtr>& productCodeStockArray() const { return productCodeStockArray_; }
    // Names by language code from LName elements; only loadCodeTableByXml creates it.
    const std::optional<LanguageNames>& productNameChangeLanguageDic() const { return productNameChangeLanguageDic_; }
    uint32_t FileVersion() const { return counters_.FileVersion; }
    uint16_t CodeNum() const { return counters_.CodeNum; }
    uint32_t FileVersionStock() const { return counters_.FileVersionStock; }
    uint32_t CodeNumStock() const { return counters_.CodeNumStock; }
    const CodeTableCounters& counters() const { return counters_; }
    const SampleToT& sampleChange() const { return sampleChange_; }

    // ---- Start-up build
    // loadMarketInfoXml, loadLocalCodeTable, then the user default "language" takes the
    // strings table's "language".
    void load();
    // Empties every list, then reads the market-definition XML (bundle resource named by
    // the strings table's "marInfoName", type "xml").
    void loadMarketInfoXml();
    // Reads another market-definition XML the same way, collecting its LName entries into
    // a new productNameChangeLanguageDic; empties no list.
    void loadCodeTableByXml(const std::string& resourceName);
    // Both code-table files (futures as type 0, stocks as type 1), then assembly.
    void loadLocalCodeTable();
    // The products of one code-table file; also sets that table's version and count.
    std::vector<ProductPtr> loadCodeTable(const std::string& fileName, int32_t productCodeType);

    // ---- Server updates
    // Merges a code-table answer: `data` holds the 104-byte records (no header).
    //  - count 0 or no data: nothing changes, not even the version;
    //  - "FutureTable.dat" updates the futures, "StockTable.dat" the stocks; any other file
    //    name is ignored (logged);
    //  - the count is capped by the whole records present (logged);
    //  - update-all: that type's products become the new records, and productCodeArray the
    //    other type's current products followed by them;
    //  - otherwise each record replaces the product of the same type and code index in
    //    place, or is appended when there is none;
    //  - the file's record count is kept; then the catalogue is re-assembled.
    void updateCodeTableV3(const std::string& fileName, uint32_t fileVersion, bool isUpdateAll,
                           uint32_t codeTableNum, const std::vector<uint8_t>& data);

    // ---- Assembly and archives
    // Binds products to markets, sub-markets and trade times, rebuilds the lookup indexes,
    // then saves the archives (or marks them pending when archiving is deferred).
    void assemblyCodeTableV3();
    void save();  // encodes and writes the four archives now
    // Deferred archiving keeps the start-up path free of the archive writes: assemblies
    // only mark the archives pending, and the application later encodes them (here, on the
    // GUI thread) and writes them wherever it likes (CodeTableArchives::writeAll).
    void setArchivesDeferred(bool deferred) { archivesDeferred_ = deferred; }
    bool archivesPending() const { return archivesPending_; }
    CodeTableArchives encodeArchives();  // clears the pending mark

    // ---- Searches and lookups (products of no market are never found)
    // Products whose pinyin, Alias, Alias2 or Name contains the text ignoring case, the
    // pinyin also where a character read in several ways is typed with another reading's
    // initial ("zsyh" finds 招商银行, stored "zsyx"); markets in order, products in list
    // order, each product once per market. The empty text finds nothing. Markets likewise
    // by their name's pinyin or their name.
    std::vector<ProductPtr> searchProduct(const std::string& text) const;
    std::vector<MarketPtr> searchMarket(const std::string& text) const;
    // The first product, markets and products in list order, with the code index.
    ProductPtr getProductCodeV3ByCodeIndex(int32_t codeIndex) const;
    ProductPtr getProductCodeV3ByCodeIndexForFuture(int32_t codeIndex) const;  // markets other than 5 and 6
    ProductPtr getProductCodeV3ByCodeIndexForStock(int32_t codeIndex) const;   // markets 5 and 6
    // The lookup of quote records: the product of that type (ProductCodeV3::kFutures or
    // kStocks, the type of the client that delivered the record) and code index.
    ProductPtr getProductCodeV3ByTypedCodeIndex(int32_t productCodeType, int32_t codeIndex) const;
    ProductPtr getProductCodeV3ByAlias(const std::string& alias) const;
    // The zone of the product's sub-trade-time (markets with a trade time per sub-market)
    // or of its market; none for a product of no market.
    std::optional<std::string> getTimeZoneStringByProductCode(const ProductPtr& product) const;
    int32_t getTimeZoneByProductCode(const ProductPtr& product) const;  // 8 without a zone
    static int32_t stringToTimezone(const std::optional<std::string>& zoneName);
    // The trading windows for the charts; none for a product of no market.
    PeriodPtr getTradeTimePeriodByProductCode(const ProductPtr& product) const;
    PeriodPtr periodOfProductCodeV3(const ProductPtr& product) const;

    // ---- Ordering (in memory only; an index outside its list makes an operation do nothing)
    void upDateProductCodeV3(int32_t marketIndex);
    void upDateSubMarketProductCodeV3(int32_t marketIndex, int32_t subMarketIndex);
    // The positions of the inserted block; empty when nothing was new.
    std::vector<int32_t> addProductCodeV3ArrayInMarketV3(int32_t position, int32_t marketIndex,
                                                         const std::vector<ProductPtr>& productArray);
    std::vector<int32_t> addProductCodeV3ArrayInSubMarket(int32_t position, int32_t marketIndex,
                                                          int32_t subMarketIndex,
                                                          const std::vector<ProductPtr>& productArray);
    void addProductCodeV3InMarketV3(int32_t position, int32_t marketIndex, const ProductPtr& product);
    void addProductCodeV3InSubMarket(int32_t position, int32_t marketIndex, int32_t subMarketIndex,
                                     const ProductPtr& product);
    void moveUpProductCodeV3(int32_t i, int32_t marketIndex);
    void moveDownProductCodeV3(int32_t i, int32_t marketIndex);
    void moveUpEndProductCodeV3(int32_t i, int32_t marketIndex);
    void moveDownEndProductCodeV3(int32_t i, int32_t marketIndex);
    void moveUpSubMarketProductCodeV3(int32_t i, int32_t marketIndex, int32_t subMarketIndex);
    void moveDownSubMarketProductCodeV3(int32_t i, int32_t marketIndex, int32_t subMarketIndex);
    void moveUpEndSubMarketProductCodeV3(int32_t i, int32_t marketIndex, int32_t subMarketIndex);
    void moveDownEndSubMarketProductCodeV3(int32_t i, int32_t marketIndex, int32_t subMarketIndex);

private:
    std::string dataDirectory() const;
    std::optional<std::string> dataPath(const std::string& fileName) const;
    std::optional<std::string> readMarketInfo(const std::string& resourceName) const;
    static std::optional<int32_t> productCodeTypeOfFile(const std::string& fileName);
    void mergeRecords(int32_t type, bool isUpdateAll, std::vector<ProductPtr> records);
    std::vector<ProductPtr>& productsOfType(int32_t type);
    MarketV3* marketAt(int32_t marketIndex) const;
    SubMarket* subMarketAt(int32_t marketIndex, int32_t subMarketIndex) const;
    const MarketV3* marketOf(const ProductPtr& product) const;
    void moveInMarket(int32_t i, int32_t marketIndex, ProductListEditor::Move move);
    void moveInSubMarket(int32_t i, int32_t marketIndex, int32_t subMarketIndex, ProductListEditor::Move move);
    void listChanged();

    std::string dataDirectory_;
    std::vector<MarketPtr> codeTableArray_;
    std::vector<ProductPtr> productCodeArray_;
    std::vector<ProductPtr> productCodeFutureArray_;
    std::vector<ProductPtr> productCodeStockArray_;
    std::optional<LanguageNames> productNameChangeLanguageDic_;
    CodeTableCounters counters_;
    SampleToT sampleChange_;
    ProductLookupIndex lookup_;
    bool archivesDeferred_ = false;
    bool archivesPending_ = false;
};

}  // namespace nuvela
