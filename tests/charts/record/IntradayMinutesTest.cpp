// The intraday chart's minutes: history laid onto the windows, live pushes placed by the
// same layout, extremes. Registered under TZ=UTC and TZ=Asia/Shanghai.
#include "charts/record/IntradayMinutes.h"

#include "support/RecordPrinting.h"
#include "support/WireTimes.h"
#include "support/protocol/HistoryFaults.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <utility>
#include <vector>

namespace nuvela {
namespace {

using testing_wire::text;
using testing_wire::wire;
using Windows = std::vector<std::pair<std::string, std::string>>;

const Windows kOneWindow{{"09:00", "10:15"}};
// A window counts its closing minute too, so these give 151 + 91 = 242 slots.
const Windows kLunchBreak{{"09:00", "11:30"}, {"13:30", "15:00"}};
// The evening window comes first because the night opens the trading day, and the order of the
// list is the order of the slots: 331 + 76 + 61 + 91 = 559.
const Windows kNight{{"21:00", "02:30"}, {"09:00", "10:15"}, {"10:30", "11:30"}, {"13:30", "15:00"}};

// 2026-12-10 is a Thursday.
int64_t at(int32_t hour, int32_t minute, int32_t second = 0, int32_t day = 10) {
    // The day defaults to the 10th; tests of a night session pass 9 for the evening before it.
    return wire(2026, 12, day, hour, minute, second);
}

// The volume is the day's running total, not the minute's own. Average, bid and ask are kept as
// distances from the price: with a price of 1000 they stand at 1000 + 3, 1000 - 1 and 1000 + 2.
_tAcceptMinHQ minute(int64_t time, int64_t price, int64_t volume, int64_t hold = 5000) {
    _tAcceptMinHQ r;
    r.time = time;
    r.newPrice = price;
    r.acceptVol = volume;
    r.holdVol = hold;
    r.avPriceDif = 3;
    r.buyPriceDif = 1;
    r.sellPriceDif = 2;
    return r;
}

// The record that heads a history reply. Its price becomes the base price, and the record itself
// is no minute of the chart.
_tAcceptMinHQ reference(int64_t price) { return minute(at(8, 59), price, 0, 0); }

// A push that always brings a price. The volume of 0 it has by default does not lower the running
// total the chart already holds.
_tCurrentHQ pushed(int64_t last, int64_t volume = 0) {
    _tCurrentHQ q;
    q.Last_Price = last;
    q.Accept_Vol = volume;
    return q;
}

std::vector<std::string> times(const IntradayMinutes& m) {
    std::vector<std::string> out;
    // In a text such as "2026-12-10 09:00:00" the five characters from position 11 are the hour
    // and minute.
    for (const _tAcceptMinHQ& r : m.minutes()) out.push_back(text(r.time).substr(11, 5));
    return out;
}

// Every minute from..to (both included) as "HH:MM", across midnight too.
std::vector<std::string> wallMinutes(int32_t from, int32_t to) {
    std::vector<std::string> out;
    // The end is tested after the minute is added, which keeps both ends and lets the walk wrap at
    // 1440. From 21:00 to 02:30 it yields 1260 to 1439 and then 0 to 150, 331 entries. An end
    // outside 0 to 1439 would never be met.
    for (int32_t m = from;; m = (m + 1) % 1440) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", m / 60, m % 60);
        out.emplace_back(buffer);
        if (m == to) break;
    }
    return out;
}

void append(std::vector<std::string>& into, const std::vector<std::string>& more) {
    into.insert(into.end(), more.begin(), more.end());
}

TEST(IntradayMinutesSlots, WindowsIncludeTheirClosingMinuteAndSkipBreaks) {
    struct Case {
        Windows windows;
        int32_t slots;
        std::vector<std::pair<int32_t, std::string>> labels;  // slot, text
    } cases[] = {
        {kOneWindow, 76, {{0, "09:00"}, {75, "10:15"}}},
        {kLunchBreak, 242, {{150, "11:30"}, {151, "13:30"}, {241, "15:00"}}},
        {kNight, 559, {{0, "21:00"}, {180, "00:00"}, {330, "02:30"}, {331, "09:00"}, {558, "15:00"}}},
        {{{"21:00", "23:00"}, {"23:00", "01:00"}}, 241, {{120, "23:00"}, {240, "01:00"}}},  // a shared minute
        {{}, 0, {}},
    };
    for (const Case& c : cases) {
        // Slot numbers run on from window to window without a hole for the break: with the lunch
        // break, slot 150 is 11:30 and slot 151 is already 13:30.
        const IntradayMinutes m{SessionLayout(c.windows)};
        EXPECT_EQ(m.slotCount(), c.slots);
        for (const auto& [slot, label] : c.labels) EXPECT_EQ(m.labelOfSlot(slot), label) << slot;
    }
}

TEST(IntradayMinutesSlots, TradedMinutesWalkTheWindows) {
    const IntradayMinutes m{SessionLayout(kLunchBreak)};
    // Traded minutes are the lengths of the windows, 150 + 90 = 240, while the slots number 242,
    // since a window has one slot more than it has minutes.
    EXPECT_EQ(m.tradedMinutes(), 240);
    EXPECT_EQ(m.labelOfSlot(*m.slotAfterTradedMinutes(30)), "09:30");
    EXPECT_EQ(m.labelOfSlot(*m.slotAfterTradedMinutes(150)), "13:30");  // the break is skipped
    EXPECT_EQ(m.labelOfSlot(*m.slotAfterTradedMinutes(180)), "14:00");
    // A count that ends exactly with a window moves on to the opening of the next, as 150 did
    // above. After the last window there is none to move to, so 240 stays on the closing slot.
    EXPECT_EQ(*m.slotAfterTradedMinutes(240), 241);
    const IntradayMinutes night{SessionLayout(kNight)};
    EXPECT_EQ(night.labelOfSlot(*night.slotAfterTradedMinutes(180)), "00:00");
    // The night window uses up 330 of the 360 minutes, and the remaining 30 count from 09:00.
    EXPECT_EQ(night.labelOfSlot(*night.slotAfterTradedMinutes(360)), "09:30");
    // Without windows there is no slot to name, so the result is empty even for 0 and must be
    // tested before it is dereferenced.
    EXPECT_FALSE(IntradayMinutes{}.slotAfterTradedMinutes(0));
}

TEST(IntradayMinutesHistory, MissingMinutesRepeatTheOneBeforeWithTimesOfTheirOwn) {
    IntradayMinutes m{SessionLayout(kOneWindow)};
    std::vector<_tAcceptMinHQ> reply{reference(1000)};
    for (int32_t k = 0; k <= 75; ++k) {
        if (k == 3 || k == 4) continue;
        // Price and running volume both follow k, so a minute laid in the wrong slot shows at
        // once: 09:05 must read 1005.
        reply.push_back(minute(at(9, 0) + k * 60, 1000 + k, 10 * (k + 1)));
    }
    ASSERT_TRUE(m.loadHistory(reply, 0));
    ASSERT_EQ(m.count(), 76);
    EXPECT_EQ(m.basePrice(), 1000);
    EXPECT_EQ(times(m), wallMinutes(9 * 60, 10 * 60 + 15));
    // The missing 09:03 and 09:04 take the price 1002 and the running volume 30 of 09:02. As the
    // total does not move, their own volume is 0.
    for (const int32_t gap : {3, 4}) {
        EXPECT_EQ(m.minutes()[gap].newPrice, 1002);
        EXPECT_EQ(m.minutes()[gap].acceptVol, 30);
        EXPECT_EQ(m.minuteVolume(gap), 0);
    }
    EXPECT_EQ(m.minutes()[5].newPrice, 1005);
    EXPECT_EQ(m.minutes()[0].newPrice, 1000);  // record 0 is not a minute of the day
}

TEST(IntradayMinutesHistory, ALateFirstRecordStandsForTheMinutesBeforeIt) {
    IntradayMinutes m{SessionLayout(kOneWindow)};
    const std::vector<_tAcceptMinHQ> reply{reference(900), minute(at(9, 5), 950, 40), minute(at(9, 6), 960, 45)};
    ASSERT_TRUE(m.loadHistory(reply, 0));
    // 09:00 to 09:06 makes seven minutes out of two records. The five before 09:05 take its price
    // 950, not the reference price 900.
    ASSERT_EQ(m.count(), 7);
    EXPECT_EQ(text(m.minutes()[0].time), "2026-12-10 09:00:00");
    for (int32_t i = 0; i <= 5; ++i) EXPECT_EQ(m.minutes()[i].newPrice, 950) << i;
    EXPECT_EQ(m.minutes()[6].newPrice, 960);
    EXPECT_EQ(text(m.minutes()[5].time), "2026-12-10 09:05:00");
}

TEST(IntradayMinutesHistory, RecordsOutsideTheWindowsAreDroppedAndBothBreakEndsKept) {
    IntradayMinutes m{SessionLayout(kLunchBreak)};
    // The records at 08:58 and 08:59 lie before the opening; their prices 1 and 2 must not become
    // the first minute.
    std::vector<_tAcceptMinHQ> reply{reference(500), minute(at(8, 58), 1, 1), minute(at(8, 59), 2, 2)};
    for (int32_t k = 0; k <= 150; ++k) reply.push_back(minute(at(9, 0) + k * 60, 500 + k % 7, 10 + k));
    reply.push_back(minute(at(12, 15), 9999, 200));  // in the break
    reply.push_back(minute(at(13, 30), 510, 210));
    reply.push_back(minute(at(13, 31), 511, 220));
    ASSERT_TRUE(m.loadHistory(reply, 0));
    const std::vector<std::string> shown = times(m);
    std::vector<std::string> expected = wallMinutes(9 * 60, 11 * 60 + 30);
    append(expected, {"13:30", "13:31"});
    EXPECT_EQ(shown, expected);
    // The morning's prices end at 506, so the highest price shown is the 511 of 13:31.
    EXPECT_EQ(m.extremes().maxPrice, 511);  // the break's price never counted
    EXPECT_EQ(m.minutes()[0].newPrice, 500);
}

TEST(IntradayMinutesHistory, AFallingCumulativeVolumeIsRaised) {
    IntradayMinutes m{SessionLayout(kOneWindow)};
    const std::vector<_tAcceptMinHQ> reply{reference(100), minute(at(9, 0), 100, 50), minute(at(9, 1), 101, 40),
                                           minute(at(9, 2), 102, 70)};
    ASSERT_TRUE(m.loadHistory(reply, 0));
    // The total of 40 after 50 is lifted to 50, so no minute gets a negative volume. The next
    // minute then counts from the lifted value, 70 - 50 = 20, and the first minute counts its
    // whole total of 50.
    EXPECT_EQ(m.minutes()[1].acceptVol, 50);
    EXPECT_EQ(m.minuteVolume(1), 0);
    EXPECT_EQ(m.minuteVolume(2), 20);
    EXPECT_EQ(m.extremes().maxMinuteVol, 50);
}

TEST(IntradayMinutesHistory, ANightProductRunsFromTheEveningThroughTheAfternoon) {
    IntradayMinutes m{SessionLayout(kNight)};
    std::vector<_tAcceptMinHQ> reply{reference(3000)};
    // Every minute of the wall clock from 20:55 on the evening before to 13:45, as a
    // server that also sends out-of-session minutes would.
    int64_t volume = 0;
    // The stretches 20:55 to 20:59, 02:31 to 08:59, 10:16 to 10:29 and 11:31 to 13:29 lie outside
    // the windows and must vanish, although their volumes go on rising.
    for (int64_t t = at(20, 55, 0, 9); t <= at(13, 45); t += 60) reply.push_back(minute(t, 3000 + (t / 60) % 13, volume += 3));
    ASSERT_TRUE(m.loadHistory(reply, 0));
    std::vector<std::string> expected = wallMinutes(21 * 60, 2 * 60 + 30);
    append(expected, wallMinutes(9 * 60, 10 * 60 + 15));
    append(expected, wallMinutes(10 * 60 + 30, 11 * 60 + 30));
    append(expected, wallMinutes(13 * 60 + 30, 13 * 60 + 45));
    EXPECT_EQ(times(m), expected);
    // The session starts on the evening of the 9th, and slot 180 carries the date of the 10th: the
    // minutes keep the real date on both sides of midnight.
    EXPECT_EQ(text(*m.sessionStart()), "2026-12-09 21:00:00");
    EXPECT_EQ(text(m.minutes()[180].time), "2026-12-10 00:00:00");
}

TEST(IntradayMinutesHistory, AnswersWithoutMinutesOrWindows) {
    IntradayMinutes m{SessionLayout(kOneWindow)};
    // An empty reply is refused and does not count as loaded history. A reply with only the
    // reference record is accepted, sets the base price and leaves the day without minutes.
    EXPECT_FALSE(m.loadHistory({}, 0));
    EXPECT_FALSE(m.historyLoaded());
    const std::vector<_tAcceptMinHQ> onlyReference{reference(700)};
    EXPECT_TRUE(m.loadHistory(onlyReference, 0));  // the day has not begun: pushes will start it
    EXPECT_TRUE(m.empty());
    EXPECT_EQ(m.basePrice(), 700);
    IntradayMinutes none;
    const std::vector<_tAcceptMinHQ> reply{reference(1), minute(at(9, 0), 2, 3)};
    // Without windows the history is accepted but no minute has a slot, so nothing is laid and a
    // later push finds no place either.
    EXPECT_TRUE(none.loadHistory(reply, 0));
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.applyPush(at(9, 1, 5), pushed(5)), IntradayMinutes::Placement::Ignored);
}

