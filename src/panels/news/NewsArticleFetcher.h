#pragma once
// Fetches a news article with one bounded HTTP GET on a thread owned here, and hands the
// text of the latest fetch to its owner on the GUI thread. A new fetch cancels the one
// before it, whose result is dropped. A status other than 2xx, a transport failure or a
// body that is not UTF-8 text is a failed fetch.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace nuvela {

struct NewsArticleResult {
    uint64_t sequence = 0;
    bool ok = false;
    std::string text;  // the body when ok
};

class NewsArticleFetcher {
public:
    using ResultHandler = std::function<void(const NewsArticleResult&)>;  // on the GUI thread

    explicit NewsArticleFetcher(ResultHandler handler);
    ~NewsArticleFetcher();  // cancels every fetch and joins its thread
    NewsArticleFetcher(const NewsArticleFetcher&) = delete;
    NewsArticleFetcher& operator=(const NewsArticleFetcher&) = delete;

    // Starts fetching the URL; returns the fetch's sequence number. GUI thread.
    uint64_t fetch(const std::string& url);
    uint64_t latestSequence() const;
    std::size_t fetchesRunning() const;  // threads not yet joined

    struct State;

private:
    std::shared_ptr<State> mState;
};

}  // namespace nuvela
