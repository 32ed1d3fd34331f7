#pragma once
// What a client sends again on a new long connection: every product subscribed (opcode
// 209) on its earlier connections or asked for by a page, and the last snapshot request
// (opcode 123) of each page that sent one. Subscriptions are never withdrawn, so the set
// only grows until the client is replaced.
//
// Pages note their requests on the GUI thread; the reconnection reads the book on its own
// thread: every member takes the book's lock.
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace nuvela {

class Vesk3Request;

class ResendBook {
public:
    using PageKey = const void*;

    // Remembers a snapshot or subscription request of the page; other requests are ignored.
    void noteRequest(PageKey page, const Vesk3Request& request);
    void forgetPage(PageKey page);
    // Products that a lost connection had subscribed.
    void addSubscribed(const std::vector<int32_t>& codes);
    void clear();

    // New requests that restore a fresh connection: the whole subscription set in requests
    // of at most 255 codes, then each page's last snapshot. Subscribing first leaves no gap
    // between a snapshot and the first push that follows it.
    std::vector<std::shared_ptr<Vesk3Request>> restoringRequests() const;
    std::vector<int32_t> subscribedCodes() const;

private:
    mutable std::mutex mMutex;
    std::set<int32_t> mSubscribed;
    std::vector<std::pair<PageKey, std::vector<int32_t>>> mSnapshots;  // in the order pages first asked
};

}  // namespace nuvela