// A night product's day as a server that repeats minute records sends it (HistoryFaults:
// minutes twice, the first minutes again after the newest, the reference record third), its
// reference record stamped with the night's first minute: the chart lays the clean day.
class IntradayRepeatedMinutesTest : public ::testing::TestWithParam<HistoryFault> {};

TEST_P(IntradayRepeatedMinutesTest, TheChartLaysTheCleanDaysMinutesAndPreviousClose) {
    // This reference record has the same time as the first minute of the night, so its time cannot
    // tell the two apart. Its price of 3846 is below the minutes' 3850 to 3860, which shows in the
    // result if the two are mixed up.
    std::vector<_tAcceptMinHQ> reply{minute(at(21, 0, 0, 9), 3846, 0, 133520)};
    int64_t volume = 0;
    for (int64_t t = at(21, 0, 0, 9); t <= at(10, 0); t += 60) {
        // Minutes 151 to 539 of the wall clock, 02:31 to 08:59, are left out of the reply, so it
        // jumps from the night's close to the morning.
        if (const int32_t wall = static_cast<int32_t>((t / 60) % 1440); wall > 150 && wall < 540) continue;
        reply.push_back(minute(t, 3850 + (t / 60) % 11, volume += 7));
    }
    IntradayMinutes clean{SessionLayout(kNight)};
    // The undamaged reply, laid by the same code, is the measure for the damaged one. The checks
    // of 10:00 and 3846 below keep the two from agreeing on a wrong day.
    ASSERT_TRUE(clean.loadHistory(reply, 0));
    IntradayMinutes spoilt{SessionLayout(kNight)};
    ASSERT_TRUE(spoilt.loadHistory(HistoryFaults::minutes(GetParam(), reply, {0, reply.size()}), 0));

    EXPECT_EQ(times(spoilt), times(clean));
    EXPECT_EQ(times(clean).back(), "10:00");
    // Whole records are compared, so a repeat that changed only a volume or a price distance would
    // be noticed too.
    const auto all = [](const IntradayMinutes& m) { return std::vector<_tAcceptMinHQ>(m.minutes().begin(), m.minutes().end()); };
    EXPECT_EQ(all(spoilt), all(clean));
    EXPECT_EQ(spoilt.basePrice(), 3846);
    EXPECT_EQ(spoilt.extremes(), clean.extremes());
}

