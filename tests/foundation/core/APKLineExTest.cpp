/*
 * Checks the catalogue of K-line periods: its rows and their texts, the lookup by period code, and
 * the selected period. The words in the texts come from the strings table, so a test that depends
 * on them sets up the resources before it builds the catalogue. Lookups return pointers to rows,
 * with null for an unknown code, and the selection is handed over as such a pointer.
 */
#include "foundation/APKLineEx.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

namespace nuvela {
namespace {

// One expected row. A period is the base length of hisKind taken times over: kind 2 counts single
// minutes, 3 five minutes, 4 days. So {18, 3, 12} is 12 x 5 = 60 minutes, the one-hour row.
struct PeriodCase {
    int32_t code, hisKind, times;
    const char* name;
    const char* shortName;
    const char* toolTip;
};

TEST(APKLineExTest, FifteenPeriodsWithTheShippedTexts) {
    test::useRealResources();
    const APKLineEx catalogue;
    const PeriodCase expected[] = {
        {11, 2, 1, "1分钟", "1", "1分钟K线"},      {12, 2, 2, "2分钟", "2", "2分钟K线"},
        {13, 2, 3, "3分钟", "3", "3分钟K线"},      {14, 3, 1, "5分钟", "5", "5分钟K线"},
        {15, 3, 2, "10分钟", "10", "10分钟K线"},   {16, 3, 3, "15分钟", "15", "15分钟K线"},
        {17, 3, 6, "30分钟", "30", "30分钟K线"},   {18, 3, 12, "1小时", "1H", "1小时K线"},
        {19, 3, 24, "2小时", "2H", "2小时K线"},    {20, 3, 36, "3小时", "3H", "3小时K线"},
        {21, 4, 1, "日", "日", "日K线"},           {22, 4, 7, "周", "周", "周K线"},
        {23, 4, 30, "月", "月", "月K线"},          {24, 4, 90, "季", "季", "季K线"},
        {25, 4, 365, "年", "年", "年K线"},
    };
    const auto& rows = catalogue.apKLineDataSource();
    // Must stop the test on a mismatch, because the loop uses the row number as an index into
    // expected.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t n = 0; n < rows.size(); ++n) {
        SCOPED_TRACE(expected[n].code);
        EXPECT_EQ(rows[n].klinePeriodType(), expected[n].code);
        EXPECT_EQ(rows[n].hisKindType(), expected[n].hisKind);
        EXPECT_EQ(rows[n].timesBaseHisKindType(), expected[n].times);
        EXPECT_EQ(rows[n].klinePeriodTypeName(), expected[n].name);
        EXPECT_EQ(rows[n].klinePeriodTypeShortName(), expected[n].shortName);
        EXPECT_EQ(rows[n].klinePeriodTypeToolTip(), expected[n].toolTip);
    }
}

TEST(APKLineExTest, MissingStringsGiveEmptyWords) {
    test::FixtureBundle bundle;
    // A sound strings table without the period words (a missing or damaged one is
    // completed from the built-in texts).
    bundle.write("InfoPlist.strings", "\"unrelated\" = \"x\";\n");
    const APKLineEx catalogue;
    const APKLine* minute = catalogue.findAPKLineByKLinePeriodType(11);
    const APKLine* day = catalogue.findAPKLineByKLinePeriodType(21);
    ASSERT_NE(minute, nullptr);
    ASSERT_NE(day, nullptr);
    // The digits and the "K" do not come from the strings table: without its words "1分钟K线" shrinks
    // to "1K". The day's name is a word alone, so nothing is left of it.
    EXPECT_EQ(minute->klinePeriodTypeName(), "1");
    EXPECT_EQ(minute->klinePeriodTypeToolTip(), "1K");
    EXPECT_EQ(day->klinePeriodTypeName(), "");
    EXPECT_EQ(day->klinePeriodTypeShortName(), "");
}

TEST(APKLineExTest, FindsRowsAndKeepsTheSelection) {
    APKLineEx catalogue;
    const APKLine* hour = catalogue.findAPKLineByKLinePeriodType(18);
    ASSERT_NE(hour, nullptr);
    EXPECT_EQ(hour->hisKindType(), 3);
    EXPECT_EQ(hour->timesBaseHisKindType(), 12);
    EXPECT_EQ(hour->klinePeriodTypeShortName(), "1H");
    // 10 and 26 lie just outside the codes 11 to 25.
    EXPECT_EQ(catalogue.findAPKLineByKLinePeriodType(10), nullptr);
    EXPECT_EQ(catalogue.findAPKLineByKLinePeriodType(26), nullptr);

    ASSERT_NE(catalogue.currentSelectPeriod(), nullptr);
    EXPECT_EQ(catalogue.currentSelectPeriod()->klinePeriodType(), 21);
    EXPECT_EQ(catalogue.currentSelectKLineType(), 1);
    catalogue.setCurrentSelectPeriod(hour);
    // Compares addresses: the selection is the very row passed in, not a copy.
    EXPECT_EQ(catalogue.currentSelectPeriod(), hour);
    // No row has code 99, so the null from the lookup becomes the selection; the day row does not
    // come back as a default.
    catalogue.setCurrentSelectPeriod(catalogue.findAPKLineByKLinePeriodType(99));
    EXPECT_EQ(catalogue.currentSelectPeriod(), nullptr);
}

}  // namespace
}  // namespace nuvela
