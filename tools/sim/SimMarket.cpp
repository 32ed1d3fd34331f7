/*
 * Moves one feed per product through time and turns the differences between successive quotes into
 * pushes ordered by second. advanceTo collects the changes of all feeds into shared buffers, then
 * inTimeOrder groups them. Publishing is a separate call, so threads in waitForPublished are
 * released only when the caller decides that the step is finished. The quotes themselves are not
 * locked here; the mutex covers only the published time and the end of waiting.
 */
#include "sim/SimMarket.h"

#include "sim/QuoteDiff.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

namespace nuvela {

SimMarket::SimMarket(const std::vector<ProductDefinition>& definitions, const SeededHash& hash, int64_t startMs) {
    models_.reserve(definitions.size());
    feeds_.reserve(definitions.size());
    for (const auto& definition : definitions) {
        if (byCode_.count(definition.codeIndex) != 0) continue;  // the first of a code index wins
        byCode_[definition.codeIndex] = models_.size();
        // Each model has its own allocation, so its address stays the same when the vector moves
        // its elements.
        models_.push_back(std::make_unique<ProductModel>(definition, hash));
        feeds_.emplace_back(*models_.back());
    }
    nowMs_ = startMs;
    // No deal quotes are collected here: the state at the start is what quotes() returns, not a
    // change to push.
    for (auto& feed : feeds_) feed.advanceTo(startMs);
    published_.store(startMs);
}

void SimMarket::publish(int64_t nowMs) {
    {
        // The lock is needed although the time is atomic. Without it the store and the
        // notification could fall between a waiter's test and its sleep, and that waiter would
        // miss the wake-up.
        std::lock_guard lock(publishMutex_);
        published_.store(nowMs);
    }
    publishedChanged_.notify_all();
}

bool SimMarket::waitForPublished(int64_t ms, std::chrono::milliseconds most) const {
    std::unique_lock lock(publishMutex_);
    publishedChanged_.wait_for(lock, most, [&] { return waitsEnded_ || published_.load() >= ms; });
    // Tests the time again, because the wait also ends by timeout or by endWaits. Both give false
    // unless the time was reached anyway.
    return published_.load() >= ms;
}

void SimMarket::endWaits() {
    {
        std::lock_guard lock(publishMutex_);
        waitsEnded_ = true;
    }
    publishedChanged_.notify_all();
}

SimMarket::Step SimMarket::advanceTo(int64_t nowMs) {
    Step step;
    // The clock does not run backwards: an earlier time repeats the current one.
    nowMs_ = std::max(nowMs_, nowMs);
    step.nowMs = nowMs_;
    items_.clear();
    timed_.clear();
    for (auto& feed : feeds_) {
        // A copy, since the advance below changes the feed's quote and the old values are needed
        // for comparison.
        const _tCurrentHQ before = feed.quote();
        dealQuotes_.clear();
        const bool newDay = feed.advanceTo(nowMs_, &dealQuotes_);
        const _tCurrentHQ& after = feed.quote();
        // A product entering a new day goes out as a whole quote, so its deal quotes are not
        // compared field by field.
        if (newDay) {
            step.newDay.push_back(static_cast<int32_t>(after.CodeIndex));
            step.changed.push_back(after);
            continue;
        }
        const std::size_t count = timed_.size();
        collectChanges(before, dealQuotes_, after, items_, timed_);
        // Only a product that added at least one change counts as changed.
        if (timed_.size() != count) step.changed.push_back(after);
    }
    step.pushes = inTimeOrder(timed_, items_);
    return step;
}

void SimMarket::collectChanges(const _tCurrentHQ& before, const std::vector<_tCurrentHQ>& dealQuotes,
                               const _tCurrentHQ& after, std::vector<TSingleHQV3>& items,
                               std::vector<TimedChange>& timed) {
    const _tCurrentHQ* previous = &before;
    // Compares each quote with the one just before it, not with the start of the step. A field
    // going 10, 11, 10 thus gives two changes, though it ends where it began. The position in
    // `items` is kept as an index because growth of the vector would invalidate an iterator.
    const auto add = [&](const _tCurrentHQ& next) {
        const std::size_t first = items.size();
        const std::size_t count = QuoteDiff::appendChanges(*previous, next, items);
        previous = &next;
        if (count > 0) timed.push_back({next.UpdateTime, static_cast<int32_t>(next.CodeIndex), first, count});
    };
    for (const _tCurrentHQ& quote : dealQuotes) add(quote);
    add(after);  // the book moves between deals too
}

// Each product's changes come in time order already; a stable sort by time keeps that
// order within a second while it interleaves the products.
std::vector<SimMarket::Push> SimMarket::inTimeOrder(std::vector<TimedChange>& timed,
                                                    const std::vector<TSingleHQV3>& items) {
    std::stable_sort(timed.begin(), timed.end(),
                     [](const TimedChange& a, const TimedChange& b) { return a.updateTime < b.updateTime; });
    // Which push each change goes to, and how many items each push gets.
    std::vector<std::size_t> pushOf(timed.size());
    std::vector<Push> pushes;
    std::vector<std::size_t> sizes;
    std::size_t firstOfSecond = 0;
    std::unordered_map<int32_t, std::size_t> takenInSecond;  // pushes of this second holding the product
    for (std::size_t i = 0; i < timed.size(); ++i) {
        const TimedChange& change = timed[i];
        // The empty test must come first, as there is no push to index before the first change.
        if (pushes.empty() || change.updateTime != pushes[firstOfSecond].updateTime) {
            firstOfSecond = pushes.size();
            takenInSecond.clear();
        }
        // Gives the n-th change of a product in a second to the n-th push of that second, so no
        // push holds two changes of one product. For A, A, B in one second, the first A and B
        // share a push and the second A gets the next.
        const std::size_t index = firstOfSecond + takenInSecond[change.codeIndex]++;
        // The index is at most one past the last push, because a product's earlier changes have
        // already opened the pushes before it.
        if (index == pushes.size()) {
            pushes.push_back({change.updateTime, {}});
            sizes.push_back(0);
        }
        pushOf[i] = index;
        sizes[index] += change.count;
    }
    // The sizes summed above let each list allocate once before the copying.
    for (std::size_t p = 0; p < pushes.size(); ++p) pushes[p].changes.reserve(sizes[p]);
    for (std::size_t i = 0; i < timed.size(); ++i) {
        const auto first = items.begin() + static_cast<std::ptrdiff_t>(timed[i].first);
        auto& list = pushes[pushOf[i]].changes;
        list.insert(list.end(), first, first + static_cast<std::ptrdiff_t>(timed[i].count));
    }
    return pushes;
}

std::vector<_tCurrentHQ> SimMarket::quotes() const {
    std::vector<_tCurrentHQ> list;
    list.reserve(feeds_.size());
    for (const auto& feed : feeds_) list.push_back(feed.quote());
    return list;
}

std::vector<SimMarket::LatestDeal> SimMarket::latestDeals() const {
    std::vector<LatestDeal> list;
    list.reserve(feeds_.size());
    for (const auto& feed : feeds_) {
        // Products without a deal are left out, so the list can be shorter than quotes().
        if (const auto deal = feed.lastDeal()) list.push_back({static_cast<int32_t>(feed.quote().CodeIndex), *deal});
    }
    return list;
}

// Null for an unknown code index. The market keeps ownership of the model.
const ProductModel* SimMarket::model(int32_t codeIndex) const {
    const auto found = byCode_.find(codeIndex);
    return found == byCode_.end() ? nullptr : models_[found->second].get();
}

}  // namespace nuvela
