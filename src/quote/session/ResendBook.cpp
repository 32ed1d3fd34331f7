/*
 * Folds outgoing requests into two stores, a sorted set of product codes and one code list per
 * page, and builds fresh request objects from them for a new connection. A page key is only
 * compared as an address, never dereferenced. Forgetting a page drops its snapshot but leaves its
 * product codes in the set.
 */
#include "quote/session/ResendBook.h"

#include "quote/messages/CodeIndexList.h"
#include "quote/messages/TQuoteReqPriceTable.h"
#include "quote/messages/TQuoteSetCodeV3.h"

#include <algorithm>

namespace nuvela {

void ResendBook::noteRequest(PageKey page, const Vesk3Request& request) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (const auto* subscription = dynamic_cast<const TQuoteSetCodeV3*>(&request)) {
        mSubscribed.insert(subscription->codes().begin(), subscription->codes().end());
        return;
    }
    const auto* snapshot = dynamic_cast<const TQuoteReqPriceTable*>(&request);
    if (snapshot == nullptr) return;
    const auto found = std::find_if(mSnapshots.begin(), mSnapshots.end(), [&](const auto& e) { return e.first == page; });
    // A later snapshot request replaces the page's codes in place, so the page keeps its position
    // in the resend order.
    if (found != mSnapshots.end())
        found->second = snapshot->codes();
    else
        mSnapshots.emplace_back(page, snapshot->codes());
}

void ResendBook::forgetPage(PageKey page) {
    std::lock_guard<std::mutex> lock(mMutex);
    std::erase_if(mSnapshots, [&](const auto& entry) { return entry.first == page; });
}

void ResendBook::addSubscribed(const std::vector<int32_t>& codes) {
    std::lock_guard<std::mutex> lock(mMutex);
    mSubscribed.insert(codes.begin(), codes.end());
}

void ResendBook::clear() {
    std::lock_guard<std::mutex> lock(mMutex);
    mSubscribed.clear();
    mSnapshots.clear();
}

std::vector<int32_t> ResendBook::subscribedCodes() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return {mSubscribed.begin(), mSubscribed.end()};
}

std::vector<std::shared_ptr<Vesk3Request>> ResendBook::restoringRequests() const {
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::shared_ptr<Vesk3Request>> requests;
    std::shared_ptr<TQuoteSetCodeV3> subscription;
    for (const int32_t code : mSubscribed) {
        // Opens a request for the first code and again whenever the current one is full: 600 codes
        // give 255, 255 and 90, and an empty set gives none. The request is listed before it is
        // filled, which works because both pointers share it.
        if (!subscription || subscription->codes().size() == CodeIndexList::kMaxPerFrame) {
            subscription = std::make_shared<TQuoteSetCodeV3>();
            requests.push_back(subscription);
        }
        subscription->addCode(code);
    }
    // A page's codes are not split here: one snapshot request carries them all.
    for (const auto& entry : mSnapshots) {
        auto snapshot = std::make_shared<TQuoteReqPriceTable>();
        for (const int32_t code : entry.second) snapshot->addCode(code);
        requests.push_back(std::move(snapshot));
    }
    return requests;
}

}  // namespace nuvela
