#pragma once
// The fifteen tabs of the data-detail page: what each lists, what it asks the quote
// server for, and how the title line names it. Ticks and minute records are the day's
// series; the bar tabs ask the newest bars of a base kind (one-minute, five-minute or
// daily) and compose the periods the server does not keep.
#include "quotelist/ExtendsKLine.h"

#include <array>
#include <cstdint>

namespace nuvela {

enum class DetailColumns { Ticks, Minutes, Bars };

struct DetailTabKind {
    static constexpr int32_t kKindTicks = 0;
    static constexpr int32_t kKindMinutes = 1;
    static constexpr int32_t kKindOneMinuteBars = 2;
    static constexpr int32_t kKindFiveMinuteBars = 3;
    static constexpr int32_t kKindDailyBars = 4;

    const char* title;         // a strings-table key when titleIsKey, else the literal text
    bool titleIsKey;
    const char* linePrefix;    // put before the line key's text in the title line ("3" minutes)
    const char* lineKey;       // strings-table key of the title line's last word
    DetailColumns columns;
    int32_t requestKind;       // history kind asked of the server
    int32_t composeType;       // KLineComposeType, kComposeNone when shown as sent

    bool isComposed() const { return composeType != kComposeNone; }

    static constexpr int kCount = 15;
    static constexpr int kFirstTab = 1;  // the tab shown at start: minute records
    // The tab's row; nullptr outside 0..14.
    static const DetailTabKind* of(int tab) {
        return tab >= 0 && tab < kCount ? &table()[static_cast<std::size_t>(tab)] : nullptr;
    }
    static const std::array<DetailTabKind, kCount>& table() {
        static constexpr std::array<DetailTabKind, kCount> kTabs{{
            {"typeSplit", true, "", "splitDetail", DetailColumns::Ticks, kKindTicks, kComposeNone},
            {"typeTime", true, "", "timeTrendDetail", DetailColumns::Minutes, kKindMinutes, kComposeNone},
            {"1", false, "1", "minuteDetail", DetailColumns::Bars, kKindOneMinuteBars, kComposeNone},
            {"3", false, "3", "minuteDetail", DetailColumns::Bars, kKindOneMinuteBars, kCompose3Minutes},
            {"5", false, "5", "minuteDetail", DetailColumns::Bars, kKindFiveMinuteBars, kComposeNone},
            {"10", false, "10", "minuteDetail", DetailColumns::Bars, kKindFiveMinuteBars, kCompose10Minutes},
            {"15", false, "15", "minuteDetail", DetailColumns::Bars, kKindFiveMinuteBars, kCompose15Minutes},
            {"30", false, "30", "minuteDetail", DetailColumns::Bars, kKindFiveMinuteBars, kCompose30Minutes},
            {"60", false, "60", "minuteDetail", DetailColumns::Bars, kKindFiveMinuteBars, kCompose60Minutes},
            {"120", false, "120", "minuteDetail", DetailColumns::Bars, kKindFiveMinuteBars, kCompose120Minutes},
            {"180", false, "180", "minuteDetail", DetailColumns::Bars, kKindFiveMinuteBars, kCompose180Minutes},
            {"day", true, "", "dayDetail", DetailColumns::Bars, kKindDailyBars, kComposeNone},
            {"week", true, "", "weekDetail", DetailColumns::Bars, kKindDailyBars, kComposeWeek},
            {"month", true, "", "monthDetail", DetailColumns::Bars, kKindDailyBars, kComposeMonth},
            {"year", true, "", "yearDetail", DetailColumns::Bars, kKindDailyBars, kComposeYear},
        }};
        return kTabs;
    }
};

}  // namespace nuvela
