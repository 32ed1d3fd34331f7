// The cells of history records: text and colour of every column of minute records, ticks
// and bars against a reference price, times as exchange wall-clock text under any machine
// zone, unknown columns, and the column titles the table shows.
#include "WireTime.h"

#include "quotelist/ExtendsAcceptDailyHQ.h"
#include "quotelist/ExtendsAcceptMinHQ.h"
#include "quotelist/ExtendsKLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace nuvela {
namespace {

using test::wire;

// Against the reference price, red marks a price above it, green one below it and white one equal
// to it. Times are white too. Yellow is for what is not compared: volumes, interest, turnover, the
// minute record's own price and the text for an unknown column.
constexpr uint32_t kRed = HistoryCell::kRed;
constexpr uint32_t kGreen = HistoryCell::kGreen;
constexpr uint32_t kWhite = HistoryCell::kWhite;
constexpr uint32_t kYellow = HistoryCell::kYellow;

// Two decimals, zone hours of 8 and a reference of 10040. Prices are whole numbers in units of the
// last decimal, so the reference reads 100.40 and the records below sit just around it.
const HistoryCellContext kContext{2, 8, 10040};

// Bid, ask and average are stored as differences from the price 10050: the bid is 10050 - 5 =
// 10045, the ask 10050 + 10 = 10060 and the average 10050 - 20 = 10030. Only the average falls
// below 10040, so it alone is green.
const _tAcceptMinHQ kMinute{wire("2026-03-02 09:31:05"), 12, 3400, 10050, -20, 5, 10, 1};
// The price equals the reference, so the differences alone decide the other colours: bid 10040 - 1
// = 10039 is green, ask 10040 + 2 = 10042 is red. The two volumes differ (7 and 8), so a swap of
// the sides would show.
const _tAcceptDailyHQ kTick{wire("2026-03-02 21:00:00"), 5, 9, 10040, 0, 1, 2, 7, 8};
// Interest (500) stands before volume (60) in the record, while the columns show volume first. The
// turnover is above 2147483647 and would turn negative in a signed 32-bit number.
const _tKLine kBar{wire("2026-03-02 09:35"), 10040, 10100, 9990, 10041, 500, 60, 4000000000, 10050, 0};

struct CellCase {
    const char* name;
    // Holds the call, not its result, so the cell is built anew under the machine zone of each
    // test run.
    std::function<TableCellModel(const HistoryCellContext&)> cell;
    std::string text;
    uint32_t color;
};

// Built on the first call and shared by later ones. The lambdas capture nothing, as the records
// they read have static storage.
const std::vector<CellCase>& cellCases() {
    // Identifiers run from "0" to "6" for minute records, "20" to "26" for ticks and "40" to "47"
    // for bars. The unknown-column cases for minutes and ticks borrow an identifier from the
    // other's range, which must give "---" and not the other record's column.
    static const std::vector<CellCase> cases{
        {"minute time", [](auto& c) { return ExtendsAcceptMinHQ::getACMModelWithIdentifier(kMinute, "0", c); },
         "2026-03-02 09:31:05", kWhite},
        {"minute price is never coloured",
         [](auto& c) { return ExtendsAcceptMinHQ::getACMModelWithIdentifier(kMinute, "1", c); }, "100.50", kYellow},
        {"minute bid", [](auto& c) { return ExtendsAcceptMinHQ::getACMModelWithIdentifier(kMinute, "2", c); },
         "100.45", kRed},
        {"minute ask", [](auto& c) { return ExtendsAcceptMinHQ::getACMModelWithIdentifier(kMinute, "3", c); },
         "100.60", kRed},
        {"minute volume", [](auto& c) { return ExtendsAcceptMinHQ::getACMModelWithIdentifier(kMinute, "4", c); },
         "12", kYellow},
        {"minute interest", [](auto& c) { return ExtendsAcceptMinHQ::getACMModelWithIdentifier(kMinute, "5", c); },
         "3400", kYellow},
        {"minute average below", [](auto& c) { return ExtendsAcceptMinHQ::getACMModelWithIdentifier(kMinute, "6", c); },
         "100.30", kGreen},
        {"minute unknown column",
         [](auto& c) { return ExtendsAcceptMinHQ::getACMModelWithIdentifier(kMinute, "20", c); }, "---", kYellow},
        {"tick time", [](auto& c) { return ExtendsAcceptDailyHQ::getACCModelWithIdentifier(kTick, "20", c); },
         "2026-03-02 21:00:00", kWhite},
        {"tick price equal", [](auto& c) { return ExtendsAcceptDailyHQ::getACCModelWithIdentifier(kTick, "21", c); },
         "100.40", kWhite},
        {"tick bid below", [](auto& c) { return ExtendsAcceptDailyHQ::getACCModelWithIdentifier(kTick, "22", c); },
         "100.39", kGreen},
        {"tick bid volume", [](auto& c) { return ExtendsAcceptDailyHQ::getACCModelWithIdentifier(kTick, "23", c); },
         "7", kYellow},
        {"tick ask above", [](auto& c) { return ExtendsAcceptDailyHQ::getACCModelWithIdentifier(kTick, "24", c); },
         "100.42", kRed},
        {"tick ask volume", [](auto& c) { return ExtendsAcceptDailyHQ::getACCModelWithIdentifier(kTick, "25", c); },
         "8", kYellow},
        {"tick volume", [](auto& c) { return ExtendsAcceptDailyHQ::getACCModelWithIdentifier(kTick, "26", c); },
         "5", kYellow},
        {"tick unknown column",
         [](auto& c) { return ExtendsAcceptDailyHQ::getACCModelWithIdentifier(kTick, "0", c); }, "---", kYellow},
        {"bar time to the minute", [](auto& c) { return ExtendsKLine::getKLineModelWithIdentifier(kBar, "40", c); },
         "2026-03-02 09:35", kWhite},
        {"bar open equal", [](auto& c) { return ExtendsKLine::getKLineModelWithIdentifier(kBar, "41", c); }, "100.40",
         kWhite},
        {"bar high", [](auto& c) { return ExtendsKLine::getKLineModelWithIdentifier(kBar, "42", c); }, "101.00", kRed},
        {"bar low", [](auto& c) { return ExtendsKLine::getKLineModelWithIdentifier(kBar, "43", c); }, "99.90", kGreen},
        {"bar close", [](auto& c) { return ExtendsKLine::getKLineModelWithIdentifier(kBar, "44", c); }, "100.41", kRed},
        {"bar volume", [](auto& c) { return ExtendsKLine::getKLineModelWithIdentifier(kBar, "45", c); }, "60", kYellow},
        {"bar interest", [](auto& c) { return ExtendsKLine::getKLineModelWithIdentifier(kBar, "46", c); }, "500",
         kYellow},
        {"bar turnover past 32 bits",
         [](auto& c) { return ExtendsKLine::getKLineModelWithIdentifier(kBar, "47", c); }, "4000000000", kYellow},
        {"bar unknown column", [](auto& c) { return ExtendsKLine::getKLineModelWithIdentifier(kBar, "48", c); }, "---",
         kYellow},
    };
    return cases;
}

class HistoryCellInZoneTest : public ::testing::TestWithParam<const char*> {
protected:
    // A member, so the zone is set before the test body starts and its object outlives the body.
    test::ScopedTimeZone zone{GetParam()};
};

TEST_P(HistoryCellInZoneTest, EveryColumnHasItsTextAndColour) {
    for (const CellCase& c : cellCases()) {
        SCOPED_TRACE(c.name);
        const TableCellModel cell = c.cell(kContext);
        EXPECT_EQ(cell.stringValue(), c.text);
        EXPECT_EQ(cell.color(), c.color);
    }
}

// The product's zone does not shift the text: a wire time is the exchange's own clock.
TEST_P(HistoryCellInZoneTest, TimesShowTheWireClockAndNothingBefore1970) {
    // One second before the new year, any forward shift by the product's or the machine's zone
    // would change even the year shown.
    for (const int zoneHours : {8, 0, -5}) {
        const HistoryCellContext context{2, zoneHours, 0};
        EXPECT_EQ(HistoryCell::time(wire("2026-12-31 23:59:59"), HistoryCell::kSecondsPattern, context).stringValue(),
                  "2026-12-31 23:59:59");
    }
    // The wire value 2208988800 is the start of 1970. One second less gives "0" in place of a
    // date, as does a zero time.
    EXPECT_EQ(HistoryCell::time(2208988799, HistoryCell::kSecondsPattern, kContext).stringValue(), "0");
    EXPECT_EQ(HistoryCell::time(0, HistoryCell::kMinutesPattern, kContext).stringValue(), "0");
    EXPECT_EQ(HistoryCell::time(2208988800, HistoryCell::kMinutesPattern, kContext).stringValue(), "1970-01-01 00:00");
}

INSTANTIATE_TEST_SUITE_P(MachineZones, HistoryCellInZoneTest, ::testing::ValuesIn(test::kMachineZones),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& ch : name) {
                                 // Test names may hold only letters, digits and underscores, so
                                 // "Area/City" becomes "Area_City". Other characters pass
                                 // unchanged, and a zone containing "+" or "-" would need
                                 // replacing here too.
                                 if (ch == '/') ch = '_';
                             }
                             return name;
                         });

