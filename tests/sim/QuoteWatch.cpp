/*
 * Turns the stream of client events into a running picture of the watched products and a list of
 * broken price rules. The client behind an event gives its product type, so setClient has to come
 * before that client's events, and watch before the quotes, because codes not in the map are
 * skipped. A snapshot opens a product to field pushes, which then move it, while a whole quote
 * replaces it outright. The violations add up over the whole run, so a later good quote does not
 * hide an earlier bad one.
 */
#include "QuoteWatch.h"

#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/TQuotePriceTableRes.h"
#include "quote/messages/TQuoteReqPriceTable.h"
#include "quote/messages/TQuoteZipHQV3.h"

#include <algorithm>
#include <limits>

namespace nuvela::simtest {

void QuoteWatch::setClient(const Vesk3Client* client, int32_t productType) { types_[client] = productType; }

// The subscript creates an empty entry; watching a product again keeps its quote and counts.
void QuoteWatch::watch(int32_t productType, int32_t codeIndex) { watched_[{productType, codeIndex}]; }

int QuoteWatch::snapshots() const {
    return static_cast<int>(std::count_if(watched_.begin(), watched_.end(), [](const auto& entry) { return entry.second.hasSnapshot; }));
}

int QuoteWatch::minimumPushes() const {
    // Pushes of 5, 2 and 9 give 2, and one silent product holds the result at 0.
    int least = std::numeric_limits<int>::max();
    for (const auto& [key, watched] : watched_) least = std::min(least, watched.pushes);
    return watched_.empty() ? 0 : least;
}

void QuoteWatch::check(const Key& key, const Watched& watched, int64_t volumeBefore) {
    const _tCurrentHQ& q = watched.quote._currentHQ();
    const std::string name = std::to_string(key.first) + "/" + std::to_string(key.second);
    if (!(q.Low_Price <= q.Last_Price && q.Last_Price <= q.High_Price))
        violations_.push_back(name + ": last " + std::to_string(q.Last_Price) + " outside " + std::to_string(q.Low_Price) +
                              ".." + std::to_string(q.High_Price));
    // Strict, so a bid equal to the ask is a violation too.
    if (!(q.bspv[1].buyPrice < q.bspv[1].sellPrice))
        violations_.push_back(name + ": bid " + std::to_string(q.bspv[1].buyPrice) + " not below ask " +
                              std::to_string(q.bspv[1].sellPrice));
    if (q.Accept_Vol < volumeBefore)
        violations_.push_back(name + ": volume fell from " + std::to_string(volumeBefore) + " to " + std::to_string(q.Accept_Vol));
}

void QuoteWatch::onEvent(std::shared_ptr<Vesk3Event> event) {
    const auto context = event->getContext();
    const auto request = context->getRequest();
    const auto type = types_.find(context->getClient().get());
    if (type == types_.end()) return;
    const int32_t productType = type->second;
    auto find = [&](int64_t code) { return watched_.find({productType, static_cast<int32_t>(code)}); };

    if (const auto* snapshot = dynamic_cast<const TQuoteReqPriceTable*>(request.get())) {
        for (const auto& record : snapshot->currentHQArray()) {
            const auto found = find(record._currentHQ().CodeIndex);
            if (found == watched_.end()) continue;
            found->second.quote = record;
            found->second.hasSnapshot = true;
            check(found->first, found->second, 0);
        }
    } else if (const auto* push = dynamic_cast<const TQuoteZipHQV3*>(request.get())) {
        ++pushFrames_;
        std::map<Key, int64_t> touched;  // with the volume before this push
        for (const auto& item : push->_hqs()) {
            const auto found = find(item._codeIndex());
            if (found == watched_.end() || !found->second.hasSnapshot) continue;
            // emplace keeps the first value: if one push holds two fields of a product and the
            // volume goes from 100 to 120, the 100 stays.
            touched.emplace(found->first, found->second.quote._currentHQ().Accept_Vol);
            found->second.quote.resetTCurrentHQByHQType(item._hqType(), item.widenedValue(), push->_hour(),
                                                        push->_minute(), push->_second());
        }
        // The check waits until the push's fields are all applied. Halfway through, a last price
        // of 105 could stand beside an old high of 104 that the next field raises.
        for (const auto& [key, volumeBefore] : touched) {
            Watched& watched = watched_[key];
            ++watched.pushes;
            check(key, watched, volumeBefore);
        }
    } else if (const auto* whole = dynamic_cast<const TQuotePriceTableRes*>(request.get())) {
        for (const auto& record : whole->_hqs()) {
            const auto found = find(record._currentHQ().CodeIndex);
            if (found == watched_.end()) continue;
            found->second.quote = record;  // a new trading day: volume starts again
            ++found->second.wholeQuotes;
            check(found->first, found->second, 0);
        }
    }
}

}  // namespace nuvela::simtest