// The suite runs once for each fault in the list, and the fault's name becomes part of the test's
// name.
INSTANTIATE_TEST_SUITE_P(IntradayMinutesHistory, IntradayRepeatedMinutesTest,
                         ::testing::ValuesIn(HistoryFaults::minuteFaults()),
                         [](const auto& info) { return std::string(HistoryFaults::caseName(info.param)); });

// ---- live -------------------------------------------------------------------------------

IntradayMinutes loaded(const Windows& windows, std::vector<_tAcceptMinHQ> records) {
    IntradayMinutes m{SessionLayout(windows)};
    // The reference record goes in front here, so callers list only the day's minutes and the base
    // price is 1000 throughout.
    records.insert(records.begin(), reference(1000));
    m.loadHistory(records, 0);
    return m;
}

TEST(IntradayMinutesLive, APushAfterTheLunchBreakAddsItsMinuteAndNoBreakMinutes) {
    IntradayMinutes m = loaded(kLunchBreak, {minute(at(11, 29), 1010, 300), minute(at(11, 30), 1011, 310)});
    // Two records fill the whole morning: 09:00 to 11:28 repeat 11:29, which makes 151 minutes
    // with 11:30.
    ASSERT_EQ(m.count(), 151);
    EXPECT_EQ(m.applyPush(at(13, 30, 5), pushed(1020, 330)), IntradayMinutes::Placement::Appended);
    ASSERT_EQ(m.count(), 152);
    EXPECT_EQ(times(m).back(), "13:30");
    EXPECT_EQ(times(m)[150], "11:30");
    EXPECT_EQ(m.minutes().back().newPrice, 1020);
    // The minute's volume is taken across the break, 330 - 310 = 20.
    EXPECT_EQ(m.minuteVolume(151), 20);
    // Three minutes later: the two between repeat 13:30.
    EXPECT_EQ(m.applyPush(at(13, 33, 40), pushed(1030, 360)), IntradayMinutes::Placement::Appended);
    const std::vector<std::string> shown = times(m);
    EXPECT_EQ(std::vector<std::string>(shown.end() - 4, shown.end()),
              (std::vector<std::string>{"13:30", "13:31", "13:32", "13:33"}));
    // Slots 152 and 153 repeat the 1020 of 13:30, and the pushed 1030 appears only in its own
    // minute, slot 154.
    EXPECT_EQ(m.minutes()[153].newPrice, 1020);
    EXPECT_EQ(m.minutes()[154].newPrice, 1030);
}