TEST(HistoryCellTest, PricesOutsideTheUsualRange) {
    const HistoryCellContext nothingYet{2, 8, 0};
    // No reference received yet: every positive price is up.
    EXPECT_EQ(ExtendsKLine::getKLineModelWithIdentifier(kBar, "44", nothingYet).color(), kRed);
    // A full-width unsigned wire price stays positive.
    _tKLine high = kBar;
    // Read as a signed 32-bit number this would be -1294967296, shown negative and green.
    high.closePrice = 3000000000;
    const auto wide = ExtendsKLine::getKLineModelWithIdentifier(high, "44", kContext);
    EXPECT_EQ(wide.stringValue(), "30000000.00");
    EXPECT_EQ(wide.color(), kRed);
    // A bid below zero (a price of 0 less its difference) is shown signed and down.
    _tAcceptDailyHQ zero = kTick;
    // The bid is 0 - 3 = -3, below even a reference of 0. Unsigned 32-bit arithmetic would wrap it
    // to 4294967293, a huge price in red.
    zero.newPrice = 0;
    zero.buyPriceDif = 3;
    const auto bid = ExtendsAcceptDailyHQ::getACCModelWithIdentifier(zero, "22", nothingYet);
    EXPECT_EQ(bid.stringValue(), "-0.03");
    EXPECT_EQ(bid.color(), kGreen);
    // Differences are signed: a negative bid difference puts the bid above the price.
    _tAcceptMinHQ crossed = kMinute;
    // 10050 - (-1) = 10051.
    crossed.buyPriceDif = -1;
    EXPECT_EQ(ExtendsAcceptMinHQ::getBuyPrice(crossed), 10051);
}

TEST(HistoryCellTest, ColumnTitlesComeFromTheStringsTable) {
    // The titles are compared in order, which is that of the identifiers: "0" is the time and "6"
    // the average.
    EXPECT_EQ(ExtendsAcceptMinHQ::getACMHeaderTitle(),
              (std::vector<std::string>{"时间", "成交价", "买一价", "卖一价", "成交量", "持仓量", "均价"}));
    EXPECT_EQ(ExtendsAcceptDailyHQ::getACCHeaderTitle(),
              (std::vector<std::string>{"时间", "成交价", "买一价", "买一量", "卖一价", "卖一量", "成交量"}));
    // High and turnover have titles of their own, not the market list's or the volume's.
    EXPECT_EQ(ExtendsKLine::getKLineHeaderTitle(),
              (std::vector<std::string>{"时间", "开盘", "最高", "最低", "收盘", "成交量", "持仓量", "成交额"}));
    // Each bar column needs both an identifier and a title, so a column added to one list must be
    // added to the other.
    EXPECT_EQ(ExtendsKLine::getKLineHeaderIdentifier().size(), ExtendsKLine::getKLineHeaderTitle().size());
}

}  // namespace
}  // namespace nuvela
