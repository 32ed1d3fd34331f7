/*
 * Keeps a set of codes per connection, found by the address of its context and confirmed through a
 * weak pointer. unsubscribed only filters a list and records nothing, so markSubscribed has to
 * follow for the codes to count. Each public query or update takes mMutex itself, while the
 * methods ending in Locked expect it to be held already.
 */
#include "quote/messages/SubscriptionRegistry.h"

namespace nuvela {

SubscriptionRegistry& SubscriptionRegistry::getInstance() {
    // Left undeleted so that destructors of other static objects can still use it at exit.
    static SubscriptionRegistry* registry = new SubscriptionRegistry;
    return *registry;
}

const SubscriptionRegistry::Entry* SubscriptionRegistry::findLocked(
    const std::shared_ptr<Vesk3Context>& connection) const {
    const auto found = mEntries.find(connection.get());
    // An entry whose context is gone belongs to an earlier object at the same address.
    if (found == mEntries.end() || found->second.connection.lock() != connection) return nullptr;
    return &found->second;
}

void SubscriptionRegistry::pruneLocked() {
    // The weak pointers do not keep a context alive, so entries of closed connections are dropped
    // here, or the map would grow with each reconnect.
    std::erase_if(mEntries, [](const auto& item) { return item.second.connection.expired(); });
}

std::vector<int32_t> SubscriptionRegistry::unsubscribed(const std::shared_ptr<Vesk3Context>& connection,
                                                        const std::vector<int32_t>& codes) const {
    std::lock_guard<std::mutex> lock(mMutex);
    const Entry* entry = connection ? findLocked(connection) : nullptr;
    std::set<int32_t> seen;
    std::vector<int32_t> fresh;
    for (const int32_t code : codes) {
        if (entry != nullptr && entry->codes.count(code) != 0) continue;
        // The insert fails for a repeated code: with 7 subscribed, the list 5, 7, 5 gives just 5.
        if (seen.insert(code).second) fresh.push_back(code);
    }
    return fresh;
}

void SubscriptionRegistry::markSubscribed(const std::shared_ptr<Vesk3Context>& connection,
                                          const std::vector<int32_t>& codes) {
    if (!connection) return;
    std::lock_guard<std::mutex> lock(mMutex);
    pruneLocked();
    Entry& entry = mEntries[connection.get()];
    // A newly created entry holds an empty weak pointer, which differs from the connection, so it
    // is tied to the connection here before codes go in.
    if (entry.connection.lock() != connection) entry = Entry{connection, {}};
    entry.codes.insert(codes.begin(), codes.end());
}

std::vector<int32_t> SubscriptionRegistry::subscribedCodes(const std::shared_ptr<Vesk3Context>& connection) const {
    std::lock_guard<std::mutex> lock(mMutex);
    const Entry* entry = connection ? findLocked(connection) : nullptr;
    if (entry == nullptr) return {};
    return {entry->codes.begin(), entry->codes.end()};
}

}  // namespace nuvela