TEST(IntradayMinutesLive, APushInTheNewestMinuteChangesItInPlace) {
    IntradayMinutes m = loaded(kOneWindow, {minute(at(9, 0), 1000, 10), minute(at(9, 1), 1001, 20)});
    EXPECT_EQ(m.applyPush(at(9, 1, 30), pushed(1050, 25)), IntradayMinutes::Placement::Updated);
    ASSERT_EQ(m.count(), 2);
    EXPECT_EQ(m.minutes()[1].newPrice, 1050);
    EXPECT_EQ(m.minutes()[1].acceptVol, 25);
    EXPECT_EQ(m.extremes().maxPrice, 1050);
    // The second minute's volume is 25 - 10 = 15, now more than the 10 of the first.
    EXPECT_EQ(m.extremes().maxMinuteVol, 15);
    // The price falls back within the minute: the high it touched is no longer shown.
    m.applyPush(at(9, 1, 45), pushed(1002));
    // The extremes follow the minutes as they stand now. A maximum that could only grow would
    // still say 1050 here.
    EXPECT_EQ(m.extremes().maxPrice, 1002);
    EXPECT_EQ(m.minutes()[1].acceptVol, 25);
    // Older minutes are never rewritten.
    EXPECT_EQ(m.applyPush(at(9, 0, 59), pushed(1)), IntradayMinutes::Placement::Ignored);
    EXPECT_EQ(m.minutes()[0].newPrice, 1000);
}

