/*
 * Builds the instrument catalogue, merges server records into it, and answers searches, lookups
 * and reorderings over it. Markets are read first and products second; assembly then binds the
 * two, and the lookup index is rebuilt before the archives are encoded. The per-type lists and the
 * combined list hold the same product objects, so a merge has to update both. Products carry the
 * indexes of their market and their place in it, which is why a reordered market list is
 * renumbered before the lookup index is rebuilt.
 */
#include "foundation/catalogue/CodeTableV3.h"

#include "foundation/APUtils.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/BundledFile.h"
#include "foundation/catalogue/CodeTableAssembler.h"
#include "foundation/catalogue/CodeTableFile.h"
#include "foundation/catalogue/MarketInfoXml.h"
#include "foundation/catalogue/ProductCodeV3Record.h"
#include "foundation/catalogue/Reader.h"
#include "platform/Bundle.h"
#include "platform/Log.h"
#include "platform/StringsTable.h"
#include "platform/UserDefaults.h"
#include "quote/wire/Vesk3Reader.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace nuvela {

namespace {

// Changes only A to Z, so the bytes of multi-byte UTF-8 characters pass through untouched and
// Chinese names still compare byte for byte.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerAscii(const std::string& text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return lowerAscii(c); });
    return lower;
}

// Literal substring test ignoring (ASCII) letter case; `lowerNeedle` is already lower case.
bool containsIgnoringCase(const std::string& haystack, const std::string& lowerNeedle) {
    // std::search reports a match at the start for an empty needle, so without this test an empty
    // text would match every string.
    if (lowerNeedle.empty() || haystack.size() < lowerNeedle.size()) return false;
    const auto it = std::search(haystack.begin(), haystack.end(), lowerNeedle.begin(), lowerNeedle.end(),
                                [](char a, char b) { return lowerAscii(a) == b; });
    return it != haystack.end();
}

// The sizes are compared first because std::equal reads as many characters from b as a has.
bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

// Splits at the first dot, which is in neither half: "FutureTable.dat" gives "FutureTable" and
// "dat", and "a.b.c" gives "a" and "b.c". A name without a dot gets an empty type.
std::pair<std::string, std::string> splitFileName(const std::string& fileName) {
    const auto dot = fileName.find('.');
    if (dot == std::string::npos) return {fileName, ""};
    return {fileName.substr(0, dot), fileName.substr(dot + 1)};
}

}  // namespace

CodeTableV3& CodeTableV3::getInstance() {
    // Created on first use and never deleted, so references to it stay valid even while other
    // static objects are destroyed at exit.
    static CodeTableV3* instance = new CodeTableV3();
    return *instance;
}

CodeTableV3::CodeTableV3(std::string dataDirectory) : dataDirectory_(std::move(dataDirectory)) {}

std::string CodeTableV3::dataDirectory() const {
    // Asked again on each call rather than stored, so a catalogue without its own directory
    // follows APData's current one.
    return dataDirectory_.empty() ? APData::getInstance().nuvelaDir() : dataDirectory_;
}

std::optional<std::string> CodeTableV3::dataPath(const std::string& fileName) const {
    const std::string directory = dataDirectory();
    if (directory.empty()) return std::nullopt;
    return directory + "/" + fileName;
}

// ---- Start-up build

void CodeTableV3::load() {
    loadMarketInfoXml();
    loadLocalCodeTable();
    // The default is rewritten only when the bundle's language differs from it, and never
    // over a damaged defaults file.
    const auto language = StringsTable::lookup("language");
    auto& defaults = UserDefaults::getInstance();
    if (language && defaults.getString("language") != language) defaults.setDerived("language", *language);
}

// Pairs the bundle's XML with its copy in the data directory and passes the check that tells
// whether content holds markets. With no data directory the second path is absent.
std::optional<std::string> CodeTableV3::readMarketInfo(const std::string& resourceName) const {
    return BundledFile(Bundle::pathForResource(resourceName, "xml"), dataPath(resourceName + ".xml"),
                       &MarketInfoXml::holdsMarkets)
        .read();
}

