// The four archives of the assembled catalogue: written after every assembly (or later,
// when deferred), with the record keys the format names, and readable back whole.
#include "CatalogueFixtures.h"

#include "foundation/catalogue/ArchiveDecoder.h"
#include "foundation/catalogue/ArchiveEncoder.h"
#include "platform/KeyedArchive.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <thread>

namespace nuvela::cattest {
namespace {

using Keys = std::set<std::string>;

// Drops $id, the number given to an object so that others can refer to it, but keeps $ref. A
// record written in full thus shows its own keys, and a reference shows $ref alone.
Keys keysOf(const nlohmann::json& object) {
    Keys keys;
    for (const auto& item : object.items()) keys.insert(item.key());
    keys.erase("$id");
    return keys;
}

// The constructor only prepares the input. Each test triggers the assembly itself, which leaves
// room to change settings first, and then reads the archives from the fixture's data directory.
class CatalogueArchiveTest : public ::testing::Test {
protected:
    CatalogueArchiveTest()
        : fixture(kFourMarketsXml,
                  {future(1, 1, "铜2505", "cu2505"), future(2, 1, "黄金2506", "au2506", 2), future(3, 2, "豆粕2505", "m2505")},
                  {stock(1000, 5, "贵州茅台", "600519"), stock(1001, 6, "平安银行", "000001")}) {}

    nlohmann::json archive(const char* file, const char* key) {
        auto value = KeyedArchive::read(fixture.data.file(file), key);
        // An expectation, because googletest's ASSERT macros cannot be used in a function that
        // returns a value. After a failure the caller gets a JSON null.
        EXPECT_TRUE(value.has_value()) << file;
        return value.value_or(nlohmann::json());
    }

