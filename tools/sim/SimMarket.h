#pragma once
// The moving market of one quote server (its futures, or its stocks): every product's
// model and live feed, stepped to the market time by one thread (the feed loop). Each
// step reports the quotes that changed, grouped into pushes by update time, and the
// products whose new trading day began (their quotes are sent whole). Readers on other
// threads use only the immutable models and the published market time.
#include "sim/ProductFeed.h"
#include "sim/ProductModel.h"
#include "sim/SeededHash.h"
#include "quote/messages/TCurrentHQ.h"
#include "quote/messages/TSingleHQV3.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace nuvela {

class SimMarket {
public:
    struct Push {
        int64_t updateTime = 0;  // wire seconds: the time of day every item carries
        std::vector<TSingleHQV3> changes;
    };
    struct Step {
        int64_t nowMs = 0;
        std::vector<_tCurrentHQ> changed;  // new quotes of the products that changed
        std::vector<Push> pushes;          // field changes of those that kept their trading day
        std::vector<int32_t> newDay;       // code indexes whose new trading day began
    };

    SimMarket(const std::vector<ProductDefinition>& definitions, const SeededHash& hash, int64_t startMs);
    SimMarket(const SimMarket&) = delete;
    SimMarket& operator=(const SimMarket&) = delete;

    // Feed thread only. Moves every product to `nowMs` (never backwards).
    Step advanceTo(int64_t nowMs);
    // Every product's current quote, in code-table order (feed thread, or before it runs).
    std::vector<_tCurrentHQ> quotes() const;

    // The market time whose quotes the server shows; set by the feed thread once a step's
    // quotes are in place. Any thread.
    int64_t publishedMs() const { return published_.load(); }
    void publish(int64_t nowMs) { published_.store(nowMs); }

    const ProductModel* model(int32_t codeIndex) const;

private:
    std::vector<std::unique_ptr<ProductModel>> models_;
    std::vector<ProductFeed> feeds_;
    std::map<int32_t, std::size_t> byCode_;
    int64_t nowMs_ = 0;
    std::atomic<int64_t> published_{0};
};

}  // namespace nuvela