void CodeTableV3::loadMarketInfoXml() {
    productCodeFutureArray_.clear();
    productCodeStockArray_.clear();
    productCodeArray_.clear();
    codeTableArray_.clear();
    // Rebuilt over the now empty market list, so that a lookup made before the next assembly
    // cannot return a product of the old catalogue.
    lookup_.rebuild(codeTableArray_);
    const std::string name = StringsTable::localized("marInfoName", "MarketInfo");
    if (auto bytes = readMarketInfo(name)) {
        // The dictionary is passed as it stands: it has no value unless loadCodeTableByXml ran
        // earlier, and this method does not create it.
        MarketInfoXml(codeTableArray_, productNameChangeLanguageDic_).parse(std::move(*bytes));
    } else {
        nlog("market info %s.xml: missing, no markets", name.c_str());
    }
}

void CodeTableV3::loadCodeTableByXml(const std::string& resourceName) {
    // Runs before the file is read, so names collected by an earlier call are dropped and the
    // dictionary exists, though empty, even when the resource is missing.
    productNameChangeLanguageDic_.emplace();
    if (auto bytes = readMarketInfo(resourceName)) {
        MarketInfoXml(codeTableArray_, productNameChangeLanguageDic_).parse(std::move(*bytes));
    }
}

// Expects loadMarketInfoXml to have run just before. That call supplies the markets the products
// are bound to, and it empties productCodeArray_, to which this method only appends; a second run
// without it would list the products twice.
void CodeTableV3::loadLocalCodeTable() {
    productCodeFutureArray_ = loadCodeTable(kFutureTableFile, ProductCodeV3::kFutures);
    productCodeStockArray_ = loadCodeTable(kStockTableFile, ProductCodeV3::kStocks);
    productCodeArray_.insert(productCodeArray_.end(), productCodeFutureArray_.begin(), productCodeFutureArray_.end());
    productCodeArray_.insert(productCodeArray_.end(), productCodeStockArray_.begin(), productCodeStockArray_.end());
    assemblyCodeTableV3();
}

// A file that cannot be read is parsed as an empty string, which yields version 0 and no products,
// so the counters of that table become 0 as well.
std::vector<ProductPtr> CodeTableV3::loadCodeTable(const std::string& fileName, int32_t productCodeType) {
    const auto [name, type] = splitFileName(fileName);
    const BundledFile file(Bundle::pathForResource(name, type), dataPath(fileName), &CodeTableFile::isWhole);
    const ProductNameStyle style(ProductNameStyle::languageFromStringsTable(), sampleChange_);
    auto contents = CodeTableFile::parse(file.read().value_or(std::string()), productCodeType, style, fileName);
    if (productCodeType == ProductCodeV3::kFutures) {
        counters_.FileVersion = contents.version;
        // The narrowing loses nothing: the header's count is a 16-bit word and the records read
        // never exceed it.
        counters_.CodeNum = static_cast<uint16_t>(contents.recordCount);
    } else {
        counters_.FileVersionStock = contents.version;
        counters_.CodeNumStock = contents.recordCount;
    }
    // A member of a local object is not moved implicitly on return; without std::move the whole
    // vector would be copied.
    return std::move(contents.products);
}

// ---- Server updates

std::optional<int32_t> CodeTableV3::productCodeTypeOfFile(const std::string& fileName) {
    if (fileName == kFutureTableFile) return ProductCodeV3::kFutures;
    if (fileName == kStockTableFile) return ProductCodeV3::kStocks;
    return std::nullopt;
}

// Any type other than kStocks selects the futures list. The result is a reference because
// mergeRecords writes through it.
std::vector<ProductPtr>& CodeTableV3::productsOfType(int32_t type) {
    return type == ProductCodeV3::kStocks ? productCodeStockArray_ : productCodeFutureArray_;
}

void CodeTableV3::updateCodeTableV3(const std::string& fileName, uint32_t fileVersion, bool isUpdateAll,
                                    uint32_t codeTableNum, const std::vector<uint8_t>& data) {
    if (codeTableNum == 0 || data.empty()) return;
    const auto type = productCodeTypeOfFile(fileName);
    if (!type) {
        nlog("code-table update for unknown file \"%s\" ignored", fileName.c_str());
        return;
    }
    // An update has no header, so its full length is available for records: 250 bytes hold two
    // whole records of 104, and the remaining 42 bytes make no third one.
    const std::size_t available = data.size();
    const ProductNameStyle style(ProductNameStyle::languageFromStringsTable(), sampleChange_);
    Vesk3Reader reader(std::make_shared<Reader>(data));
    auto records = ProductCodeV3Record::readRecords(reader, codeTableNum, available, *type, style,
                                                    "code-table update " + fileName);
    // Leaves before the version is stored, so an answer without a single whole record keeps the
    // old version along with the old products.
    if (records.empty()) return;
    (*type == ProductCodeV3::kFutures ? counters_.FileVersion : counters_.FileVersionStock) = fileVersion;
    // The merge must come before assembly, which works from productCodeArray_.
    mergeRecords(*type, isUpdateAll, std::move(records));
    assemblyCodeTableV3();
}

