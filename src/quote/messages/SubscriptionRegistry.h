#pragma once
// The products subscribed on each long connection. A subscription adds to the
// connection's set and none is ever withdrawn, so a client sends each product at most
// once per connection. A connection is named by its master context (the logon's
// context that owns it); a new connection starts with an empty set.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace nuvela {

class Vesk3Context;

class SubscriptionRegistry {
public:
    static SubscriptionRegistry& getInstance();  // never destroyed

    // The codes not yet subscribed on the connection, in order, each once.
    std::vector<int32_t> unsubscribed(const std::shared_ptr<Vesk3Context>& connection,
                                      const std::vector<int32_t>& codes) const;
    void markSubscribed(const std::shared_ptr<Vesk3Context>& connection, const std::vector<int32_t>& codes);
    // Everything subscribed on the connection, in ascending order.
    std::vector<int32_t> subscribedCodes(const std::shared_ptr<Vesk3Context>& connection) const;

private:
    struct Entry {
        std::weak_ptr<Vesk3Context> connection;
        std::set<int32_t> codes;
    };
    const Entry* findLocked(const std::shared_ptr<Vesk3Context>& connection) const;
    void pruneLocked();
    mutable std::mutex mMutex;
    std::map<const Vesk3Context*, Entry> mEntries;
};

}  // namespace nuvela
