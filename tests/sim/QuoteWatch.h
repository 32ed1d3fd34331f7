#pragma once
// The page on screen during the end-to-end tests: it keeps the current quotes of the
// products it watches, taken from snapshots and then moved by every push exactly as the
// price table applies them, and checks after every push that each applied quote still
// makes sense: low <= last <= high, bid below ask, volume never falling within a trading
// day. GUI thread only (the connection front delivers there).
#include "quote/Vesk3EventListener.h"
#include "quote/messages/TCurrentHQ.h"
#include "quote/session/ViewDispatchTarget.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace nuvela {
class Vesk3Client;
}

namespace nuvela::simtest {

class QuoteWatch : public Vesk3EventListener, public ViewDispatchTarget {
public:
    struct Watched {
        TCurrentHQ quote;
        bool hasSnapshot = false;
        int pushes = 0;       // field pushes that changed it
        int wholeQuotes = 0;  // whole quotes pushed (a new trading day)
    };
    using Key = std::pair<int32_t, int32_t>;  // product type, code index

    // Events of this client are of products of this type.
    void setClient(const Vesk3Client* client, int32_t productType);
    void watch(int32_t productType, int32_t codeIndex);

    void onEvent(std::shared_ptr<Vesk3Event> event) override;
    Vesk3EventListener* currentViewListener() override { return this; }

    const std::map<Key, Watched>& watched() const { return watched_; }
    const std::vector<std::string>& violations() const { return violations_; }
    int snapshots() const;  // watched products that have their snapshot
    int minimumPushes() const;
    int pushFrames() const { return pushFrames_; }

private:
    void check(const Key& key, const Watched& watched, int64_t volumeBefore);
    std::map<const Vesk3Client*, int32_t> types_;
    std::map<Key, Watched> watched_;
    std::vector<std::string> violations_;
    int pushFrames_ = 0;
};

}  // namespace nuvela::simtest