// Brings the list of one type and the combined list to the same state. Products of the other type
// are never replaced, even when they have the same code index.
void CodeTableV3::mergeRecords(int32_t type, bool isUpdateAll, std::vector<ProductPtr> records) {
    auto& ofType = productsOfType(type);
    if (isUpdateAll) {
        ofType = std::move(records);
        const auto& other = productsOfType(type == ProductCodeV3::kStocks ? ProductCodeV3::kFutures
                                                                          : ProductCodeV3::kStocks);
        // The updated type goes last: after a full futures update the combined list holds the
        // stocks and then the futures, the reverse of the start-up order.
        productCodeArray_ = other;
        productCodeArray_.insert(productCodeArray_.end(), ofType.begin(), ofType.end());
        return;
    }
    // Positions of this type's products by code index (the first of a repeated index).
    std::unordered_map<uint32_t, std::size_t> inAll;
    std::unordered_map<uint32_t, std::size_t> inType;
    for (std::size_t i = 0; i < productCodeArray_.size(); ++i) {
        // The type test is needed because the combined list holds both types and a code index
        // identifies a product only within its type. Without it a futures record could overwrite a
        // stock.
        if (productCodeArray_[i]->productCodeType() == type) inAll.try_emplace(productCodeArray_[i]->CodeIndex(), i);
    }
    for (std::size_t i = 0; i < ofType.size(); ++i) inType.try_emplace(ofType[i]->CodeIndex(), i);
    for (auto& record : records) {
        const uint32_t codeIndex = record->CodeIndex();
        if (const auto it = inType.find(codeIndex); it != inType.end()) {
            // Copies the pointer, since the same record is still needed for the combined list
            // below, where it is moved away.
            ofType[it->second] = record;
        } else {
            // The size before push_back is the position the record will take: with 40 products it
            // is 40. Registering it at once means a later record in the same batch with the same
            // index replaces this one instead of being appended again.
            inType.emplace(codeIndex, ofType.size());
            ofType.push_back(record);
        }
        if (const auto it = inAll.find(codeIndex); it != inAll.end()) {
            productCodeArray_[it->second] = std::move(record);
        } else {
            inAll.emplace(codeIndex, productCodeArray_.size());
            productCodeArray_.push_back(std::move(record));
        }
    }
}

// ---- Assembly and archives

void CodeTableV3::assemblyCodeTableV3() {
    // Assembly comes first because the lookup index is built from the markets it has filled. The
    // pending mark is set before save, which clears it again through encodeArchives; with deferral
    // it stays set for the application.
    CodeTableAssembler::assemble(codeTableArray_, productCodeArray_);
    lookup_.rebuild(codeTableArray_);
    archivesPending_ = true;
    if (!archivesDeferred_) save();
}

CodeTableArchives CodeTableV3::encodeArchives() {
    // The mark is cleared even when there is no data directory, so a caller that polls
    // archivesPending does not come back for archives that have nowhere to go.
    archivesPending_ = false;
    const std::string directory = dataDirectory();
    if (directory.empty()) return {};
    return CodeTableArchives::encode(directory, codeTableArray_, productCodeFutureArray_, productCodeStockArray_,
                                     counters_);
}

void CodeTableV3::save() { encodeArchives().writeAll(); }

// ---- Searches and lookups

std::vector<ProductPtr> CodeTableV3::searchProduct(const std::string& text) const {
    std::vector<ProductPtr> found;
    // Lowered once here because containsIgnoringCase lowers only the haystack and expects a needle
    // already in lower case.
    const std::string needle = lowerAscii(text);
    if (needle.empty()) return found;
    for (const auto& market : codeTableArray_) {
        for (const auto& product : market->productCodeArray()) {
            // One condition joined by "or" adds a product once per market, however many of its
            // names match. A product listed in two markets is found twice.
            if (product->pinyinKey().contains(needle) || containsIgnoringCase(product->Alias(), needle) ||
                containsIgnoringCase(product->Alias2(), needle) || containsIgnoringCase(product->Name(), needle)) {
                found.push_back(product);
            }
        }
    }
    return found;
}

