#pragma once
// Asks the news list of one category on a quote client of its own (one new client per
// request, with the second-generation engine) and hands the newest request's reply to
// its owner on the GUI thread. A reply to an earlier request is dropped.
//
// Each client is owned here until its one event has come back to the GUI thread; then its
// worker, which has delivered that event and is ending, is joined and the client released
// on the GUI thread. Nothing waits on the GUI thread for an exchange that is still
// running. The destructor shuts down the clients still in flight (their sockets first, so
// their threads end at once).
#include "panels/news/NewsSite.h"
#include "quote/messages/TQuoteAlias2.h"
#include "quote/messages/TServersideNews.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nuvela {

struct NewsListReply {
    uint64_t sequence = 0;
    bool failed = false;  // transport failure, a refusal or a reply without the list
    std::vector<TServersideNews> records;  // in wire order (oldest first)
};

class NewsListFetcher {
public:
    static constexpr const char* kCondition = "reqkind=his,reqoffset=10000001-10000351,klinetimes=1";

    using ReplyHandler = std::function<void(const NewsListReply&)>;  // on the GUI thread

    explicit NewsListFetcher(ReplyHandler handler);
    ~NewsListFetcher();
    NewsListFetcher(const NewsListFetcher&) = delete;
    NewsListFetcher& operator=(const NewsListFetcher&) = delete;

    // Sends the list request of the category with the user's credentials; returns its
    // sequence number. GUI thread.
    uint64_t request(const NewsSite& site, const std::string& user, const std::string& password,
                     const _tQuoteAlias2& code);
    uint64_t latestSequence() const;
    std::size_t clientsInFlight() const;  // sent, their event not yet back

    struct State;

private:
    std::shared_ptr<State> mState;
};

}  // namespace nuvela
