// The code-table files: header and records, short files, the name language, and the
// bundle files kept in the data directory.
#include "CatalogueFixtures.h"

#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace nuvela::cattest {
namespace {

// Two products of market 1 and one of market 2, in the order the tests expect to read them back.
const std::vector<RecordSpec> kThreeFutures = {future(1, 1, "铜2505", "cu2505"), future(2, 1, "黄金2506", "au2506"),
                                               future(3, 2, "豆粕2505", "m2505")};

// The values are chosen so that a mix-up shows: 513 is 0x0201, which would read as 258 with its
// bytes swapped, and the kind, the reserve byte and the two file versions all differ from each
// other or from their defaults.
TEST(CodeTableFileTest, RecordFieldsAreDecoded) {
    RecordSpec rebar{513, 1, 2, "螺纹钢2505", "rb2505", "Rebar 2505", 0, 1, 7};
    CatalogueFixture fixture(kFourMarketsXml, {rebar}, {});
    const CodeTableV3& table = fixture.load();
    ASSERT_EQ(table.productCodeFutureArray().size(), 1u);
    const ProductCodeV3& product = *table.productCodeFutureArray()[0];
    EXPECT_EQ(product.CodeIndex(), 513u);
    EXPECT_EQ(product.Market(), 1u);
    EXPECT_EQ(product.SubMarketKind(), 2);
    EXPECT_EQ(product.Name(), "螺纹钢2505");
    EXPECT_EQ(product.Alias(), "rb2505");
    EXPECT_EQ(product.Alias2(), "Rebar 2505");
    EXPECT_EQ(product.Dot(), 0u);
    EXPECT_TRUE(product.Valid());
    EXPECT_EQ(product.Reserve(), 7);
    // The pinyin is not in the record. It is derived from the name, one initial for each Chinese
    // character (l, w, g), with the digits kept.
    EXPECT_EQ(product.pinyin(), "lwg2505");
    EXPECT_EQ(product.productCodeType(), ProductCodeV3::kFutures);
    EXPECT_EQ(table.FileVersion(), 7u);
    EXPECT_EQ(table.CodeNum(), 1u);
    EXPECT_EQ(table.FileVersionStock(), 9u);
    EXPECT_EQ(table.CodeNumStock(), 0u);
}

// The number of products is the smaller of the announced count and the whole records in the file.
// With 5 announced, three records and 50 of the 104 bytes of a fourth give 3 products. A log line
// is expected just where records are missing, not where there are more than announced.
TEST(CodeTableFileTest, CountIsCappedByTheWholeRecordsPresent) {
    struct Case {
        const char* what;
        uint16_t announced;
        std::size_t extraBytes;  // a partial record after the three whole ones
        std::size_t expectedProducts;
        std::size_t expectedLogLines;
    };
    const Case cases[] = {
        {"exact", 3, 0, 3, 0},
        {"count 0", 0, 0, 0, 0},
        {"fewer records than announced", 5, 0, 3, 1},
        {"partial trailing record", 5, 50, 3, 1},
        {"more records than announced", 2, 0, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CatalogueFixture fixture(kFourMarketsXml, {}, {});
        // Replaces the fixture's empty table before the first load, while the data directory has
        // no copy yet.
        fixture.bundle.write("FutureTable.dat",
                             codeTableBytes(42, kThreeFutures, c.announced) + std::string(c.extraBytes, 'x'));
        // Both starts share one fixture, so the second finds the files the first left in the data
        // directory. Each has its own log capture, so the line is counted per start.
        for (const char* start : {"first start (bundle file)", "next start (data-directory copy)"}) {
            SCOPED_TRACE(start);
            LogCapture log;
            const CodeTableV3& table = fixture.load();
            EXPECT_EQ(table.productCodeFutureArray().size(), c.expectedProducts);
            EXPECT_EQ(table.FileVersion(), 42u);
            // CodeNum gives the records actually taken, not the count in the header: 3 where 5
            // were announced.
            EXPECT_EQ(table.CodeNum(), c.expectedProducts);
            EXPECT_EQ(log.linesWith("FutureTable.dat").size(), c.expectedLogLines);
        }
    }
}

// Three bytes cannot hold the 6-byte header, and the stock file is gone altogether. Both cases
// give no products and version 0, and loading does not fail.
TEST(CodeTableFileTest, MissingOrHeaderlessFileIsAnEmptyTable) {
    CatalogueFixture fixture(kFourMarketsXml, {}, {});
    fixture.bundle.write("FutureTable.dat", "abc");
    std::filesystem::remove(fixture.bundle.path() + "/StockTable.dat");
    const CodeTableV3& table = fixture.load();
    EXPECT_TRUE(table.productCodeArray().empty());
    EXPECT_EQ(table.FileVersion(), 0u);
    EXPECT_EQ(table.FileVersionStock(), 0u);
}

// Hant shows the name converted to traditional characters and En shows the record's English name,
// while the pinyin and Alias2 are the same in every case. Searching by initials depends on that.
TEST(CodeTableFileTest, NameFollowsTheLanguageWhilePinyinStaysSimplified) {
    struct Case {
        const char* language;
        const char* expectedName;
    };
    const Case cases[] = {{"Hans", "螺纹钢2505"}, {"Hant", "螺紋鋼2505"}, {"En", "Rebar 2505"}, {"", "螺纹钢2505"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        RecordSpec rebar{1, 1, 1, "螺纹钢2505", "rb2505", "Rebar 2505", 0, 1, 0};
        RecordSpec moutai{1000, 5, 1, "贵州茅台", "600519", "Kweichow Moutai", 2, 1, 0};
        CatalogueFixture fixture(kFourMarketsXml, {rebar}, {moutai}, c.language);
        const CodeTableV3& table = fixture.load();
        const auto& product = table.productCodeFutureArray().at(0);
        EXPECT_EQ(product->Name(), c.expectedName);
        EXPECT_EQ(product->pinyin(), "lwg2505");
        EXPECT_EQ(product->Alias2(), "Rebar 2505");
        EXPECT_EQ(table.productCodeStockArray().at(0)->pinyin(), "gzmt");
        // After loading, the language is also in the user defaults; a missing key would show up as
        // "(unset)".
        EXPECT_EQ(UserDefaults::getInstance().getString("language").value_or("(unset)"), c.language);
    }
}

TEST(CodeTableFileTest, TextThatIsNotGb18030ReadsAsNoText) {
    CatalogueFixture fixture(kFourMarketsXml, {}, {});
    std::string bytes = codeTableBytes(1, {future(1, 1, "铜", "cu2505")});
    // Offset 6 skips the file header and 5 skips code index, market and kind, so this hits the
    // first byte of the name.
    bytes[6 + 5] = '\xFF';  // never a GB 18030 byte
    fixture.bundle.write("FutureTable.dat", bytes);
    const CodeTableV3& table = fixture.load();
    const auto& product = table.productCodeFutureArray().at(0);
    // One bad byte empties the whole name, and with it the pinyin, but the record is kept and its
    // alias still finds it.
    EXPECT_EQ(product->Name(), "");
    EXPECT_EQ(product->pinyin(), "");
    EXPECT_EQ(product->Alias(), "cu2505");
    EXPECT_TRUE(table.searchProduct("cu").size() == 1u);
}

// Names, codes and English names from a code table lose their direction controls, so a
// row of the price table never reads backwards after a product's name.
TEST(CodeTableFileTest, DirectionOverridesInNamesAreRemoved) {
    // Each of the three texts carries at least one control character (U+202E, U+2066 with U+2069,
    // U+202D). The pinyin is checked too, because it has to come from the cleaned name.
    RecordSpec spoofed{513, 1, 2, "螺纹\u202E钢2505", "rb\u20662505\u2069", "Rebar \u202Dexe.txt", 0, 1, 7};
    CatalogueFixture fixture(kFourMarketsXml, {spoofed}, {});
    const CodeTableV3& table = fixture.load();
    ASSERT_EQ(table.productCodeFutureArray().size(), 1u);
    const ProductCodeV3& product = *table.productCodeFutureArray()[0];
    EXPECT_EQ(product.Name(), "螺纹钢2505");
    EXPECT_EQ(product.Alias(), "rb2505");
    EXPECT_EQ(product.Alias2(), "Rebar exe.txt");
    EXPECT_EQ(product.pinyin(), "lwg2505");
}

TEST(BundledFileTest, FirstUseCopiesTheBundleFilesAndLaterUsesReadTheCopies) {
    CatalogueFixture fixture(kFourMarketsXml, kThreeFutures, {stock(1000, 5, "贵州茅台", "600519")});
    fixture.load();
    for (const char* name : {"MarketInfo.xml", "FutureTable.dat", "StockTable.dat"}) {
        ASSERT_TRUE(fixture.data.exists(name)) << name;
        EXPECT_EQ(fixture.data.read(name), readFile(fixture.bundle.path() + "/" + name)) << name;
    }
    // A newer bundle file takes effect only after the data directory is wiped.
    fixture.bundle.write("FutureTable.dat", codeTableBytes(99, {future(50, 1, "铝2505", "al2505")}));
    // The data directory already holds a copy from the first load, so the products and version 7
    // of that copy are expected, not al2505 and version 99.
    fixture.load();
    EXPECT_EQ(aliasesOf(fixture.table->productCodeFutureArray()),
              (std::vector<std::string>{"cu2505", "au2506", "m2505"}));
    EXPECT_EQ(fixture.table->FileVersion(), 7u);
}

TEST(BundledFileTest, DamagedCopyFallsBackToTheBundleFileAndIsReplaced) {
    CatalogueFixture fixture(kFourMarketsXml, kThreeFutures, {});
    fixture.load();
    const std::string good = fixture.data.read("FutureTable.dat");
    // Cutting 10 bytes leaves two whole records and part of the third. Getting 3 products back
    // therefore shows that the bundle file was read, not the shortened copy.
    fixture.data.write("FutureTable.dat", good.substr(0, good.size() - 10));
    LogCapture log;
    fixture.load();
    EXPECT_EQ(fixture.table->productCodeFutureArray().size(), 3u);
    EXPECT_EQ(fixture.data.read("FutureTable.dat"), good);
    EXPECT_EQ(log.linesWith("damaged copy").size(), 1u);
}

TEST(BundledFileTest, MissingMarketFileGivesNoMarketsAndNoProductIsFound) {
    CatalogueFixture fixture(kFourMarketsXml, kThreeFutures, {});
    // Removed before the first load, so no copy exists to stand in for it. The three records are
    // still read, but with no market to list them, code index 1 finds nothing.
    std::filesystem::remove(fixture.bundle.path() + "/MarketInfo.xml");
    const CodeTableV3& table = fixture.load();
    EXPECT_TRUE(table.codeTableArray().empty());
    EXPECT_EQ(table.productCodeArray().size(), 3u);
    EXPECT_EQ(table.getProductCodeV3ByCodeIndex(1), nullptr);
}

}  // namespace
}  // namespace nuvela::cattest