std::vector<MarketPtr> CodeTableV3::searchMarket(const std::string& text) const {
    std::vector<MarketPtr> found;
    const std::string needle = lowerAscii(text);
    if (needle.empty()) return found;
    // Results keep the order of codeTableArray_, and a market whose pinyin and name both match is
    // added once.
    for (const auto& market : codeTableArray_) {
        if (market->marketNamePinyinKey().contains(needle) ||
            containsIgnoringCase(market->MarketName(), needle)) {
            found.push_back(market);
        }
    }
    return found;
}

ProductPtr CodeTableV3::getProductCodeV3ByCodeIndex(int32_t codeIndex) const {
    // The cast keeps the bit pattern, so an unsigned index of 3000000000 that reaches the caller
    // as -1294967296 is still looked up as 3000000000.
    return lookup_.anyMarket(static_cast<uint32_t>(codeIndex));
}

ProductPtr CodeTableV3::getProductCodeV3ByCodeIndexForFuture(int32_t codeIndex) const {
    return lookup_.futuresMarkets(static_cast<uint32_t>(codeIndex));
}

ProductPtr CodeTableV3::getProductCodeV3ByCodeIndexForStock(int32_t codeIndex) const {
    return lookup_.stockMarkets(static_cast<uint32_t>(codeIndex));
}

ProductPtr CodeTableV3::getProductCodeV3ByTypedCodeIndex(int32_t productCodeType, int32_t codeIndex) const {
    // Searching by type as well keeps a quote for a stock from reaching a futures product that has
    // the same code index.
    return lookup_.ofType(productCodeType, static_cast<uint32_t>(codeIndex));
}

ProductPtr CodeTableV3::getProductCodeV3ByAlias(const std::string& alias) const {
    // Without this test an empty alias would match the first product that has no alias.
    if (alias.empty()) return nullptr;
    for (const auto& market : codeTableArray_) {
        for (const auto& product : market->productCodeArray()) {
            // The whole alias must match apart from ASCII case, unlike searchProduct, which
            // accepts a part of it. The scan walks the market lists directly, so it needs no
            // index.
            if (equalsIgnoringCase(product->Alias(), alias)) return product;
        }
    }
    return nullptr;
}

// Relies on the market index stored in the product. A null product or an index outside the list
// gives null, which the zone and trading-time methods treat as a product of no market.
const MarketV3* CodeTableV3::marketOf(const ProductPtr& product) const {
    if (!product) return nullptr;
    const int32_t index = product->marketIndexInArray();
    if (index < 0 || static_cast<std::size_t>(index) >= codeTableArray_.size()) return nullptr;
    return codeTableArray_[static_cast<std::size_t>(index)].get();
}

namespace {

PeriodPtr firstWithSubMarketID(const std::vector<PeriodPtr>& periods, int32_t subMarketID) {
    const auto it = std::find_if(periods.begin(), periods.end(),
                                 [&](const PeriodPtr& period) { return period->SubMarketID() == subMarketID; });
    return it == periods.end() ? nullptr : *it;
}

}  // namespace

std::optional<std::string> CodeTableV3::getTimeZoneStringByProductCode(const ProductPtr& product) const {
    const MarketV3* market = marketOf(product);
    if (market == nullptr) return std::nullopt;
    // A market with trade times per sub-market may have no entry for this product's kind; the
    // market's own zone then serves as the fallback.
    if (market->TradeTimeType() != 0) {
        if (auto period = firstWithSubMarketID(market->subTradeTimeArray(), product->SubMarketKind())) {
            return period->Timezone();
        }
    }
    return market->Timezone();
}

int32_t CodeTableV3::getTimeZoneByProductCode(const ProductPtr& product) const {
    return stringToTimezone(getTimeZoneStringByProductCode(product));
}

int32_t CodeTableV3::stringToTimezone(const std::optional<std::string>& zoneName) {
    return APUtils::stringToTimezone(zoneName);
}

