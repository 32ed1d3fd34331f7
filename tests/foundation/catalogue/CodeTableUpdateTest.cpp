// Merging the server's code-table answers into the catalogue.
#include "CatalogueFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace nuvela::cattest {
namespace {

using Aliases = std::vector<std::string>;

// Each test starts from a freshly loaded catalogue of three futures and two stocks, so the
// baseline order is cu2505, al2505, m2505, 600519, 000001. The first two numbers given to future()
// and stock() are the code index and the market ID. The futures version starts at 7 and the stock
// version at 9, which is what the tests compare with after an update that must not count.
class CodeTableUpdateTest : public ::testing::Test {
protected:
    CodeTableUpdateTest()
        : fixture(kFourMarketsXml,
                  {future(1, 1, "铜2505", "cu2505"), future(2, 1, "铝2505", "al2505"), future(3, 2, "豆粕2505", "m2505")},
                  {stock(1000, 5, "贵州茅台", "600519"), stock(1001, 6, "平安银行", "000001")}) {
        fixture.load();
    }
    CodeTableV3& table() { return *fixture.table; }
    Aliases all() { return aliasesOf(table().productCodeArray()); }
    // The index is the market's position in the table, not its ID: market(0) holds the products of
    // market 1 and market(3) those of market 6. A position past the end throws and fails the test.
    Aliases market(std::size_t i) { return aliasesOf(table().codeTableArray().at(i)->productCodeArray()); }
    // Loading may already have left archives behind, so they are deleted before an update; a
    // header file found afterwards must then come from that update. The rfind from position 0 is a
    // starts-with test, which leaves the other files of the data directory alone.
    void removeArchives() {
        for (const auto& file : std::filesystem::directory_iterator(fixture.data.path())) {
            if (file.path().filename().string().rfind("Nuvela_", 0) == 0) std::filesystem::remove(file.path());
        }
    }
    bool anyArchive() { return fixture.data.exists(CodeTableArchives::kHeaderFile); }

    CatalogueFixture fixture;
};

TEST_F(CodeTableUpdateTest, AnswerWithoutRecordsChangesNothing) {
    struct Case {
        const char* what;
        uint32_t count;
        std::string data;
        std::size_t logLines;
    };
    const std::string oneRecord = recordBytes(future(9, 1, "锌2505", "zn2505"));
    // A zero count and empty data are passed over silently, while a piece too short for one record
    // is worth one log line. Each case breaks just one condition: the first has a whole record but
    // count 0, the others claim one record without having it.
    const Case cases[] = {
        {"count 0", 0, oneRecord, 0},
        {"no data", 1, "", 0},
        {"less than one record", 1, oneRecord.substr(0, 60), 1},
    };
    const Aliases before = all();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Done again for each case, so that an archive from an earlier round cannot be mistaken
        // for one of this round.
        removeArchives();
        LogCapture log;
        table().updateCodeTableV3(CodeTableV3::kFutureTableFile, 555, true, c.count, toBytes(c.data));
        EXPECT_EQ(all(), before);
        // The version sent along, 555, must not be adopted when no record came with it.
        EXPECT_EQ(table().FileVersion(), 7u);
        EXPECT_FALSE(anyArchive());  // no assembly happened
        EXPECT_EQ(log.lines().size(), c.logLines);
    }
}

TEST_F(CodeTableUpdateTest, UnknownFileNameIsIgnoredWithALogLine) {
    LogCapture log;
    removeArchives();
    // Count and record are well formed here, which leaves the file name as the reason for ignoring
    // the answer.
    table().updateCodeTableV3("OptionTable.dat", 555, true, 1, toBytes(recordBytes(future(9, 1, "锌", "zn2505"))));
    EXPECT_EQ(all(), (Aliases{"cu2505", "al2505", "m2505", "600519", "000001"}));
    EXPECT_EQ(table().FileVersion(), 7u);
    EXPECT_EQ(table().FileVersionStock(), 9u);
    EXPECT_FALSE(anyArchive());
    EXPECT_EQ(log.linesWith("OptionTable.dat").size(), 1u);
}

struct UpdateAllOrder {
    const char* name;
    bool futuresFirst;
};

// Runs one test body for both orders; the expectations after the branch are shared, because only
// the order inside the full list may depend on which type came first.
class UpdateAllOrderTest : public CodeTableUpdateTest, public ::testing::WithParamInterface<UpdateAllOrder> {};

