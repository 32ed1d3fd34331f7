// The cells of a current quote: text and colour by column id, the same under any
// machine time zone.
#include "TimeZoneScope.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "quote/messages/TCurrentHQ.h"
#include "support/protocol/ProductRecordEncoder.h"

#include <gtest/gtest.h>

namespace nuvela {
namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kYellow = 0xFFFF00;

constexpr int64_t kNineThirty = 45297LL * 86400 + 9 * 3600 + 30 * 60 + 15;  // a wire day at 09:30:15

_tCurrentHQ sampleQuote() {
    _tCurrentHQ q;
    q.CodeIndex = 42;
    q.UpdateTime = kNineThirty;
    q.Fore_Close_Price = 10000;
    q.Close_Price = 10000;
    q.Open_Price = 9950;
    q.High_Price = 10100;
    q.Low_Price = 9900;
    q.Last_Price = 10050;
    q.Account_Price = 0;
    q.Accept_Vol = 7654321;
    q.Hold_Vol = 1000;
    q.LastCloseHold = 1200;
    q.Accept_Money = 0;
    q.Current_Accept_Vol = 5;
    q.Buy_Num = 0;
    q.Sell_Num = 12;
    q.bspv[1] = {10040, 3, 10060, 0};
    q.bspv[6].buyPrice = 4294967295;  // all ones: -1 as a 32-bit price
    q.bspv[10].sellVol = 4294967295;
    return q;
}

ProductPtr sampleProduct(uint32_t dot) {
    auto product = std::make_shared<ProductCodeV3>();
    product->setCodeIndex(42);
    product->setMarket(1);
    product->setName("\xE9\x93\x9C" "2501");  // copper 2501
    product->setAlias("cu2501");
    product->setAlias2("Copper");
    product->setDot(dot);
    product->setValid(true);
    return product;
}

struct CellCase {
    int32_t column;
    std::string text;
    uint32_t color;
};

void expectCells(const TCurrentHQ& record, const ProductCodeV3* product, const std::vector<CellCase>& cases) {
    for (const char* zone : kTestZones) {
        const TimeZoneScope tz(zone);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(zone) + " column " + std::to_string(c.column));
            const CurrentHQModel cell = record.getCurrentHQModelWtihNetID(c.column, product);
            EXPECT_EQ(cell.stringValue(), c.text);
            EXPECT_EQ(cell.color(), c.color);
        }
    }
}

TEST(QuoteCellTest, EveryColumnWithTwoDecimals) {
    const auto product = sampleProduct(2);
    expectCells(TCurrentHQ(sampleQuote()), product.get(),
                {
                    {0, "\xE9\x93\x9C" "2501", kWhite},
                    {3, "09:30:15", kYellow},
                    {4, "100.00", kWhite},   // at the previous close
                    {5, "99.50", kGreen},
                    {6, "100.00", kWhite},   // the reference itself, always plain
                    {7, "101.00", kRed},
                    {8, "99.00", kGreen},
                    {9, "100.50", kRed},
                    {13, "--", kGreen},      // a zero price reads "--", still coloured
                    {10, "7654K", kYellow},
                    {11, "1000", kYellow},
                    {12, "--", kYellow},
                    {14, "100.40", kRed},
                    {15, "3", kYellow},
                    {16, "100.60", kRed},
                    {17, "--", kYellow},
                    {49, "-0.01", kGreen},
                    {68, "-1", kYellow},     // a level volume is shown from its low 32 bits, signed
                    {36, "5", kYellow},
                    {40, "-200", kYellow},   // open interest minus that of the last close
                    {46, "--", kYellow},
                    {47, "12", kYellow},
                    {48, "1200", kYellow},
                    {10000, "cu2501", kYellow},
                    {10001, "Copper", kYellow},
                    {1, "--", kYellow},
                    {2, "--", kYellow},
                    {34, "--", kYellow},
                    {35, "--", kYellow},
                    {37, "--", kYellow},
                    {69, "--", kYellow},
                    {9999, "--", kYellow},
                });
}

TEST(QuoteCellTest, DecimalPlacesAndMissingProduct) {
    const auto whole = sampleProduct(0);
    expectCells(TCurrentHQ(sampleQuote()), whole.get(), {{9, "10050", kRed}, {6, "10000", kWhite}});
    expectCells(TCurrentHQ(sampleQuote()), nullptr,
                {{0, "", kWhite}, {10000, "", kYellow}, {10001, "", kYellow}, {9, "10050", kRed}});
}

TEST(QuoteCellTest, ReferenceAndTimeEdges) {
    _tCurrentHQ q = sampleQuote();
    q.Fore_Close_Price = 4294967295;  // the reference is -1 as a 32-bit number
    q.Last_Price = 0;
    q.UpdateTime = 0;
    const auto product = sampleProduct(2);
    expectCells(TCurrentHQ(q), product.get(), {{9, "--", kRed}, {6, "-0.01", kWhite}, {3, "--", kYellow}});

    q.UpdateTime = 1000;  // before 1970
    q.Last_Price = 4294967295;  // coloured by all 64 bits, written from the low 32
    expectCells(TCurrentHQ(q), product.get(), {{3, "--", kYellow}, {9, "-0.01", kRed}});
}

// The form without a product finds it by (product type, code index) in the catalogue.
TEST(QuoteCellTest, LooksTheProductUpByTypeAndCode) {
    auto& table = CodeTableV3::getInstance();
    table.setArchivesDeferred(true);
    table.loadMarketInfoXml();
    table.updateCodeTableV3(CodeTableV3::kFutureTableFile, 1, true, 1,
                            ProductRecordEncoder::encode({sampleProduct(2)}));
    const TCurrentHQ record(sampleQuote());
    EXPECT_EQ(record.getCurrentHQModelWtihNetID(10000, ProductCodeV3::kFutures).stringValue(), "cu2501");
    EXPECT_EQ(record.getCurrentHQModelWtihNetID(9, ProductCodeV3::kFutures).stringValue(), "100.50");
    // No stock has code 42: no product, no decimals.
    EXPECT_EQ(record.getCurrentHQModelWtihNetID(10000, ProductCodeV3::kStocks).stringValue(), "");
    EXPECT_EQ(record.getCurrentHQModelWtihNetID(9, ProductCodeV3::kStocks).stringValue(), "10050");
}

}  // namespace
}  // namespace nuvela