// With TradeTimeType 0 and windows A and B in the market's list, A is returned whatever the
// product's sub-market kind. Otherwise the kind is looked for among the sub-trade-times first and
// then in the market's list, and null means neither has it.
PeriodPtr CodeTableV3::getTradeTimePeriodByProductCode(const ProductPtr& product) const {
    const MarketV3* market = marketOf(product);
    if (market == nullptr) return nullptr;
    if (market->TradeTimeType() == 0 && !market->tradeTimeArray().empty()) return market->tradeTimeArray().front();
    if (auto period = firstWithSubMarketID(market->subTradeTimeArray(), product->SubMarketKind())) return period;
    return firstWithSubMarketID(market->tradeTimeArray(), product->SubMarketKind());
}

PeriodPtr CodeTableV3::periodOfProductCodeV3(const ProductPtr& product) const {
    const MarketV3* market = marketOf(product);
    if (market == nullptr) return nullptr;
    // Chooses by whether sub-trade-times exist, not by TradeTimeType, and has no fallback: a kind
    // without an entry gives null even if the market has a window of its own.
    if (!market->subTradeTimeArray().empty()) {
        return firstWithSubMarketID(market->subTradeTimeArray(), product->SubMarketKind());
    }
    return market->tradeTimeArray().empty() ? nullptr : market->tradeTimeArray().front();
}

// ---- Ordering

MarketV3* CodeTableV3::marketAt(int32_t marketIndex) const {
    if (marketIndex < 0 || static_cast<std::size_t>(marketIndex) >= codeTableArray_.size()) return nullptr;
    return codeTableArray_[static_cast<std::size_t>(marketIndex)].get();
}

// A non-null result also proves marketIndex valid, since marketAt has checked it first;
// upDateSubMarketProductCodeV3 depends on that.
SubMarket* CodeTableV3::subMarketAt(int32_t marketIndex, int32_t subMarketIndex) const {
    const MarketV3* market = marketAt(marketIndex);
    if (market == nullptr || subMarketIndex < 0 ||
        static_cast<std::size_t>(subMarketIndex) >= market->subMarketArray().size()) {
        return nullptr;
    }
    return market->subMarketArray()[static_cast<std::size_t>(subMarketIndex)].get();
}

// Products that a list shows but that belong to another market (picked by the user from
// elsewhere) keep their own market's indexes: their zone and trading times stay right.
void CodeTableV3::upDateProductCodeV3(int32_t marketIndex) {
    MarketV3* market = marketAt(marketIndex);
    if (market == nullptr) return;
    auto& products = market->productCodeArray();
    const auto marketID = static_cast<uint32_t>(market->MarketID());
    for (std::size_t j = 0; j < products.size(); ++j) {
        if (products[j]->Market() != marketID) continue;
        // Positions count the foreign products that are skipped: in a list of own A, foreign X and
        // own B, A gets 0, B gets 2 and X keeps its old number.
        products[j]->setProductIndexInArray(static_cast<int32_t>(j));
        products[j]->setMarketIndexInArray(marketIndex);
    }
}

void CodeTableV3::upDateSubMarketProductCodeV3(int32_t marketIndex, int32_t subMarketIndex) {
    SubMarket* subMarket = subMarketAt(marketIndex, subMarketIndex);
    if (subMarket == nullptr) return;
    const auto marketID = static_cast<uint32_t>(codeTableArray_[static_cast<std::size_t>(marketIndex)]->MarketID());
    for (const auto& product : subMarket->array()) {
        if (product->Market() != marketID) continue;
        // Only the market and sub-market indexes are set. The product index is left alone because
        // it is the position in the market's list, not in this one.
        product->setMarketIndexInArray(marketIndex);
        product->setSubMarketIndexInArray(subMarketIndex);
    }
}

namespace {

// Lists the places of a block just inserted: position 3 and count 2 give 3 and 4.
std::vector<int32_t> blockPositions(int32_t position, int32_t count) {
    std::vector<int32_t> positions(static_cast<std::size_t>(count));
    std::iota(positions.begin(), positions.end(), position);
    return positions;
}

}  // namespace

std::vector<int32_t> CodeTableV3::addProductCodeV3ArrayInMarketV3(int32_t position, int32_t marketIndex,
                                                                  const std::vector<ProductPtr>& productArray) {
    MarketV3* market = marketAt(marketIndex);
    if (market == nullptr) return {};
    const auto inserted = ProductListEditor::insertNew(market->productCodeArray(), position, productArray);
    if (!inserted) return {};
    // The insertion shifts the products behind it, so their stored positions are renewed before
    // the lookup index is rebuilt over the new order.
    upDateProductCodeV3(marketIndex);
    listChanged();
    return blockPositions(position, *inserted);
}