TEST(IntradayMinutesLive, FieldsNotPushedKeepTheNewestMinutesValues) {
    IntradayMinutes m = loaded(kOneWindow, {minute(at(9, 0), 1000, 10, 777)});
    // A field left at its default counts as not pushed, so here only the volume is news.
    _tCurrentHQ volumeOnly;
    volumeOnly.Accept_Vol = 90;
    ASSERT_EQ(m.applyPush(at(9, 1, 2), volumeOnly), IntradayMinutes::Placement::Appended);
    const _tAcceptMinHQ& r = m.minutes()[1];
    EXPECT_EQ(r.newPrice, 1000);
    EXPECT_EQ(r.holdVol, 777);
    // The new minute keeps the price 1000 and its three distances, which puts average, bid and ask
    // at 1003, 999 and 1002.
    EXPECT_EQ(r.newPrice + r.avPriceDif, 1003);
    EXPECT_EQ(r.newPrice - r.buyPriceDif, 999);
    EXPECT_EQ(r.newPrice + r.sellPriceDif, 1002);
    // A new price keeps the average, bid and ask where they were.
    m.applyPush(at(9, 1, 20), pushed(1010));
    // When the price rises from 1000 to 1010, the stored distances have to change against it: the
    // average's goes from 3 to -7 and the bid's from 1 to 11. Left alone, they would move both
    // lines up by ten.
    EXPECT_EQ(m.minutes()[1].newPrice + m.minutes()[1].avPriceDif, 1003);
    EXPECT_EQ(m.minutes()[1].newPrice - m.minutes()[1].buyPriceDif, 999);
}

