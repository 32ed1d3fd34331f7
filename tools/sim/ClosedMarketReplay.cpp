/*
 * Picks the moment a replay starts from when no product trades now. choose counts open products
 * minute by minute back through the look-back span, takes the latest minute with the highest
 * count, then walks back to where that count began. OpenCounter keeps each of those looks cheap by
 * asking once per window layout, and describe words the choice as one line of text.
 */
#include "sim/ClosedMarketReplay.h"

#include "foundation/APUtils.h"
#include "platform/FloorDivision.h"
#include "sim/TradingSessions.h"

#include <algorithm>
#include <map>
#include <utility>

namespace nuvela {

namespace {

// Products that share a window layout are open at the same moments: each layout is asked
// once and counts for its products.
class OpenCounter {
public:
    explicit OpenCounter(const std::vector<const TradingSessions*>& products) {
        std::map<std::vector<std::pair<int, int>>, std::size_t> byLayout;
        for (const TradingSessions* sessions : products) {
            if (!sessions) continue;
            std::vector<std::pair<int, int>> key;
            for (const auto& window : sessions->windows()) key.emplace_back(window.startMinuteOfDay, window.lengthMinutes);
            // The size passed is the index a new layout is about to get; a known key keeps its old
            // index. Three products of which two share windows give two layouts, counting 2 and 1.
            const auto [it, added] = byLayout.try_emplace(std::move(key), layouts_.size());
            if (added) layouts_.push_back({sessions, 0});
            ++layouts_[it->second].products;
        }
    }
    std::size_t openAt(int64_t wireSeconds) const {
        std::size_t open = 0;
        for (const auto& layout : layouts_) {
            if (layout.sessions->isOpen(wireSeconds)) open += layout.products;
        }
        return open;
    }

private:
    struct Layout {
        const TradingSessions* sessions;
        std::size_t products;
    };
    std::vector<Layout> layouts_;
};

std::string wireText(int64_t wireMs, const char* pattern) {
    return APUtils::timeIntervalSince1900ToDateTimeString(1, static_cast<double>(floorDiv(wireMs, 1000)),
                                                          APUtils::kReferenceZoneHours, pattern);
}

}  // namespace

std::optional<ClosedMarketReplay::Choice> ClosedMarketReplay::choose(const std::vector<const TradingSessions*>& products,
                                                                     int64_t nowMs) {
    const OpenCounter counter(products);
    const int64_t nowSeconds = floorDiv(nowMs, 1000);
    if (counter.openAt(nowSeconds) > 0) return std::nullopt;
    // The latest minute of the week before in which the most products traded...
    const int64_t nowMinute = floorDiv(nowSeconds, 60);
    std::size_t most = 0;
    int64_t busiest = 0;
    for (int64_t minute = nowMinute - 1; minute >= nowMinute - kLookBackMinutes; --minute) {
        const std::size_t open = counter.openAt(minute * 60);
        // Strictly greater, since the walk goes backwards: among equal counts the later minute
        // stays.
        if (open > most) {
            most = open;
            busiest = minute;
        }
    }
    // Nothing traded in the whole span, or no sessions were given.
    if (most == 0) return std::nullopt;
    // ... and back to the start of its stretch.
    int64_t first = busiest;
    while (first > nowMinute - kLookBackMinutes && counter.openAt((first - 1) * 60) == most) --first;
    Choice choice;
    choice.stretchStartMs = first * 60'000;
    // Starts kMinutesIn after the stretch begins, but not past its last minute: were it 30, a
    // stretch from minute 1000 to 1200 would start at 1030, and one from 1000 to 1010 at 1010.
    choice.startMs = std::min(first + kMinutesIn, busiest) * 60'000;
    return choice;
}

std::string ClosedMarketReplay::describe(const Choice& choice, int64_t nowMs) {
    return "market closed at " + wireText(nowMs, "yyyy-MM-dd HH:mm") + ": replaying the session of " +
           wireText(choice.startMs, "yyyy-MM-dd") + " from " + wireText(choice.startMs, "HH:mm") + " (exchange time)";
}

}  // namespace nuvela
