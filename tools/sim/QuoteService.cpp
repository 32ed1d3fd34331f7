#include "sim/QuoteService.h"

#include "platform/Log.h"
#include "sim/MarketClock.h"
#include "sim/TradingCalendar.h"
#include "support/boot/FakeLogonDesk.h"
#include "support/protocol/FakeQuoteMarket.h"
#include "support/protocol/QuoteReplyFrames.h"

namespace nuvela {

namespace {

constexpr uint16_t kHistoryOpCode = 110;
constexpr int32_t kDealsKind = 0;
constexpr std::size_t kCutAfterBytes = 9;  // of a cut answer, part of its prefix
// How long a client may leave pushed bytes untaken before it is dropped.
constexpr Millis kWriteTimeout{5000};

}  // namespace

QuoteService::QuoteService(const std::vector<ProductDefinition>& products, const SeededHash& hash, int64_t startMs,
                           const std::vector<SimCatalogue::CodeTableFileData>& codeTables, HistoryHabits history)
    : market_(products, hash, startMs), history_(market_, history), cutDealsRequest_(history.cutDealsRequest) {
    // A simulator serves sessions for days: nothing is kept per session once it ended.
    server_.setRecording(false);
    server_.setForgetEndedConnections(true);
    server_.setWriteTimeout(kWriteTimeout);
    protocol_ = std::make_unique<FakeQuoteMarket>(server_);
    logons_ = std::make_unique<FakeLogonDesk>(server_);
    logons_->setRecording(false);
    for (const auto& quote : market_.quotes()) protocol_->setQuote(quote);
    protocol_->setClock(MarketClock::dateTimeDays(startMs));
    for (const auto& table : codeTables) {
        protocol_->setCodeTable(CodeTableAnswer{table.fileName, table.version, true, 0,
                                                static_cast<int32_t>(table.count), table.records});
    }
    // History is replayed on demand rather than stored.
    server_.onOpcode(kHistoryOpCode, [this](const InboundFrame& frame, Responder& responder) {
        const HistoryDesk::Query query = HistoryDesk::parse(frame);
        if (query.kind == kDealsKind && ++dealsRequests_ == cutDealsRequest_) {
            nlog("nuvela-sim: day's deals of %d asked (%d, %d): the exchange is cut", query.codeIndex, query.beginIndex,
                 query.endIndex);
            responder.dropAfterBytes(kCutAfterBytes);
        }
        responder.send(history_.answer(query));
    });
}

QuoteService::~QuoteService() {
    stop();
    server_.clearHandler(kHistoryOpCode);
}

bool QuoteService::start() { return server_.start(); }

void QuoteService::stop() {
    market_.endWaits();
    server_.stop();
}

void QuoteService::step(int64_t nowMs) {
    const SimMarket::Step step = market_.advanceTo(nowMs);
    protocol_->setClock(MarketClock::dateTimeDays(step.nowMs));
    // The pushes move the stored quotes deal by deal, so that a snapshot taken between
    // them shows one moment; the step's own quotes then put the update times right.
    for (const auto& push : step.pushes) {
        const int64_t ofDay = push.updateTime - TradingCalendar::dayNumber(push.updateTime) * TradingCalendar::kSecondsPerDay;
        protocol_->pushChanges(static_cast<int>(ofDay / 3600), static_cast<int>(ofDay / 60 % 60),
                               static_cast<int>(ofDay % 60), push.changes);
    }
    for (const auto& quote : step.changed) protocol_->setQuote(quote);
    if (!step.newDay.empty()) protocol_->pushQuotes(step.newDay);
    market_.publish(step.nowMs);
}

void QuoteService::pushClock() {
    // Only to long connections (those that subscribed): a short exchange that opened a
    // connection for one answer would take the clock for that answer.
    const Bytes clock = QuoteReplyFrames::serverClockPush(MarketClock::dateTimeDays(market_.publishedMs()));
    for (const int connection : server_.openConnections()) {
        if (!protocol_->subscriptions(connection).empty()) server_.pushFrame(connection, clock);
    }
}

}  // namespace nuvela
