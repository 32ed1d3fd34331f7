#include "panels/record/TickRows.h"

#include "foundation/APUtils.h"

#include <algorithm>
#include <utility>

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

namespace {

// What the first shown row of a window starting at `first` is measured from.
std::pair<int64_t, int64_t> windowBase(const DayTickList& day, std::size_t first, const TickRowContext& context) {
    if (first == 0) return {0, dayStartHold(day, context)};
    const _tAcceptDailyHQ before = day.ticks()[first - 1];
    return {before.acceptVol, before.HoldVol};
}

std::size_t firstShown(const DayTickList& day, int rowCount) {
    return day.ticks().size() - std::min(day.ticks().size(), static_cast<std::size_t>(rowCount));
}

}  // namespace

TickRow TickRows::row(const _tAcceptDailyHQ& tick, int64_t baseVolume, int64_t baseHold, const TickRowContext& context) {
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
    return row;
}

std::vector<TickRow> TickRows::build(const DayTickList& day, int rowCount, const TickRowContext& context) {
    std::vector<TickRow> rows;
    if (rowCount <= 0) return rows;
    const CompactDeals& ticks = day.ticks();
    const std::size_t first = firstShown(day, rowCount);
    auto [baseVolume, baseHold] = windowBase(day, first, context);
    rows.reserve(ticks.size() - first);
    for (std::size_t n = first; n < ticks.size(); ++n) {
        const _tAcceptDailyHQ tick = ticks[n];
        rows.push_back(row(tick, baseVolume, baseHold, context));
        baseVolume = tick.acceptVol;
        baseHold = tick.HoldVol;
    }
    return rows;
}

const std::vector<TickRow>& TickRowCache::build(const DayTickList& day, int rowCount, const TickRowContext& context) {
    if (!(context.dot == context_.dot && context.referencePrice == context_.referencePrice &&
          context.lastCloseHold == context_.lastCloseHold)) {
        clear();
        context_ = context;
    }
    const CompactDeals& ticks = day.ticks();
    const std::size_t first = rowCount > 0 ? firstShown(day, rowCount) : ticks.size();
    // Filled afresh each time; the vectors of the time before are reused, not reallocated.
    std::vector<Source>& sources = nextSources_;
    std::vector<TickRow>& rows = nextRows_;
    sources.clear();
    rows.clear();
    // Room for every row shown, taken at once when the table first shows (or grows taller),
    // so that the pushes that follow allocate nothing.
    sources.reserve(ticks.size() - first);
    rows.reserve(ticks.size() - first);
    auto [baseVolume, baseHold] = windowBase(day, first, context);
    for (std::size_t n = first; n < ticks.size(); ++n) {
        const Source source{ticks[n], baseVolume, baseHold};
        // The row kept for the same place in the day, if it was made from the same deal.
        const std::size_t kept = n - first_;
        if (n >= first_ && kept < sources_.size() && sources_[kept] == source) {
            rows.push_back(std::move(rows_[kept]));
        } else {
            rows.push_back(TickRows::row(source.tick, baseVolume, baseHold, context));
            ++made_;
        }
        sources.push_back(source);
        baseVolume = source.tick.acceptVol;
        baseHold = source.tick.HoldVol;
    }
    first_ = first;
    sources_.swap(sources);
    rows_.swap(rows);
    // The vectors the next build fills: emptied now, their room made as large as this one's.
    nextSources_.clear();
    nextRows_.clear();
    nextSources_.reserve(sources_.size());
    nextRows_.reserve(rows_.size());
    return rows_;
}

void TickRowCache::clear() {
    first_ = 0;
    sources_.clear();
    rows_.clear();
}

int TickRows::rowsFitting(int height, int textHeight) {
    return (height - 10) / (textHeight + 2 + 1) - 1;
}

}  // namespace nuvela