std::vector<int32_t> CodeTableV3::addProductCodeV3ArrayInSubMarket(int32_t position, int32_t marketIndex,
                                                                   int32_t subMarketIndex,
                                                                   const std::vector<ProductPtr>& productArray) {
    SubMarket* subMarket = subMarketAt(marketIndex, subMarketIndex);
    if (subMarket == nullptr) return {};
    const auto inserted = ProductListEditor::insertNew(subMarket->array(), position, productArray);
    if (!inserted) return {};
    upDateSubMarketProductCodeV3(marketIndex, subMarketIndex);
    // Unlike the market version, this one does not rebuild the lookup index, because only a
    // sub-market's list has changed.
    return blockPositions(position, *inserted);
}

void CodeTableV3::addProductCodeV3InMarketV3(int32_t position, int32_t marketIndex, const ProductPtr& product) {
    // Goes through the list version with a single element, so a product that is not new is left
    // out in the same way; the returned positions are dropped.
    addProductCodeV3ArrayInMarketV3(position, marketIndex, {product});
}

void CodeTableV3::addProductCodeV3InSubMarket(int32_t position, int32_t marketIndex, int32_t subMarketIndex,
                                              const ProductPtr& product) {
    addProductCodeV3ArrayInSubMarket(position, marketIndex, subMarketIndex, {product});
}

void CodeTableV3::moveInMarket(int32_t i, int32_t marketIndex, ProductListEditor::Move move) {
    MarketV3* market = marketAt(marketIndex);
    // When the editor reports no move, the stored positions and the lookup index still fit the
    // list, so neither is renewed.
    if (market == nullptr || !ProductListEditor::move(market->productCodeArray(), i, move)) return;
    upDateProductCodeV3(marketIndex);
    listChanged();
}

void CodeTableV3::moveInSubMarket(int32_t i, int32_t marketIndex, int32_t subMarketIndex,
                                  ProductListEditor::Move move) {
    SubMarket* subMarket = subMarketAt(marketIndex, subMarketIndex);
    if (subMarket == nullptr || !ProductListEditor::move(subMarket->array(), i, move)) return;
    // Renews the indexes of the sub-market's own products; the market's list keeps its order, so a
    // move here does not show there.
    upDateSubMarketProductCodeV3(marketIndex, subMarketIndex);
}

// The four market moves differ only in the direction they pass; bounds, renumbering and the index
// rebuild are handled in moveInMarket.
void CodeTableV3::moveUpProductCodeV3(int32_t i, int32_t m) { moveInMarket(i, m, ProductListEditor::Move::Up); }
void CodeTableV3::moveDownProductCodeV3(int32_t i, int32_t m) { moveInMarket(i, m, ProductListEditor::Move::Down); }
void CodeTableV3::moveUpEndProductCodeV3(int32_t i, int32_t m) {
    moveInMarket(i, m, ProductListEditor::Move::ToFirst);
}
void CodeTableV3::moveDownEndProductCodeV3(int32_t i, int32_t m) {
    moveInMarket(i, m, ProductListEditor::Move::ToLast);
}
// The sub-market moves take the market index before the sub-market index, the order
// moveInSubMarket expects; both are plain integers, so the compiler would not notice a swap.
void CodeTableV3::moveUpSubMarketProductCodeV3(int32_t i, int32_t m, int32_t k) {
    moveInSubMarket(i, m, k, ProductListEditor::Move::Up);
}
void CodeTableV3::moveDownSubMarketProductCodeV3(int32_t i, int32_t m, int32_t k) {
    moveInSubMarket(i, m, k, ProductListEditor::Move::Down);
}
void CodeTableV3::moveUpEndSubMarketProductCodeV3(int32_t i, int32_t m, int32_t k) {
    moveInSubMarket(i, m, k, ProductListEditor::Move::ToFirst);
}
void CodeTableV3::moveDownEndSubMarketProductCodeV3(int32_t i, int32_t m, int32_t k) {
    moveInSubMarket(i, m, k, ProductListEditor::Move::ToLast);
}

// The lookups give the first product in list order, so a changed market list changes
// their answers.
void CodeTableV3::listChanged() { lookup_.rebuild(codeTableArray_); }

}  // namespace nuvela
