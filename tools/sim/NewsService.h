#pragma once
// The second-generation news server: the user check (205, any user passes) and the news
// list (147, kind 10) of the news screen, on a FakeQuoteServer. The list holds what the
// NewsDesk has published by the market time, filtered by the category the request's code
// names (ten bytes of 0xFF: every category).
#include "sim/MarketClock.h"
#include "sim/NewsDesk.h"
#include "quote/messages/TQuoteAlias2.h"
#include "support/FakeQuoteServer.h"

#include <memory>
#include <optional>

namespace nuvela {

class FakeQuoteMarket;

class NewsService {
public:
    NewsService(const NewsDesk& desk, const MarketClock& clock);
    ~NewsService();
    NewsService(const NewsService&) = delete;
    NewsService& operator=(const NewsService&) = delete;

    bool start();
    void stop();
    int port() const { return server_.port(); }

    // The category a request's code names: none for "all news".
    static std::optional<int32_t> categoryOf(const _tQuoteAlias2& code);

private:
    void answer(const InboundFrame& frame, Responder& responder) const;

    FakeQuoteServer server_;
    const NewsDesk& desk_;
    const MarketClock& clock_;
    std::unique_ptr<FakeQuoteMarket> protocol_;
};

}  // namespace nuvela