TEST(IntradayMinutesLive, PushesInBreaksOutsideTheSessionOrBeforeHistoryAreIgnored) {
    IntradayMinutes m = loaded(kLunchBreak, {minute(at(11, 29), 1010, 300)});
    const int32_t before = m.count();
    // These times lie in the break, just after the close, before the opening and in an evening
    // this product does not trade.
    for (const int64_t t : {at(12, 0, 5), at(15, 1, 0), at(8, 30), at(21, 0, 5)}) {
        EXPECT_EQ(m.applyPush(t, pushed(1)), IntradayMinutes::Placement::Ignored) << text(t);
    }
    EXPECT_EQ(m.count(), before);
    IntradayMinutes fresh{SessionLayout(kLunchBreak)};
    // Even a push inside the session finds no place before a history has been loaded, so
    // loadHistory must come before applyPush.
    EXPECT_EQ(fresh.applyPush(at(9, 0, 5), pushed(1)), IntradayMinutes::Placement::Ignored);
}

TEST(IntradayMinutesLive, ANightProductTakesAPushAfterMidnight) {
    IntradayMinutes m = loaded(kNight, {minute(at(23, 58, 0, 9), 2000, 10), minute(at(23, 59, 0, 9), 2001, 20)});
    // From 21:00 to 23:59 there are 180 minutes, so midnight takes slot 180 although its date is a
    // new one.
    ASSERT_EQ(m.count(), 180);
    EXPECT_EQ(m.applyPush(at(0, 0, 5), pushed(2005, 30)), IntradayMinutes::Placement::Appended);
    ASSERT_EQ(m.count(), 181);
    EXPECT_EQ(text(m.minutes().back().time), "2026-12-10 00:00:00");
    // Through the night's close into the morning: 02:30 is the last night minute, then 09:00.
    m.applyPush(at(2, 30, 10), pushed(2010, 40));
    // The push at 02:30 also lays the minutes from 00:01 on. The night then fills its 331 slots,
    // and 09:00 follows directly in slot 331.
    EXPECT_EQ(m.count(), 331);
    EXPECT_EQ(m.applyPush(at(9, 0, 3), pushed(2020, 50)), IntradayMinutes::Placement::Appended);
    EXPECT_EQ(m.count(), 332);
    EXPECT_EQ(times(m).back(), "09:00");
    EXPECT_EQ(times(m)[330], "02:30");
}

TEST(IntradayMinutesLive, APushStartsADayWhoseHistoryHadNoMinutes) {
    IntradayMinutes m{SessionLayout(kOneWindow)};
    const std::vector<_tAcceptMinHQ> onlyReference{reference(700)};
    m.loadHistory(onlyReference, 0);
    EXPECT_EQ(m.applyPush(at(9, 2, 1), pushed(710, 5)), IntradayMinutes::Placement::Appended);
    ASSERT_EQ(m.count(), 3);
    // With no earlier minute to repeat, the first push also stands for the slots before it, back
    // to the opening.
    EXPECT_EQ(times(m), (std::vector<std::string>{"09:00", "09:01", "09:02"}));
    EXPECT_EQ(m.basePrice(), 700);
}