TEST_P(UpdateAllOrderTest, BothTypesStayCurrentWhateverTheOrder) {
    // The true flag makes this an update-all: the three loaded futures go, and only the two sent
    // remain.
    const auto futuresUpdate = [this] {
        table().updateCodeTableV3(CodeTableV3::kFutureTableFile, 20, true, 2,
                                  toBytes(recordsBytes({future(10, 1, "镍2505", "ni2505"),
                                                        future(11, 2, "玉米2505", "c2505")})));
    };
    const auto stocksUpdate = [this] {
        table().updateCodeTableV3(CodeTableV3::kStockTableFile, 30, true, 1,
                                  toBytes(recordBytes(stock(1002, 6, "万科A", "000002"))));
    };
    if (GetParam().futuresFirst) {
        futuresUpdate();
        // An update-all takes out the old products of its type and appends the new ones at the
        // end, so the untouched stocks move to the front.
        EXPECT_EQ(all(), (Aliases{"600519", "000001", "ni2505", "c2505"}));
        stocksUpdate();
        EXPECT_EQ(all(), (Aliases{"ni2505", "c2505", "000002"}));
    } else {
        stocksUpdate();
        // The mirror case: the futures keep their places, both old stocks are gone and the new one
        // follows them.
        EXPECT_EQ(all(), (Aliases{"cu2505", "al2505", "m2505", "000002"}));
        futuresUpdate();
        EXPECT_EQ(all(), (Aliases{"000002", "ni2505", "c2505"}));
    }
    EXPECT_EQ(aliasesOf(table().productCodeFutureArray()), (Aliases{"ni2505", "c2505"}));
    EXPECT_EQ(aliasesOf(table().productCodeStockArray()), (Aliases{"000002"}));
    EXPECT_EQ(market(0), (Aliases{"ni2505"}));
    // This is market 5, whose one stock 600519 was dropped; the market itself stays in the table
    // with an empty list.
    EXPECT_EQ(market(2), (Aliases{}));
    EXPECT_EQ(market(3), (Aliases{"000002"}));
    EXPECT_EQ(table().FileVersion(), 20u);
    EXPECT_EQ(table().FileVersionStock(), 30u);
    EXPECT_EQ(table().CodeNum(), 3u);  // the file's count stays
    // Code index 1 belonged to cu2505, so the lookup must forget replaced products as well as the
    // lists do.
    EXPECT_EQ(table().getProductCodeV3ByCodeIndex(1), nullptr);
    EXPECT_EQ(table().getProductCodeV3ByCodeIndex(11)->Alias(), "c2505");
}

