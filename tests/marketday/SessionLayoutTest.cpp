// Session layouts of day, index and night products: offsets, slots, labels and trading
// days, all on the wire clock.
#include "marketday/SessionLayout.h"

#include "support/WireTimes.h"
#include "foundation/catalogue/Period.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace nuvela {
namespace {

using testing_wire::dayText;
using testing_wire::wire;
using Windows = std::vector<std::pair<std::string, std::string>>;

// Builds layouts from lists of start and stop times and checks what they make of a wire time. Two
// counts run side by side: offsets are wall minutes since the first window's start, breaks
// included, while slots number only the trading minutes, without gaps. Times become slots and
// slots become labels, and one test makes the trip both ways. The other tests cover trading days,
// the limits of a layout and the parsing of window texts.
const Windows kDayProduct{{"09:00", "10:15"}, {"10:30", "11:30"}, {"13:30", "15:00"}};
const Windows kIndexProduct{{"09:30", "11:30"}, {"13:00", "15:00"}};
// The night comes first in the list, so offsets count from 21:00 and 09:00 the next morning lies
// at 720.
const Windows kNightTo2300{{"21:00", "23:00"}, {"09:00", "10:15"}, {"10:30", "11:30"}, {"13:30", "15:00"}};
// A stop earlier than its start lies on the next day: 21:00 to 02:30 is 330 minutes.
const Windows kNightTo0230{{"21:00", "02:30"}, {"09:00", "10:15"}, {"10:30", "11:30"}, {"13:30", "15:00"}};

struct Sample {
    const char* time;  // "HH:MM:SS" on a weekday
    int32_t slot;      // -1: no slot (break or outside)
};

// The slot may equal the total, which labels the closing time, or lie outside the layout, which
// gives an empty text.
struct Label {
    int32_t slot;
    const char* text;
};

// For the day product the windows last 75, 60 and 90 minutes, so the total is 225, while the last
// stop offset is 360 because it includes the breaks of 15 and 120 minutes.
struct LayoutCase {
    const char* name;
    Windows windows;
    std::vector<std::pair<int32_t, int32_t>> offsets;  // start and stop offset of each window
    int32_t total;
    std::vector<Sample> samples;
    std::vector<Label> labels;
};

// One date serves all samples, even those past midnight: 00:00:00 is earlier than 21:00:00 here,
// yet must get slot 180, so the slot has to come from the time of day alone.
int64_t onWednesday(const char* hms) {
    int h = 0, m = 0, s = 0;
    std::sscanf(hms, "%d:%d:%d", &h, &m, &s);
    return wire(2026, 12, 9, h, m, s);
}

TEST(SessionLayout, OffsetsTotalsSlotsAndLabels) {
    // The closing moment counts to its window's last slot: 10:15:00 gives 74 like 10:14:30, and
    // 10:30:00 starts 75. Labels name the start of a slot, so 75 reads 10:30 and not 10:15; only
    // 225, one past the last slot, gives the close at 15:00.
    const LayoutCase cases[] = {
        {"day product", kDayProduct, {{0, 75}, {90, 150}, {270, 360}}, 225,
         {{"09:00:00", 0}, {"09:00:59", 0}, {"09:01:00", 1}, {"10:14:30", 74}, {"10:15:00", 74}, {"10:20:00", -1},
          {"10:30:00", 75}, {"11:30:00", 134}, {"12:00:00", -1}, {"13:30:00", 135}, {"14:59:59", 224},
          {"15:00:00", 224}, {"15:01:00", -1}, {"08:59:59", -1}, {"21:00:00", -1}},
         {{0, "09:00"}, {74, "10:14"}, {75, "10:30"}, {134, "11:29"}, {135, "13:30"}, {224, "14:59"}, {225, "15:00"},
          {226, ""}, {-1, ""}}},
        {"index product", kIndexProduct, {{0, 120}, {210, 330}}, 240,
         {{"09:30:00", 0}, {"11:29:00", 119}, {"11:30:00", 119}, {"12:59:00", -1}, {"13:00:00", 120},
          {"15:00:00", 239}, {"09:29:59", -1}},
         {{0, "09:30"}, {119, "11:29"}, {120, "13:00"}, {240, "15:00"}}},
        {"night to 23:00", kNightTo2300, {{0, 120}, {720, 795}, {810, 870}, {990, 1080}}, 345,
         {{"21:00:00", 0}, {"22:59:59", 119}, {"23:00:00", 119}, {"23:30:00", -1}, {"02:00:00", -1},
          {"09:00:00", 120}, {"10:15:00", 194}, {"10:30:00", 195}, {"13:30:00", 255}, {"15:00:00", 344},
          {"20:59:00", -1}},
         {{0, "21:00"}, {119, "22:59"}, {120, "09:00"}, {195, "10:30"}, {345, "15:00"}}},
        {"night to 02:30", kNightTo0230, {{0, 330}, {720, 795}, {810, 870}, {990, 1080}}, 555,
         {{"21:00:00", 0}, {"23:59:59", 179}, {"00:00:00", 180}, {"02:29:00", 329}, {"02:30:00", 329},
          {"02:31:00", -1}, {"08:59:00", -1}, {"09:00:00", 330}, {"11:30:00", 464}, {"13:30:00", 465},
          {"15:00:00", 554}},
         {{0, "21:00"}, {180, "00:00"}, {329, "02:29"}, {330, "09:00"}, {465, "13:30"}, {555, "15:00"}}},
    };
    for (const LayoutCase& c : cases) {
        const SessionLayout layout(c.windows);
        ASSERT_EQ(layout.windows().size(), c.offsets.size()) << c.name;
        for (std::size_t i = 0; i < c.offsets.size(); ++i) {
            EXPECT_EQ(layout.windows()[i].startOffset, c.offsets[i].first) << c.name << " window " << i;
            EXPECT_EQ(layout.windows()[i].stopOffset, c.offsets[i].second) << c.name << " window " << i;
        }
        EXPECT_EQ(layout.totalMinutes(), c.total) << c.name;
        for (const Sample& s : c.samples) {
            const std::optional<int32_t> slot = layout.minuteIndexOf(onWednesday(s.time));
            if (s.slot < 0) {
                EXPECT_EQ(slot, std::nullopt) << c.name << " at " << s.time;
            } else {
                // Compares the optional itself, so a missing slot fails the check and is not
                // dereferenced.
                EXPECT_EQ(slot, s.slot) << c.name << " at " << s.time;
            }
        }
        for (const Label& l : c.labels) EXPECT_EQ(layout.labelAt(l.slot), l.text) << c.name << " slot " << l.slot;
    }
}

TEST(SessionLayout, EverySlotLabelReadsBackToItsSlot) {
    for (const Windows& windows : {kDayProduct, kIndexProduct, kNightTo2300, kNightTo0230}) {
        const SessionLayout layout(windows);
        for (int32_t slot = 0; slot < layout.totalMinutes(); ++slot) {
            const int32_t minute = *layout.wallMinuteAt(slot);
            // Half a minute in, so the lookup must round down: slot 329 of the longer night is
            // looked up as 02:29:30.
            ASSERT_EQ(layout.minuteIndexOf(wire(2026, 12, 9) + minute * 60 + 30), slot) << layout.labelAt(slot);
        }
    }
}

TEST(SessionLayout, WithoutWindowsNothingHasASlot) {
    const SessionLayout none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.totalMinutes(), 0);
    EXPECT_EQ(none.minuteIndexOf(wire(2026, 12, 9, 10)), std::nullopt);
    EXPECT_EQ(none.labelAt(0), "");
    // With no night session known, Friday at 22:00 stays on Friday and does not roll to Monday.
    EXPECT_EQ(none.tradingDay(wire(2026, 12, 11, 22)), WireClock::dayOf(wire(2026, 12, 11)));
}

