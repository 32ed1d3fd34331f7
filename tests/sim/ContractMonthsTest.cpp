// The futures the simulator lists follow its own clock: each family keeps the rhythm of
// months of the bundle, moved to the next months after the simulated date, in the
// products, the code table served at login, quotes and history alike.
#include "EventWaiter.h"
#include "SimProcess.h"
#include "SimSession.h"
#include "SimTestSupport.h"

#include "foundation/catalogue/ProductCodeV3Record.h"
#include "foundation/catalogue/ProductNameStyle.h"
#include "foundation/SampleToT.h"
#include "platform/Bundle.h"
#include "platform/Files.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3EngineManager.h"
#include "quote/Vesk3Keys.h"
#include "quote/messages/TCodeTableReq.h"
#include "foundation/catalogue/Reader.h"
#include "quote/wire/Vesk3Reader.h"
#include "sim/ContractMonths.h"
#include "sim/ContractSpecTable.h"
#include "sim/ReferencePrices.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace nuvela {
namespace {

using namespace std::chrono_literals;
using YearMonth = ContractMonths::YearMonth;
using Codes = std::vector<std::string>;

// One row of the table for roll: the codes as the bundle lists them, the month it is now and the
// codes expected back. An empty listed means that roll must refuse the codes. The name becomes
// part of the test's name, so it has to be unique and made of letters and digits.
struct RollCase {
    const char* name;
    Codes bundle;
    YearMonth now;
    std::optional<Codes> listed;
};

void PrintTo(const RollCase& c, std::ostream* os) { *os << c.name; }

class ContractMonthsRoll : public ::testing::TestWithParam<RollCase> {};

TEST_P(ContractMonthsRoll, ListsTheNextMonthsOfTheFamilysRhythm) {
    EXPECT_EQ(ContractMonths::roll(GetParam().bundle, GetParam().now), GetParam().listed);
}

// The months listed lie strictly after now, which is why the quarterly row asked in March 2026
// starts at 2606 and not at 2603. An even step that divides twelve keeps its months: 2505, 2509
// and 2601 are four apart, so after December 2026 come January, May and September. Gaps of five
// and three months, or a single gap of five, have no such rhythm and turn into consecutive months.
// As many codes come back as went in, with as many digits each, so January 2030 is 001 in the
// short form. Month 13 makes roll refuse the whole family.
INSTANTIATE_TEST_SUITE_P(
    Families, ContractMonthsRoll,
    ::testing::Values(RollCase{"Monthly", {"2503", "2504", "2505"}, {2026, 12}, Codes{"2701", "2702", "2703"}},
                      RollCase{"EveryFourthMonth", {"2505", "2509", "2601"}, {2026, 12}, Codes{"2701", "2705", "2709"}},
                      RollCase{"TwoOfEveryFourth", {"2505", "2509"}, {2026, 12}, Codes{"2701", "2705"}},
                      RollCase{"ThreeDigitCodes", {"505", "509", "601"}, {2026, 12}, Codes{"701", "705", "709"}},
                      RollCase{"EvenMonths", {"2504", "2506", "2508"}, {2026, 12}, Codes{"2702", "2704", "2706"}},
                      RollCase{"QuarterlyFromItsOwnMonth", {"2503", "2506", "2509"}, {2026, 3},
                               Codes{"2606", "2609", "2612"}},
                      RollCase{"MixedStepsBecomeMonthly", {"2505", "2510", "2601"}, {2026, 12},
                               Codes{"2701", "2702", "2703"}},
                      RollCase{"OneContractKeepsItsMonthBeforeIt", {"2505"}, {2027, 4}, Codes{"2705"}},
                      RollCase{"OneContractInItsOwnMonthMovesAYear", {"2505"}, {2027, 5}, Codes{"2805"}},
                      RollCase{"AStepThatSplitsNoYearBecomesMonthly", {"2505", "2510"}, {2026, 12},
                               Codes{"2701", "2702"}},
                      RollCase{"ThreeDigitsIntoTheNextDecade", {"505", "506"}, {2029, 11}, Codes{"912", "001"}},
                      RollCase{"NotAMonth", {"2503", "2513"}, {2026, 12}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContractMonths, TheMonthIsTheExchangesAndCodesKeepTheirLetters) {
    EXPECT_EQ(ContractMonths::ofWireMs(simtest::wireMs("2026-12-10 10:00:00")), (YearMonth{2026, 12}));
    // Half past seven on New Year's morning in Beijing is still December in London.
    EXPECT_EQ(ContractMonths::ofWireMs(simtest::wireMs("2027-01-01 07:30:00")), (YearMonth{2027, 1}));
    // The month is the three or four digits at the very end; a code that ends in a letter has
    // none, whatever digits come earlier.
    EXPECT_EQ(ContractMonths::monthDigits("cu2505"), "2505");
    EXPECT_EQ(ContractMonths::monthDigits("SR505"), "505");
    EXPECT_EQ(ContractMonths::monthDigits("600519x"), "");
    EXPECT_EQ(ContractMonths::withTrailingDigits("铜2503", "2701"), "铜2701");
    EXPECT_EQ(ContractMonths::withTrailingDigits("Copper", "2701"), "Copper");
    // Only the month: the index number before it stays.
    EXPECT_EQ(ContractMonths::withTrailingDigits("中证10002503", "2701"), "中证10002701");
    // The tail 502503 has six digits and only the last four go, as many as the new month has, so
    // the 50 of the index survives.
    EXPECT_EQ(ContractMonths::withTrailingDigits("上证502503", "2701"), "上证502701");
    EXPECT_EQ(ContractMonths::withTrailingDigits("白糖505", "701"), "白糖701");
    // A tail shorter than the new digits is replaced whole: 05 gives way to 701.
    EXPECT_EQ(ContractMonths::withTrailingDigits("白糖05", "701"), "白糖701");
}


// The absolute month of a listed contract code (four digits, or three in the 2020s).
int monthOf(const std::string& alias) {
    // Counting months from year zero makes codes of either length comparable: cu2701 gives 2027 *
    // 12 + 0 = 24324, and SR701 gives the same through 2020 + 7. A code without month digits gives
    // -1, which fails the checks for a month after December 2026.
    const std::string digits = ContractMonths::monthDigits(alias);
    if (digits.size() == 4) return (2000 + std::stoi(digits.substr(0, 2))) * 12 + std::stoi(digits.substr(2)) - 1;
    if (digits.size() == 3) return (2020 + std::stoi(digits.substr(0, 1))) * 12 + std::stoi(digits.substr(1)) - 1;
    return -1;
}

constexpr int kDecember2026 = 2026 * 12 + 11;

// Decodes raw table records into products, so that the tests can compare what is served with what
// is traded. The number of records is worked out from the size, so the bytes have to begin at the
// first record, with no file header before them.
std::vector<ProductPtr> productsOfTable(const std::vector<uint8_t>& records) {
    const SampleToT sampleChange;
    const ProductNameStyle style(ProductNameStyle::Language::Simplified, sampleChange);
    Vesk3Reader reader(std::make_shared<Reader>(records));
    return ProductCodeV3Record::readRecords(reader, static_cast<uint32_t>(records.size() / ProductCodeV3Record::kSize),
                                            records.size(), ProductCodeV3::kFutures, style, "test");
}

TEST(ContractMonths, ARelistedCatalogueListsNoExpiredContractAndServesWhatItTrades) {
    std::string error;
    const auto relisted =
        SimCatalogue::loadBundle(ReferencePrices::embedded(), simtest::testHash(), error, YearMonth{2026, 12});
    ASSERT_TRUE(relisted) << error;
    const SimCatalogue& bundle = simtest::bundleCatalogue();
    // The loop pairs products by position, so the sizes have to match before anything is indexed.
    ASSERT_EQ(relisted->futures().size(), bundle.futures().size());
    std::map<std::string, int> familiesBefore, familiesAfter;
    for (std::size_t i = 0; i < bundle.futures().size(); ++i) {
        const ProductDefinition& before = bundle.futures()[i];
        const ProductDefinition& after = relisted->futures()[i];
        SCOPED_TRACE(before.alias + " -> " + after.alias);
        // Relisting changes the alias and the name of a product; its code index, family and
        // reference price have to stay.
        EXPECT_EQ(after.codeIndex, before.codeIndex);
        EXPECT_EQ(ContractSpecTable::familyOf(after.alias), ContractSpecTable::familyOf(before.alias));
        EXPECT_GT(monthOf(after.alias), kDecember2026);
        // Thirteen months on from December 2026 is January 2028, so 2801 is the latest code that
        // passes.
        EXPECT_LE(monthOf(after.alias), kDecember2026 + 13) << "the next ones, not far off";
        EXPECT_TRUE(after.name.ends_with(ContractMonths::monthDigits(after.alias))) << after.name;
        EXPECT_EQ(after.referencePrice, before.referencePrice);
        ++familiesBefore[ContractSpecTable::familyOf(before.alias)];
        ++familiesAfter[ContractSpecTable::familyOf(after.alias)];
    }
    EXPECT_EQ(familiesAfter, familiesBefore);

    // The code table served at login says the same as the products traded.
    const auto served = productsOfTable(relisted->futuresTable().records);
    std::map<int32_t, std::string> servedAliases;
    for (const auto& product : served) servedAliases[static_cast<int32_t>(product->CodeIndex())] = product->Alias();
    // The map gives an empty alias for a code index missing from the served table, so a dropped
    // product fails here too.
    for (const ProductDefinition& product : relisted->futures())
        EXPECT_EQ(servedAliases[product.codeIndex], product.alias);
    EXPECT_EQ(relisted->futuresTable().count, bundle.futuresTable().count);
    EXPECT_EQ(relisted->stockTable().records, bundle.stockTable().records) << "stocks have no months";

    // The bundle's own file is never touched.
    const auto file = readWholeFile(*Bundle::pathForResource("FutureTable", "dat"));
    ASSERT_TRUE(file);
    // The first six bytes of the file come before the records and are not part of what the
    // catalogue keeps.
    EXPECT_EQ(std::vector<uint8_t>(file->begin() + 6, file->end()), bundle.futuresTable().records);
}

// However the contracts are relisted, a name names one product: the futures and stocks
// the simulator serves never share one, and the index futures keep their index.
TEST(ContractMonths, NoTwoProductsServedShareADisplayName) {
    // From November 2029 the next months run over the turn of the decade, where three-digit codes
    // go from 912 to 001.
    for (const YearMonth month : {YearMonth{2026, 12}, YearMonth{2027, 3}, YearMonth{2029, 11}}) {
        SCOPED_TRACE(std::to_string(month.year) + "-" + std::to_string(month.month));
        std::string error;
        const auto catalogue = SimCatalogue::loadBundle(ReferencePrices::embedded(), simtest::testHash(), error, month);
        ASSERT_TRUE(catalogue) << error;
        std::map<std::string, std::string> aliasOfName;
        for (const auto* products : {&catalogue->futures(), &catalogue->stocks()}) {
            for (const ProductDefinition& product : *products) {
                // emplace keeps the first product under a name and points at it, so the message
                // can give both aliases.
                const auto [at, added] = aliasOfName.emplace(product.name, product.alias);
                EXPECT_TRUE(added) << product.alias << " and " << at->second << " are both " << product.name;
            }
        }
        // The names the code table serves at login are those of the products.
        for (const auto& served : productsOfTable(catalogue->futuresTable().records))
            EXPECT_EQ(aliasOfName[served->Name()], served->Alias()) << served->Name();
        // These names end in digits of their own. If the month replaced the whole tail of digits,
        // 中证500 and 中证1000 would both turn into 中证2701 and two products would share a name.
        const std::map<std::string, std::string> indexOf = {
            {"IC", "中证500"}, {"IM", "中证1000"}, {"IF", "沪深300"}, {"IH", "上证50"}};
        for (const ProductDefinition& product : catalogue->futures()) {
            const auto index = indexOf.find(ContractSpecTable::familyOf(product.alias));
            if (index == indexOf.end()) continue;
            EXPECT_EQ(product.name, index->second + ContractMonths::monthDigits(product.alias));
        }
    }
}

// The real program started in December 2026: the code table it sends at login lists no
// expired contract, and the daily history of one of them has bars.
TEST(ContractMonths, TheSimulatorListsTheMonthsAfterItsStart) {
    simtest::SimProcess sim;
    ASSERT_TRUE(sim.start({"--seed", "3", "--start", "2026-12-10 10:00"})) << sim.errorOutput();
    {
        // The inner block ends the session before the simulator is stopped and its exit status
        // checked.
        simtest::SimSession session(sim.ports());
        std::string error;
        ASSERT_TRUE(session.logIn(error)) << error;

        auto table = std::make_shared<TCodeTableReq>();
        table->set_req_fileName("FutureTable.dat");
        table->setPropertyValue(Vesk3EngineManager::short_conn(), Vesk3Keys::engine());
        auto waiter = std::make_shared<simtest::EventWaiter>();
        // The waiter has to be in place before the request is sent, or an answer could arrive with
        // nobody to note it.
        table->setListener(waiter);
        session.client(0)->sendRequest(table);
        // An event only shows that the request was answered, not how, so success is checked
        // separately.
        ASSERT_TRUE(waiter->waitFor(table));
        ASSERT_TRUE(table->isSuccess());
        const auto listed = productsOfTable(table->_resp_data());
        // An empty table would pass the loop below without a single check, and listed.front()
        // further down needs a product.
        ASSERT_FALSE(listed.empty());
        std::set<std::string> aliases;
        for (const auto& product : listed) {
            EXPECT_GT(monthOf(product->Alias()), kDecember2026) << product->Alias() << " has expired";
            aliases.insert(product->Alias());
        }
        EXPECT_TRUE(aliases.count("cu2701")) << "copper's front month";
        EXPECT_FALSE(aliases.count("cu2503"));

        const auto days = session.history(0, static_cast<int32_t>(listed.front()->CodeIndex()), 4, -1, 255);
        ASSERT_TRUE(days);
        ASSERT_TRUE(days->isSuccess());
        EXPECT_GT(days->_resp_klines().size(), 10u) << listed.front()->Alias();
    }
    EXPECT_EQ(sim.stop(), 0) << sim.errorOutput();
}

}  // namespace
}  // namespace nuvela