// The struct's name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Orders, UpdateAllOrderTest,
                         ::testing::Values(UpdateAllOrder{"FuturesThenStocks", true},
                                           UpdateAllOrder{"StocksThenFutures", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CodeTableUpdateTest, IncrementalUpdateReplacesInPlaceAndAppendsNewProducts) {
    // Holding the old product keeps its address in use, so the later pointer comparison proves
    // that a new object was made and cannot be fooled by reused memory.
    const ProductPtr oldAluminium = table().getProductCodeV3ByCodeIndex(2);
    table().updateCodeTableV3(CodeTableV3::kFutureTableFile, 21, false, 2,
                              toBytes(recordsBytes({future(2, 1, "铝2506", "al2506"),
                                                    future(4, 1, "锡2505", "sn2505")})));
    // Code index 2 is known, so al2506 takes the second place of al2505. Code index 4 is new and
    // goes to the very end, after the stocks, not behind the last future.
    EXPECT_EQ(all(), (Aliases{"cu2505", "al2506", "m2505", "600519", "000001", "sn2505"}));
    EXPECT_EQ(aliasesOf(table().productCodeFutureArray()), (Aliases{"cu2505", "al2506", "m2505", "sn2505"}));
    EXPECT_EQ(market(0), (Aliases{"cu2505", "al2506", "sn2505"}));
    const ProductPtr aluminium = table().getProductCodeV3ByCodeIndex(2);
    EXPECT_EQ(aluminium->Name(), "铝2506");
    EXPECT_NE(aluminium, oldAluminium);
    // The replacement must also inherit the position within its market and be bound to that
    // market's trade time again, as at a full assembly.
    EXPECT_EQ(aluminium->productIndexInArray(), 1);
    EXPECT_EQ(aluminium->period(), table().codeTableArray()[0]->tradeTimeArray()[0]);
    EXPECT_EQ(table().FileVersion(), 21u);
}

TEST_F(CodeTableUpdateTest, IncrementalUpdateReplacesOnlyProductsOfItsOwnType) {
    // A stock with the code index of a futures product is a product of its own.
    table().updateCodeTableV3(CodeTableV3::kStockTableFile, 31, false, 1,
                              toBytes(recordBytes(stock(1, 5, "浦发银行", "600000"))));
    EXPECT_EQ(all(), (Aliases{"cu2505", "al2505", "m2505", "600519", "000001", "600000"}));
    // Code index 1 now exists twice, so only a lookup that also names the type can tell the two
    // products apart.
    EXPECT_EQ(table().getProductCodeV3ByTypedCodeIndex(ProductCodeV3::kFutures, 1)->Alias(), "cu2505");
    EXPECT_EQ(table().getProductCodeV3ByTypedCodeIndex(ProductCodeV3::kStocks, 1)->Alias(), "600000");
}

// A page, a request or a chart may hold a product long after the catalogue moved on; the
// product must stay whole until the last holder lets it go, however its memory is shared
// with the products read alongside it.
TEST_F(CodeTableUpdateTest, AHeldProductStaysWholeWhateverTheCatalogueDoesAfter) {
    struct Case {
        const char* what;
        std::function<void(CatalogueFixture&)> change;
    };
    const Case cases[] = {
        {"catalogue reloaded", [](CatalogueFixture& f) { f.table->load(); }},
        {"futures replaced by an update-all",
         [](CatalogueFixture& f) {
             // Code index 1 is reused with another name on purpose: if the held product were
             // overwritten instead of replaced, its text would change.
             f.table->updateCodeTableV3(CodeTableV3::kFutureTableFile, 30, true, 1,
                                        toBytes(recordBytes(future(1, 1, "镍2509", "ni2509"))));
         }},
        {"product replaced in place",
         [](CatalogueFixture& f) {
             f.table->updateCodeTableV3(CodeTableV3::kFutureTableFile, 30, false, 1,
                                        toBytes(recordBytes(future(1, 1, "锡2509", "sn2509"))));
         }},
        {"catalogue destroyed", [](CatalogueFixture& f) { f.table.reset(); }},
    };
    // Enough products of other names to take up whatever memory the change gave back.
    std::vector<RecordSpec> otherFutures;
    for (uint16_t i = 1; i <= 400; ++i) otherFutures.push_back(future(i, 2, "玉米" + std::to_string(i), "c" + std::to_string(i)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a catalogue of its own, since the changes are not undone and the last
        // one destroys the table.
        CatalogueFixture held(kFourMarketsXml, {future(1, 1, "铜2505", "cu2505"), future(2, 1, "铝2505", "al2505")},
                              {stock(1000, 5, "贵州茅台", "600519")});
        held.load();
        const ProductPtr copper = held.table->getProductCodeV3ByTypedCodeIndex(ProductCodeV3::kFutures, 1);
        ASSERT_NE(copper, nullptr);
        c.change(held);
        // The order matters: this catalogue is built after the change and while copper is still
        // held, so memory released too early would probably be filled with the new names before
        // the checks read it.
        CatalogueFixture other(kFourMarketsXml, otherFutures, {});
        other.table->setArchivesDeferred(true);
        other.load();
        EXPECT_EQ(copper->Name(), "铜2505");
        EXPECT_EQ(copper->Alias(), "cu2505");
        EXPECT_EQ(copper->Alias2(), "cu2505 en");
        EXPECT_EQ(copper->CodeIndex(), 1u);
        EXPECT_EQ(copper->Market(), 1u);
        EXPECT_EQ(copper->period()->array().size(), 2u);  // the trade time bound at its assembly
    }
}

TEST_F(CodeTableUpdateTest, UpdateCountIsCappedByTheRecordsPresent) {
    LogCapture log;
    const std::string data = recordsBytes({future(10, 1, "镍2505", "ni2505"), future(11, 1, "锡2505", "sn2505")});
    // Three records are announced, but the data holds two whole ones and seven stray bytes. The
    // two are taken, the rest is left out and the mismatch gives one log line.
    table().updateCodeTableV3(CodeTableV3::kFutureTableFile, 22, true, 3, toBytes(data + "partial"));
    EXPECT_EQ(aliasesOf(table().productCodeFutureArray()), (Aliases{"ni2505", "sn2505"}));
    EXPECT_EQ(log.linesWith("FutureTable.dat").size(), 1u);
}

}  // namespace
}  // namespace nuvela::cattest
