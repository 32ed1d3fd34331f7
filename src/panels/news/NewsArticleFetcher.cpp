/*
 * Runs each article download on its own thread and brings the result back through a call posted to
 * the GUI thread. fetch() numbers the request, starts the thread and records it in the shared
 * state; State::finished() later joins the thread, drops its entry and calls the handler if the
 * number is still the newest. The posted call holds only a weak reference to that state, so a
 * result arriving after the destructor has nobody to deliver to and is dropped.
 */
#include "panels/news/NewsArticleFetcher.h"

#include "foundation/ServerText.h"
#include "platform/Gb18030.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/MainThread.h"

#include <map>
#include <thread>

namespace nuvela {

struct NewsArticleFetcher::State {
    struct Fetch {
        std::thread thread;
        // The same flag sits in the thread's HTTP options, so the GUI thread can set it while the
        // request runs.
        std::shared_ptr<std::atomic<bool>> cancelled;
    };

    ResultHandler handler;
    // Number of the newest fetch; the first one gets 1, so 0 means that none was started.
    uint64_t latest = 0;
    std::map<uint64_t, Fetch> fetches;

    void finished(const NewsArticleResult& result);
};

namespace {

NewsArticleResult fetchArticle(uint64_t sequence, const std::string& url,
                               const std::shared_ptr<std::atomic<bool>>& cancelled) {
    HttpOptions options = HttpOptions::fromTiming();
    options.cancelled = cancelled;
    const HttpResponse response = httpGet(url, options);
    NewsArticleResult result;
    result.sequence = sequence;
    if (!response.ok()) {
        nlog("newsArticleFailed:%ld", response.status);
        return result;
    }
    if (!isValidUtf8(response.body)) {
        nlog("newsArticleNotText");
        return result;
    }
    result.ok = true;
    result.text = ServerText::displayable(response.body);
    return result;
}

}  // namespace

void NewsArticleFetcher::State::finished(const NewsArticleResult& result) {
    assertGuiThread();
    const auto found = fetches.find(result.sequence);
    if (found != fetches.end()) {
        // The thread has posted this as its last act: the join only waits for it to return.
        // (Run on the fetch thread itself when no GUI thread takes posts: it is then left
        // for the destructor.)
        if (found->second.thread.get_id() != std::this_thread::get_id()) {
            if (found->second.thread.joinable()) found->second.thread.join();
            fetches.erase(found);
        }
    }
    // A superseded fetch still passes through here to be joined; its older number keeps it from
    // the handler.
    if (result.sequence == latest && handler) handler(result);
}

NewsArticleFetcher::NewsArticleFetcher(ResultHandler handler) : mState(std::make_shared<State>()) {
    mState->handler = std::move(handler);
}

NewsArticleFetcher::~NewsArticleFetcher() {
    // Every flag is set before the first join, so the fetches can wind down together rather than
    // one after another.
    for (auto& [sequence, fetch] : mState->fetches) fetch.cancelled->store(true);
    for (auto& [sequence, fetch] : mState->fetches) {
        if (fetch.thread.joinable()) fetch.thread.join();
    }
}

uint64_t NewsArticleFetcher::fetch(const std::string& url) {
    assertGuiThread();
    // Only the latest click is shown: the fetch before it has no reader any more.
    for (auto& [sequence, fetch] : mState->fetches) fetch.cancelled->store(true);
    const uint64_t sequence = ++mState->latest;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    std::weak_ptr<State> state = mState;
    std::thread thread([state, sequence, url, cancelled] {
        const NewsArticleResult result = fetchArticle(sequence, url, cancelled);
        MainThread::post([state, result] {
            if (const auto owner = state.lock()) owner->finished(result);
        });
    });
    mState->fetches.emplace(sequence, State::Fetch{std::move(thread), std::move(cancelled)});
    return sequence;
}

uint64_t NewsArticleFetcher::latestSequence() const { return mState->latest; }

std::size_t NewsArticleFetcher::fetchesRunning() const { return mState->fetches.size(); }

}  // namespace nuvela
