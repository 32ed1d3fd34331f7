#include "panels/record/TickRows.h"

#include "foundation/APUtils.h"

#include <algorithm>

namespace nuvela {

namespace {

TickPriceTone toneOf(int64_t price, int64_t reference) {
    return price > reference ? TickPriceTone::Up : price < reference ? TickPriceTone::Down : TickPriceTone::Equal;
}

// The deal was nearer the ask (its distance to the bid is the larger), nearer the bid, or
// in the middle.
TickArrow arrowOf(const _tAcceptDailyHQ& tick) {
    if (tick.buyPriceDif > tick.sellPriceDif) return TickArrow::Up;
    if (tick.buyPriceDif < tick.sellPriceDif) return TickArrow::Down;
    return TickArrow::Flat;
}

int64_t dayStartHold(const DayTickList& day, const TickRowContext& context) {
    if (const auto& reference = day.referenceRecord(); reference && reference->HoldVol > 0) return reference->HoldVol;
    if (context.lastCloseHold > 0) return context.lastCloseHold;
    return day.ticks().empty() ? 0 : day.ticks().front().HoldVol;
}

}  // namespace

std::string TickRow::volumeText() const { return std::to_string(volume); }
std::string TickRow::openedText() const { return std::to_string(opened); }
std::string TickRow::closedText() const { return std::to_string(closed); }

const char* TickRow::arrowText(TickArrow arrow) {
    switch (arrow) {
        case TickArrow::Up: return "↑";
        case TickArrow::Down: return "↓";
        case TickArrow::Flat: break;
    }
    return "→";
}

std::vector<TickRow> TickRows::build(const DayTickList& day, int rowCount, const TickRowContext& context) {
    std::vector<TickRow> rows;
    if (rowCount <= 0) return rows;
    const std::vector<_tAcceptDailyHQ>& ticks = day.ticks();
    const std::size_t count = ticks.size();
    const std::size_t shown = std::min(count, static_cast<std::size_t>(rowCount));
    const std::size_t first = count - shown;
    int64_t baseVolume = 0;
    int64_t baseHold = 0;
    if (first == 0) {
        baseHold = dayStartHold(day, context);
    } else {
        baseVolume = ticks[first - 1].acceptVol;
        baseHold = ticks[first - 1].HoldVol;
    }
    rows.reserve(shown);
    for (std::size_t n = first; n < count; ++n) {
        const _tAcceptDailyHQ& tick = ticks[n];
        TickRow row;
        row.time = tick.time;
        row.volume = tick.acceptVol - baseVolume;
        const int64_t holdChange = tick.HoldVol - baseHold;
        row.timeText = APUtils::timeIntervalSince1900ToDateTimeString(2, static_cast<double>(tick.time), 8, kTimePattern);
        row.priceText = APUtils::getDotString(tick.newPrice, context.dot);
        row.priceTone = toneOf(tick.newPrice, context.referencePrice);
        row.arrow = arrowOf(tick);
        row.opened = (row.volume + holdChange) / 2;
        row.closed = (row.volume - holdChange) / 2;
        row.nature = TickNature::of(tick, row.volume, holdChange);
        row.natureText = row.nature.text();
        rows.push_back(std::move(row));
        baseVolume = tick.acceptVol;
        baseHold = tick.HoldVol;
    }
    return rows;
}

int TickRows::rowsFitting(int height, int textHeight) {
    return (height - 10) / (textHeight + 2 + 1) - 1;
}

}  // namespace nuvela