TEST(IntradayMinutesLive, AnInSessionPushOfTheNextTradingDayStartsIt) {
    IntradayMinutes m = loaded(kLunchBreak, {minute(at(14, 59), 1010, 300), minute(at(15, 0), 1012, 310)});
    // The evening and the next morning before the open change nothing.
    EXPECT_EQ(m.applyPush(at(21, 0, 5), pushed(1)), IntradayMinutes::Placement::Ignored);
    EXPECT_EQ(m.applyPush(at(8, 59, 30, 11), pushed(1)), IntradayMinutes::Placement::Ignored);
    // The day is full with its 242 slots, and pushes outside the windows neither add to it nor
    // clear it.
    EXPECT_EQ(m.count(), 242);
    // The first push of the new day comes at 09:01, so the old minutes give way to two new ones,
    // 09:00 and 09:01.
    EXPECT_EQ(m.applyPush(at(9, 1, 5, 11), pushed(1020, 7)), IntradayMinutes::Placement::StartedDay);
    ASSERT_EQ(m.count(), 2);
    EXPECT_EQ(text(m.minutes()[0].time), "2026-12-11 09:00:00");
    EXPECT_EQ(m.basePrice(), 1012);  // the close of the day before
    // The running volume begins afresh: 7 stands, although the day before ended at 310. The
    // average's distance is not carried over either and starts at 0.
    EXPECT_EQ(m.minutes()[1].acceptVol, 7);
    EXPECT_EQ(m.minutes()[1].avPriceDif, 0);
    EXPECT_EQ(m.extremes().maxPrice, 1020);
    EXPECT_EQ(m.applyPush(at(9, 2, 5, 11), pushed(1021, 9)), IntradayMinutes::Placement::Appended);
    // From the second push on, volumes are differences within the new day, 9 - 7 = 2.
    EXPECT_EQ(m.minuteVolume(2), 2);
}

TEST(IntradayMinutesLive, AWeekendInsideOneTradingDayIsNoBreakOfTheDay) {
    // Friday night (2026-12-11) to 02:30 belongs to Monday: Monday's first push goes on
    // after the night's minutes, and the minutes of the morning break stay absent.
    IntradayMinutes m = loaded(kNight, {minute(at(21, 0, 0, 11), 2000, 10), minute(at(2, 30, 0, 12), 2010, 900)});
    // The two records fill the night from 21:00 to 02:30, 331 slots, so the next free slot is
    // Monday's 09:00.
    ASSERT_EQ(m.count(), 331);
    EXPECT_EQ(m.applyPush(at(9, 0, 5, 14), pushed(2020, 950)), IntradayMinutes::Placement::Appended);
    ASSERT_EQ(m.count(), 332);
    EXPECT_EQ(text(m.minutes().back().time), "2026-12-14 09:00:00");
    EXPECT_EQ(m.minutes()[330].newPrice, 2010);
    // The base price is still that of the loaded history, so Monday's push has continued the
    // trading day and not begun another.
    EXPECT_EQ(m.basePrice(), 1000);
    // Volumes also run on over the weekend, 950 - 900 = 50.
    EXPECT_EQ(m.minuteVolume(331), 50);
    EXPECT_EQ(m.applyPush(at(9, 2, 0, 14), pushed(2021, 960)), IntradayMinutes::Placement::Appended);
    EXPECT_EQ(times(m).back(), "09:02");
    // Monday's night opens Tuesday's trading day, the day's close as its base price.
    m.applyPush(at(15, 0, 0, 14), pushed(2030, 2000));
    // This push has the same calendar date as the one at 15:00 and still starts a day, because the
    // evening window is the first of the list. The date alone does not decide where a trading day
    // begins.
    EXPECT_EQ(m.applyPush(at(21, 0, 3, 14), pushed(2040, 5)), IntradayMinutes::Placement::StartedDay);
    ASSERT_EQ(m.count(), 1);
    EXPECT_EQ(m.basePrice(), 2030);
    EXPECT_EQ(m.minutes()[0].acceptVol, 5);
}

TEST(IntradayMinutesLive, AFullDayNeverPassesItsSlots) {
    const Windows allDay{{"00:00", "23:59"}};
    IntradayMinutes m = loaded(allDay, {minute(at(0, 0), 10, 1)});
    // The pushes come one second into each minute from 00:01 to 23:59, so together with the loaded
    // 00:00 they fill the 1440 slots one by one.
    for (int32_t k = 1; k < 1440; ++k) m.applyPush(at(0, 0) + k * 60 + 1, pushed(10 + k % 5, k + 1));
    EXPECT_EQ(m.count(), 1440);
    // Twenty-four hours of minutes must also fit into the fixed capacity.
    EXPECT_LE(m.count(), IntradayMinutes::kCapacity);
    EXPECT_EQ(times(m).back(), "23:59");
}

}  // namespace
}  // namespace nuvela
