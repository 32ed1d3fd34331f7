#pragma once
// The moving market of one quote server (its futures, or its stocks): every product's
// model and live feed, stepped to the market time by one thread (the feed loop). Each
// step reports the quotes that changed, the products whose new trading day began (their
// quotes are sent whole), and the field changes of the others as pushes in time order:
// one change of a product for each deal the step made (the quote right after the deal,
// at the deal's second), then one for the book as it stands at the step's end. However
// fast the clock runs, a client applying the pushes sees every deal the day's history
// lists. Readers on other threads use only the immutable models and the published
// market time.
#include "sim/ProductFeed.h"
#include "sim/ProductModel.h"
#include "sim/SeededHash.h"
#include "quote/messages/TCurrentHQ.h"
#include "quote/messages/TSingleHQV3.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace nuvela {

class SimMarket {
public:
    // Changes of one second, at most one change of each product: a product's second
    // change in the same second goes into a later push of that second.
    struct Push {
        int64_t updateTime = 0;  // wire seconds: the time of day every item carries
        std::vector<TSingleHQV3> changes;
    };
    struct Step {
        int64_t nowMs = 0;
        std::vector<_tCurrentHQ> changed;  // new quotes of the products that changed
        std::vector<Push> pushes;          // field changes of those that kept their trading day, by time
        std::vector<int32_t> newDay;       // code indexes whose new trading day began
    };

    SimMarket(const std::vector<ProductDefinition>& definitions, const SeededHash& hash, int64_t startMs);
    SimMarket(const SimMarket&) = delete;
    SimMarket& operator=(const SimMarket&) = delete;

    // Feed thread only. Moves every product to `nowMs` (never backwards).
    Step advanceTo(int64_t nowMs);
    // Every product's current quote, in code-table order (feed thread, or before it runs).
    std::vector<_tCurrentHQ> quotes() const;
    // A product's latest deal of its running trading day.
    struct LatestDeal {
        int32_t codeIndex = 0;
        SimDeal deal;
    };
    // Those of the products that dealt in their running trading day so far, in code-table
    // order (feed thread, or before it runs).
    std::vector<LatestDeal> latestDeals() const;

    // The market time whose quotes the server shows; set by the feed thread once a step's
    // quotes are in place. Any thread.
    int64_t publishedMs() const { return published_.load(); }
    void publish(int64_t nowMs);
    // Waits until the market time shown reaches `ms` (its deals until then pushed), for at
    // most `most` of real time; false when it did not (a market that stands still, or one
    // whose waits were ended). Any thread.
    bool waitForPublished(int64_t ms, std::chrono::milliseconds most) const;
    // Ends every wait at once, and those begun later, for good: the server stops.
    void endWaits();

    const ProductModel* model(int32_t codeIndex) const;

private:
    // One product's change at one second: items [first, first + count) of the step's list.
    struct TimedChange {
        int64_t updateTime = 0;
        int32_t codeIndex = 0;
        std::size_t first = 0;
        std::size_t count = 0;
    };
    // The field changes of every deal of the step and of its end, for one product.
    static void collectChanges(const _tCurrentHQ& before, const std::vector<_tCurrentHQ>& dealQuotes,
                               const _tCurrentHQ& after, std::vector<TSingleHQV3>& items,
                               std::vector<TimedChange>& timed);
    static std::vector<Push> inTimeOrder(std::vector<TimedChange>& timed, const std::vector<TSingleHQV3>& items);

    std::vector<std::unique_ptr<ProductModel>> models_;
    std::vector<ProductFeed> feeds_;
    std::map<int32_t, std::size_t> byCode_;
    int64_t nowMs_ = 0;
    std::atomic<int64_t> published_{0};
    mutable std::mutex publishMutex_;
    mutable std::condition_variable publishedChanged_;
    bool waitsEnded_ = false;  // under publishMutex_
    // A step's working lists, kept from step to step: a fast clock fills megabytes of them.
    std::vector<TSingleHQV3> items_;
    std::vector<TimedChange> timed_;
    std::vector<_tCurrentHQ> dealQuotes_;
};

}  // namespace nuvela