    CatalogueFixture fixture;
};

TEST_F(CatalogueArchiveTest, MarketsArchiveReadsBackWithSharedObjectsRestored) {
    const CodeTableV3& table = fixture.load();
    // One decoder serves the whole document, since it has to remember the objects already read to
    // resolve later references to them.
    ArchiveDecoder coder;
    const nlohmann::json value = archive(CodeTableArchives::kMarketsFile, CodeTableArchives::kMarketsKey);
    const auto markets = decodeMarketList(&value, coder);
    // Stops here on a mismatch, because the loop indexes both arrays with the same i.
    ASSERT_EQ(markets.size(), table.codeTableArray().size());
    for (std::size_t i = 0; i < markets.size(); ++i) {
        const MarketV3& original = *table.codeTableArray()[i];
        const MarketV3& decoded = *markets[i];
        SCOPED_TRACE(original.MarketName());
        EXPECT_EQ(decoded.MarketID(), original.MarketID());
        EXPECT_EQ(decoded.MarketName(), original.MarketName());
        EXPECT_EQ(decoded.Timezone(), original.Timezone());
        EXPECT_EQ(decoded.marketNamePinyin(), original.marketNamePinyin());
        // Aliases are compared as ordered lists, so a changed order fails as well as a missing
        // product.
        EXPECT_EQ(aliasesOf(decoded.productCodeArray()), aliasesOf(original.productCodeArray()));
        ASSERT_EQ(decoded.subMarketArray().size(), original.subMarketArray().size());
        for (std::size_t k = 0; k < decoded.subMarketArray().size(); ++k) {
            EXPECT_EQ(decoded.subMarketArray()[k]->Name(), original.subMarketArray()[k]->Name());
            EXPECT_EQ(aliasesOf(decoded.subMarketArray()[k]->array()), aliasesOf(original.subMarketArray()[k]->array()));
        }
        ASSERT_EQ(decoded.tradeTimeArray().size(), 1u);
        EXPECT_EQ(decoded.tradeTimeArray()[0]->array().size(), original.tradeTimeArray()[0]->array().size());
        for (const auto& product : decoded.productCodeArray()) {
            // Pointer equality: separate copies with the same windows would fail.
            EXPECT_EQ(product->period(), decoded.tradeTimeArray()[0]);  // one shared trade time again
        }
    }
    // A product listed by its market and its sub-market is one object again.
    EXPECT_EQ(markets[0]->subMarketArray()[0]->array()[0], markets[0]->productCodeArray()[0]);
}

TEST_F(CatalogueArchiveTest, ProductArchivesAndHeaderReadBack) {
    const CodeTableV3& table = fixture.load();
    // Futures and stocks are separate documents, so each gets its own decoder and its object
    // numbers cannot mix with the other's.
    ArchiveDecoder futuresCoder;
    const nlohmann::json futuresValue = archive(CodeTableArchives::kFuturesFile, CodeTableArchives::kFuturesKey);
    const auto futures = decodeProductList(&futuresValue, futuresCoder);
    ASSERT_EQ(futures.size(), 3u);
    for (std::size_t i = 0; i < futures.size(); ++i) {
        const ProductCodeV3& original = *table.productCodeFutureArray()[i];
        const ProductCodeV3& decoded = *futures[i];
        EXPECT_EQ(decoded.CodeIndex(), original.CodeIndex());
        EXPECT_EQ(decoded.Market(), original.Market());
        EXPECT_EQ(decoded.SubMarketKind(), original.SubMarketKind());
        EXPECT_EQ(decoded.Name(), original.Name());
        EXPECT_EQ(decoded.Alias2(), original.Alias2());
        EXPECT_EQ(decoded.Dot(), original.Dot());
        EXPECT_EQ(decoded.Valid(), original.Valid());
        EXPECT_EQ(decoded.pinyin(), original.pinyin());
        // Both positions are stored in the archive, so a decoded product knows its place although
        // no market list is read here.
        EXPECT_EQ(decoded.marketIndexInArray(), original.marketIndexInArray());
        EXPECT_EQ(decoded.productIndexInArray(), original.productIndexInArray());
        EXPECT_EQ(decoded.period()->array().size(), original.period()->array().size());
        EXPECT_EQ(decoded.period()->array()[0]->start(), original.period()->array()[0]->start());
        EXPECT_EQ(decoded.period()->zone(), 8);
    }
    ArchiveDecoder stocksCoder;
    const nlohmann::json stocksValue = archive(CodeTableArchives::kStocksFile, CodeTableArchives::kStocksKey);
    EXPECT_EQ(aliasesOf(decodeProductList(&stocksValue, stocksCoder)), (std::vector<std::string>{"600519", "000001"}));
    const CodeTableCounters counters =
        CodeTableCounters::initWithCoder(archive(CodeTableArchives::kHeaderFile, CodeTableArchives::kHeaderKey));
    // The counts match the three futures and two stocks given to the fixture; futures and stocks
    // carry separate versions, 7 and 9.
    EXPECT_EQ(counters.FileVersion, 7u);
    EXPECT_EQ(counters.CodeNum, 3u);
    EXPECT_EQ(counters.FileVersionStock, 9u);
    EXPECT_EQ(counters.CodeNumStock, 2u);
}

// The sets are compared for equality, so a renamed, missing or additional key fails. Changing a
// key here means that archives already on disk no longer match the format.
TEST_F(CatalogueArchiveTest, RecordsAreArchivedUnderTheirKeys) {
    fixture.load();
    const nlohmann::json markets = archive(CodeTableArchives::kMarketsFile, CodeTableArchives::kMarketsKey);
    const nlohmann::json& market = markets.at(0);
    EXPECT_EQ(keysOf(market),
              (Keys{"kMarketIDKey", "kMarketNameKey", "kMarketKindKey", "kTradeTimeTypeKey", "kSubTradeTimeTypeKey",
                    "kWeekendTradeKey", "kTimeZoneKey", "kZoneKey", "kCloseTimeKey", "kClearTimeKey",
                    "kIsClearTimeKey", "kIsGeneralKey", "kSubMarketArrayKey", "kTradeTimeArrayKey",
                    "kSubTradeTimeArrayKey", "kProductCodeArrayKey", "kMarketNamePinyinKey"}));
    EXPECT_EQ(keysOf(market.at("kSubMarketArrayKey").at(0)),
              (Keys{"kIDKey", "kNameKey", "kArrayKey", "kMarketIndexInArrayKey"}));
    // The product is taken from the sub-market because objects are written in full where they are
    // first met, and the sub-markets come first. The trade time is met inside this product as
    // well, which is why the market's own trade time list holds only a reference.
    const nlohmann::json& product = market.at("kSubMarketArrayKey").at(0).at("kArrayKey").at(0);
    const Keys periodKeys{"StartKey",  "StopKey",      "ArrayKey",     "TradeNubKey",    "SubMarketIDKey",
                          "WeekendTradeKey", "TimeZoneKey", "ZoneKey", "CloseTimeKey", "ClearTimeKey",
                          "IsClearTimeKey", "TradeDaysKey", "TradeJointKey"};
    // A trade time and its windows are the same type, one nested in the other, so both levels have
    // the same keys.
    EXPECT_EQ(keysOf(product.at("kPeriodKey")), periodKeys);                        // the trade time
    EXPECT_EQ(keysOf(product.at("kPeriodKey").at("ArrayKey").at(0)), periodKeys);  // one of its windows
    EXPECT_EQ(keysOf(market.at("kTradeTimeArrayKey").at(0)), Keys{"$ref"});         // written once
    EXPECT_EQ(keysOf(product),
              (Keys{"CodeIndexKey", "MarketKey", "SubMarketKindKey", "NameKey", "AliasKey", "Alias2Key", "DotKey",
                    "ValidKey", "ReserveKey", "ProductCodeTypeKey", "kPinyinKey", "kMarketIndexInArrayKey",
                    "kProductIndexInArrayKey", "kSubMarketIndexInArrayKey", "kPeriodKey"}));
    const nlohmann::json header = archive(CodeTableArchives::kHeaderFile, CodeTableArchives::kHeaderKey);
    EXPECT_EQ(keysOf(header), (Keys{"kFileVersionKey", "kCodeNumKey", "kFileVersionStockKey", "kCodeNumStockKey"}));
}

TEST_F(CatalogueArchiveTest, ArchivesFollowEveryUpdate) {
    CodeTableV3& table = fixture.load();
    // The new table has version 31 and a single stock.
    table.updateCodeTableV3(CodeTableV3::kStockTableFile, 31, true, 1,
                            toBytes(recordBytes(stock(1002, 6, "万科A", "000002"))));
    ArchiveDecoder coder;
    const nlohmann::json value = archive(CodeTableArchives::kStocksFile, CodeTableArchives::kStocksKey);
    // The two stocks loaded before are gone: an update replaces the stock table instead of adding
    // to it.
    EXPECT_EQ(aliasesOf(decodeProductList(&value, coder)), (std::vector<std::string>{"000002"}));
    // The header has to follow too, or its version would describe a stock list that is no longer
    // stored.
    EXPECT_EQ(CodeTableCounters::initWithCoder(archive(CodeTableArchives::kHeaderFile, CodeTableArchives::kHeaderKey))
                  .FileVersionStock,
              31u);
}

TEST_F(CatalogueArchiveTest, DeferredArchivesAreWrittenWhenTheApplicationAsks) {
    CodeTableV3& table = *fixture.table;
    // Set before load, because otherwise the assembly would write the files at once.
    table.setArchivesDeferred(true);
    table.load();
    EXPECT_TRUE(table.archivesPending());
    EXPECT_FALSE(fixture.data.exists(CodeTableArchives::kMarketsFile));
    const CodeTableArchives archives = table.encodeArchives();
    // Encoding alone clears the pending state, before any file exists. From here on the caller
    // holds the only sign that writing is still due, and must call writeAll.
    EXPECT_FALSE(table.archivesPending());
    bool written = false;
    // The encoded archives carry their own paths and texts, so the worker writes them without
    // touching the table.
    std::thread worker([&] { written = archives.writeAll(); });
    // Joining comes before reading written, which the worker sets without any lock.
    worker.join();
    EXPECT_TRUE(written);
    for (const auto& file : archives.files()) EXPECT_EQ(readFile(file.path), file.text);
    EXPECT_TRUE(archive(CodeTableArchives::kMarketsFile, CodeTableArchives::kMarketsKey).is_array());
}

TEST(ArchiveCodingTest, PeriodKeepsItsArchivedZoneOverTheZoneOfItsName) {
    Period period;
    period.setTimezone("东9区");
    // Deliberately at odds with the name, which says 9, and set after it so that the 3 stands. If
    // decoding derived the zone from the name again, the result would be 9.
    period.setZone(3);
    period.setStart("21:00");
    ArchiveEncoder encoder;
    period.encodeWithCoder(encoder);
    ArchiveDecoder decoder;
    const PeriodPtr decoded = Period::initWithCoder(nlohmann::json::parse(encoder.text()), decoder);
    EXPECT_EQ(decoded->Timezone(), "东9区");
    EXPECT_EQ(decoded->zone(), 3);
    EXPECT_EQ(decoded->start(), "21:00");
}

TEST(ArchiveCodingTest, UnsignedFieldsTravelBitForBitAndTextsAreEscaped) {
    ProductCodeV3 product;
    product.setCodeIndex(0xFFFFFFF0u);
    // Holds a quote, a backslash, a line break and a control character. JSON does not allow these
    // raw inside a string, so a missing escape would make the parse below throw or alter the name.
    product.setName("引号\"反斜杠\\换行\n\x01");
    ArchiveEncoder encoder;
    product.encodeWithCoder(encoder);
    const nlohmann::json json = nlohmann::json::parse(encoder.text());
    // 0xFFFFFFF0 is 4,294,967,280, which is 16 short of 2^32, so the same 32 bits read as signed
    // give -16. Decoding turns it back into the unsigned value.
    EXPECT_EQ(json.at("CodeIndexKey").get<int64_t>(), -16);
    ArchiveDecoder decoder;
    const ProductPtr decoded = ProductCodeV3::initWithCoder(json, decoder);
    EXPECT_EQ(decoded->CodeIndex(), 0xFFFFFFF0u);
    EXPECT_EQ(decoded->Name(), product.Name());
    // The product was never placed in a market, and the -1 that says so must survive being stored.
    EXPECT_EQ(decoded->marketIndexInArray(), -1);
}

TEST(ArchiveCodingTest, ReferencesToNothingAndWrongKindsAreRejected) {
    // Besides the wrong reference there are a reference to an object that was never read, a text
    // for a number, a number for a boolean, a list for a record, and a bare number for a product.
    const char* documents[] = {
        R"([{"$ref": 4}])",
        R"([{"$id": 1, "kPeriodKey": {"$ref": 1}}])",  // a product's reference used as a trade time
        R"([{"CodeIndexKey": "12"}])",
        R"([{"ValidKey": 1}])",
        R"([{"kPeriodKey": [1, 2]}])",
        R"([3])",
    };
    for (const char* document : documents) {
        // A new decoder for each document, so an object remembered from one cannot satisfy a
        // reference in the next.
        ArchiveDecoder decoder;
        // Parsed outside the expectation: the documents are well-formed JSON, and the error must
        // come from decoding them.
        const nlohmann::json json = nlohmann::json::parse(document);
        EXPECT_THROW(decodeProductList(&json, decoder), ArchiveDecodeError) << document;
    }
}

}  // namespace
}  // namespace nuvela::cattest