TEST(SessionLayout, UnreadableWindowsAreLeftOut) {
    // One bad end drops the whole window. The two that remain join without a gap in slots, so
    // 13:00 is slot 60, right after the 60 minutes from 09:00.
    const SessionLayout layout(Windows{{"09:00", "10:00"}, {"bad", "11:00"}, {"11:00", ""}, {"13:00", "14:00"}});
    ASSERT_EQ(layout.windows().size(), 2u);
    EXPECT_EQ(layout.totalMinutes(), 120);
    EXPECT_EQ(layout.minuteIndexOf(wire(2026, 12, 9, 13, 0)), 60);
    EXPECT_EQ(layout.minuteIndexOf(wire(2026, 12, 9, 10, 30)), std::nullopt);
}

TEST(SessionLayout, AWholeDayWindowAndTheSlotLimit) {
    // A stop equal to its start is a whole day; the second window is cut at 1500 slots.
    const SessionLayout layout(Windows{{"06:00", "06:00"}, {"07:00", "09:00"}, {"10:00", "11:00"}});
    ASSERT_EQ(layout.windows().size(), 2u);
    EXPECT_EQ(layout.windows()[0].length(), 1440);
    // The first window takes 1440 of the 1500 slots, so only 60 minutes of 07:00 to 09:00 fit, and
    // the third window gets none and is left out.
    EXPECT_EQ(layout.windows()[1].length(), 60);
    EXPECT_EQ(layout.totalMinutes(), SessionLayout::kMaxSlots);
    EXPECT_EQ(layout.minuteIndexOf(wire(2026, 12, 9, 5, 59)), 1439);
    EXPECT_EQ(layout.labelAt(1440), "07:00");
    // One past the last slot labels the stop of the cut window, 08:00 and not 09:00.
    EXPECT_EQ(layout.labelAt(1500), "08:00");
}

TEST(SessionLayout, ReadsTheWindowsOfASessionContainer) {
    Period container;
    for (const auto& [start, stop] : kNightTo0230) {
        auto window = std::make_shared<Period>();
        window->setStart(start);
        window->setStop(stop);
        container.array().push_back(window);
    }
    // An empty element must be skipped; the total below stays at 555.
    container.array().push_back(nullptr);
    const SessionLayout layout(container);
    EXPECT_EQ(layout.totalMinutes(), 555);
    EXPECT_EQ(layout.minuteIndexOf(wire(2026, 12, 10, 1, 0)), 240);
    EXPECT_EQ(layout.tradingDay(wire(2026, 12, 11, 21, 0)), WireClock::dayOf(wire(2026, 12, 14)));
    container.setWeekendTrade(true);
    // Built anew from the changed container. Saturday now counts as a trading day, so Friday's
    // night belongs to the 12th and not to the 14th.
    EXPECT_EQ(SessionLayout(container).tradingDay(wire(2026, 12, 11, 21, 0)), WireClock::dayOf(wire(2026, 12, 12)));
}

struct DayCase {
    const char* name;
    const Windows* windows;
    int64_t time;
    const char* tradingDay;
};

// With a night session the day changes when the night starts: Friday 21:00 is already Monday's,
// and so is the weekend after it. Without one it changes at the first window, so Monday 09:25 is
// still Friday's for a 09:30 open. The year-end case goes from Thursday, December 31 to January 1,
// a plain weekday here.
TEST(SessionLayout, TradingDays) {
    // 2026-12-09 is a Wednesday, 2026-12-11 a Friday.
    const DayCase cases[] = {
        {"night, evening before the session", &kNightTo0230, wire(2026, 12, 9, 20, 59, 59), "2026-12-09"},
        {"night, session start", &kNightTo0230, wire(2026, 12, 9, 21, 0, 0), "2026-12-10"},
        {"night, after midnight", &kNightTo0230, wire(2026, 12, 10, 1, 0, 0), "2026-12-10"},
        {"night, morning session", &kNightTo0230, wire(2026, 12, 10, 10, 0, 0), "2026-12-10"},
        {"night, Friday night", &kNightTo0230, wire(2026, 12, 11, 21, 0, 0), "2026-12-14"},
        {"night, small hours of Saturday", &kNightTo0230, wire(2026, 12, 12, 1, 0, 0), "2026-12-14"},
        {"night, Friday afternoon", &kNightTo0230, wire(2026, 12, 11, 14, 0, 0), "2026-12-11"},
        {"night to 23:00, Friday night", &kNightTo2300, wire(2026, 12, 11, 22, 0, 0), "2026-12-14"},
        {"night, year end", &kNightTo2300, wire(2026, 12, 31, 21, 30, 0), "2027-01-01"},
        {"day product, evening", &kDayProduct, wire(2026, 12, 11, 21, 0, 0), "2026-12-11"},
        {"index product, late", &kIndexProduct, wire(2026, 12, 9, 23, 59, 59), "2026-12-09"},
        // A day without a night session begins at its first window: until then the day
        // before goes on, and a weekend belongs to Friday.
        {"stock, Wednesday before the open", &kIndexProduct, wire(2026, 12, 9, 9, 29, 59), "2026-12-08"},
        {"stock, Wednesday open", &kIndexProduct, wire(2026, 12, 9, 9, 30, 0), "2026-12-09"},
        {"stock, Wednesday just after midnight", &kIndexProduct, wire(2026, 12, 10, 0, 0, 1), "2026-12-09"},
        {"stock, Saturday", &kIndexProduct, wire(2026, 12, 12, 10, 0, 0), "2026-12-11"},
        {"stock, Sunday night", &kIndexProduct, wire(2026, 12, 13, 23, 0, 0), "2026-12-11"},
        {"stock, Monday morning auction", &kIndexProduct, wire(2026, 12, 14, 9, 25, 0), "2026-12-11"},
        {"stock, Monday open", &kIndexProduct, wire(2026, 12, 14, 9, 30, 0), "2026-12-14"},
        {"day product, before its 09:00 open", &kDayProduct, wire(2026, 12, 14, 8, 59, 0), "2026-12-11"},
        {"day product, at its open", &kDayProduct, wire(2026, 12, 14, 9, 0, 0), "2026-12-14"},
        {"night, Sunday", &kNightTo0230, wire(2026, 12, 13, 12, 0, 0), "2026-12-14"},
        {"night, Monday before the day session", &kNightTo0230, wire(2026, 12, 14, 8, 0, 0), "2026-12-14"},
    };
    for (const DayCase& c : cases) {
        const SessionLayout layout(*c.windows);
        EXPECT_EQ(dayText(layout.tradingDay(c.time)), c.tradingDay) << c.name;
    }
    EXPECT_TRUE(SessionLayout(kNightTo2300).hasNightSession());
    EXPECT_FALSE(SessionLayout(kIndexProduct).hasNightSession());
}

// The hour may have one digit but the minute needs two, so 9:30 reads and 12:5 does not. 24:00 is
// allowed as the end of a day, 1440, and is the largest value, as 24:01 is refused.
TEST(SessionLayout, ParseSessionTimeAcceptsOnlyRealClockTimes) {
    EXPECT_EQ(parseSessionTime("09:30"), 570);
    EXPECT_EQ(parseSessionTime("9:30"), 570);
    EXPECT_EQ(parseSessionTime("00:00"), 0);
    EXPECT_EQ(parseSessionTime("24:00"), 1440);
    EXPECT_EQ(parseSessionTime("23:59"), 1439);
    for (const char* bad : {"", ":", "24:01", "25:00", "12:60", "12:5", "123:00", "ab:cd", "-1:00", "12:3x", "1230"}) {
        EXPECT_EQ(parseSessionTime(bad), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace nuvela
