/*
 * Answers a fake quote server's requests from state that a test sets, and pushes changes to the
 * connections that subscribed. The constructor registers a handler per opcode; the handlers decode
 * the frame, work on the shared State under its mutex, and send once the lock is released. Changes
 * from pushChanges, from the generator or from deals made during a history request go into the
 * stored quotes before they are pushed, so a later snapshot agrees with them. Snapshot and history
 * answers can be held back by opcode and released later.
 */
#include "support/protocol/FakeQuoteMarket.h"

#include "quote/messages/QuoteFieldId.h"
#include "quote/messages/TDateTime.h"
#include "support/FrameReader.h"
#include "support/protocol/HistoryRange.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <variant>

namespace nuvela {

// What the handlers, the generator and the test's calls share. The mutex guards the fields;
// helpers that take a State without locking it (changesByConnection, applyChanges, nextMoves)
// expect the caller to hold it. The condition variable is notified when subscriptions change.
struct FakeQuoteMarket::State {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::map<int32_t, _tCurrentHQ> quotes;
    std::map<int, std::set<int32_t>> subscriptions;  // by connection id
    std::map<std::string, CodeTableAnswer> codeTables;
    std::map<std::pair<int32_t, int32_t>, HistorySeries> history;  // by (code, kind)
    std::optional<HistoryFault> historyFault;
    HistoryCounting historyCounting = HistoryCounting::AsAsked;
    std::optional<HistoryKeeping> historyKeeping;
    // How many answers a series has had, passed to HistoryKeeping::served: 0 at the first answer,
    // 1 at the second.
    std::map<std::pair<int32_t, int32_t>, std::size_t> historyAnswers;  // by (code, kind), while keeping
    double clock = 0.0;
    int32_t checkToken = 0;
    int32_t checkResCode = 0;
    std::vector<TServersideNews> news;
    std::size_t generatedPushes = 0;
    // The seed is fixed, so the same subscriptions, quotes and number of steps give the same moves
    // on each run.
    std::minstd_rand random{7};
    std::set<uint16_t> holding;                                            // opcodes held
    std::map<uint16_t, std::vector<std::pair<int, Bytes>>> held;           // (connection, answer)
    std::size_t dayGrowth = 0;  // deals made during each round trip of a day's-deals request
};

namespace {

using State = FakeQuoteMarket::State;

// The count is a single byte, so one request names at most 255 codes. The end-of-frame test stops
// the loop when the frame holds fewer codes than it announces.
std::vector<int32_t> readCodes(FrameReader& reader) {
    const uint32_t count = reader.readByte();
    std::vector<int32_t> codes;
    for (uint32_t i = 0; i < count && !reader.isEOF(); ++i) codes.push_back(static_cast<int32_t>(reader.readWord()));
    return codes;
}

// A reply without records still needs a series of the record type that belongs to its kind.
HistorySeries emptySeriesOfKind(int32_t kind) {
    if (kind == 0) return std::vector<_tAcceptDailyHQ>();
    if (kind == 1) return std::vector<_tAcceptMinHQ>();
    return std::vector<_tKLine>();
}

// Sends the answer now, or keeps it while the opcode is held.
void answer(State& state, uint16_t opcode, Responder& responder, Bytes frame) {
    {
        // The test and the storing share one lock; otherwise releaseAnswers could run between them
        // and leave this frame kept after the release.
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.holding.count(opcode) != 0) {
            state.held[opcode].emplace_back(responder.connectionId(), std::move(frame));
            return;
        }
    }
    responder.send(frame);
}

void answerSnapshot(State& state, const InboundFrame& frame, Responder& responder) {
    FrameReader reader(frame);
    std::vector<_tCurrentHQ> quotes;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        // A code without a stored quote is left out, so the reply can hold fewer quotes than were
        // asked for, or none.
        for (const int32_t code : readCodes(reader)) {
            const auto found = state.quotes.find(code);
            if (found != state.quotes.end()) quotes.push_back(found->second);
        }
    }
    answer(state, 123, responder, QuoteReplyFrames::snapshotReply(quotes));
}

void storeSubscription(State& state, const InboundFrame& frame) {
    FrameReader reader(frame);
    const auto codes = readCodes(reader);
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        // New codes join those the connection already has; a second request does not replace the
        // first. Codes without a quote are stored too.
        state.subscriptions[frame.connectionId].insert(codes.begin(), codes.end());
    }
    state.changed.notify_all();
}

void answerCodeTable(State& state, const InboundFrame& frame, Responder& responder) {
    FrameReader reader(frame);
    reader.readByte();  // zip kind
    const std::string fileName = reader.readString(30).value_or(std::string());
    const uint32_t version = reader.readDWord();
    // This answer stands unless the table is found below. It returns the name and version just as
    // the client asked for them.
    CodeTableAnswer answer{fileName, version, true, 1, 0, {}};  // unknown table: an error
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        const auto found = state.codeTables.find(fileName);
        if (found != state.codeTables.end()) answer = found->second;
    }
    // Sent directly and not through answer(), so holdAnswers does not keep it back. The clock,
    // user-check and news replies go the same way.
    responder.send(QuoteReplyFrames::codeTableReply(answer));
}

// Declared ahead because answerHistory calls it. It locks the state's mutex itself, so the caller
// must not hold it.
void dealDuringRoundTrip(State& state, int32_t code, FakeQuoteServer& server);

void answerHistory(State& state, const InboundFrame& frame, Responder& responder) {
    FrameReader reader(frame);
    const auto code = static_cast<int32_t>(reader.readWord());
    const auto kind = static_cast<int32_t>(reader.readByte());
    const auto begin = static_cast<int32_t>(reader.readDWord());
    const auto end = static_cast<int32_t>(reader.readDWord());
    // This has to come before the lock below, since the mutex is not recursive, and before the
    // series is copied, so that the answer includes the new deals.
    if (kind == 0) dealDuringRoundTrip(state, code, responder.server());
    std::optional<HistorySeries> series;
    std::optional<HistoryFault> fault;
    HistoryCounting counting = HistoryCounting::AsAsked;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        const auto found = state.history.find({code, kind});
        if (found != state.history.end()) series = found->second;
        fault = state.historyFault;
        counting = state.historyCounting;
        // The counter moves only while a keeping rule is set and the series exists; the increment
        // comes after the value is passed on.
        if (series && state.historyKeeping)
            series = state.historyKeeping->served(kind, *series, state.historyAnswers[{code, kind}]++);
    }
    if (!series) {
        // An unknown pair of code and kind is answered with 1 where a found series gives 0, with
        // offset 0 and no records.
        answer(state, 110, responder, QuoteReplyFrames::historyReply(kind, 1, code, 0, emptySeriesOfKind(kind)));
        return;
    }
    // A fault gets the whole series as well as the range, so it can build a page that differs from
    // the plain slice. The offset sent is the range's own in both cases.
    const auto range = HistoryRange::select(QuoteReplyFrames::size(*series), begin, end, counting);
    const HistorySeries records = fault ? HistoryFaults::page(*fault, *series, range, begin)
                                        : QuoteReplyFrames::slice(*series, range.offset, range.count);
    answer(state, 110, responder,
           QuoteReplyFrames::historyReply(kind, 0, code, static_cast<int32_t>(range.offset), records));
}

void answerClock(State& state, Responder& responder) {
    double clock = 0.0;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        clock = state.clock;
    }
    responder.send(QuoteReplyFrames::syncTimeReply(clock));
}

void answerCheckUser(State& state, const InboundFrame& frame, Responder& responder) {
    FrameReader reader(frame);
    CheckUserAnswer answer;
    // The reads follow the order and widths of the fields in the frame, so they cannot be swapped.
    // A string that cannot be read becomes an empty one.
    answer.group = reader.readString(21).value_or(std::string());
    answer.user = reader.readString(21).value_or(std::string());
    answer.password = reader.readString(17).value_or(std::string());
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        answer.token = state.checkToken;
        answer.resCode = state.checkResCode;
    }
    responder.send(QuoteReplyFrames::checkUserReply(answer));
}

void answerNews(State& state, const InboundFrame& frame, Responder& responder) {
    FrameReader reader(frame);
    NewsAnswer answer;
    answer.kind = static_cast<int32_t>(reader.readByte());
    // The value is dropped, but the read is needed to move on to the next field; the same holds
    // for the double words skipped below.
    reader.readWord();
    answer.code.mar = static_cast<uint16_t>(reader.readWord());
    for (auto& byte : answer.code.alias2) byte = static_cast<uint8_t>(reader.readByte());
    answer.basePrice = static_cast<int32_t>(reader.readDWord());
    reader.readDWord();  // token
    for (int word = 0; word < 5; ++word) reader.readDWord();
    // The condition field runs to the end of the frame.
    answer.condition = reader.readString(static_cast<int>(reader.remaining())).value_or(std::string());
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        answer.news = state.news;
    }
    responder.send(QuoteReplyFrames::newsReply(answer));
}

// The changes each subscribed connection should get: those of its codes.
std::map<int, std::vector<TSingleHQV3>> changesByConnection(const State& state,
                                                            const std::vector<TSingleHQV3>& changes) {
    // A connection gets an entry only when one of its codes changed, so no empty frame is built.
    // The changes keep their order.
    std::map<int, std::vector<TSingleHQV3>> out;
    for (const auto& [connection, codes] : state.subscriptions) {
        for (const auto& change : changes) {
            if (codes.count(change._codeIndex()) != 0) out[connection].push_back(change);
        }
    }
    return out;
}

// A run of changes of one product goes into one working copy of its quote (a simulator
// at a fast clock pushes tens of changes for each deal).
void applyChanges(State& state, int hour, int minute, int second, const std::vector<TSingleHQV3>& changes) {
    // Only neighbours are grouped, which keeps the order of the changes. Codes 5, 5, 7, 5 make
    // three runs, and the last one starts from the quote that the first one stored.
    for (std::size_t first = 0; first < changes.size();) {
        const int32_t code = changes[first]._codeIndex();
        std::size_t end = first + 1;
        while (end < changes.size() && changes[end]._codeIndex() == code) ++end;
        const auto found = state.quotes.find(code);
        // A product without a stored quote is passed over here, though its subscribers still get
        // the change pushed.
        if (found != state.quotes.end()) {
            TCurrentHQ record(found->second);
            for (std::size_t i = first; i < end; ++i)
                record.resetTCurrentHQByHQType(changes[i]._hqType(), changes[i].widenedValue(), hour, minute, second);
            found->second = record._currentHQ();
        }
        first = end;
    }
}

// The deals a product makes while a request of its day's deals is on its way: each joins
// the day's series and is pushed, one push a deal, before the answer is made.
void dealDuringRoundTrip(State& state, int32_t code, FakeQuoteServer& server) {
    std::vector<std::pair<int, Bytes>> pushes;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        const auto found = state.history.find({code, 0});
        auto* deals = found == state.history.end() ? nullptr : std::get_if<std::vector<_tAcceptDailyHQ>>(&found->second);
        // A new deal is derived from the newest one, so a missing or empty series has nothing to
        // grow from and the request makes no deals.
        if (!deals || deals->empty()) return;
        for (std::size_t k = 0; k < state.dayGrowth; ++k) {
            // A copy, not a reference, because push_back below may move the vector's elements.
            const _tAcceptDailyHQ newest = deals->back();
            // The count of deals alone varies the values, so no random number is used. With 4
            // deals and a newest one of volume 50, holding 20 and price 10, the next has volume
            // 52, holding 20 and price 12, one unit of time later. Holding and price never fall
            // below 1.
            const auto n = static_cast<int64_t>(deals->size());
            const _tAcceptDailyHQ deal{newest.time + 1, newest.acceptVol + 1 + n % 3, std::max<int64_t>(1, newest.HoldVol + n % 3 - 1),
                                       std::max<int64_t>(1, newest.newPrice + n % 5 - 2), 0, 1, 1, 2, 3};
            deals->push_back(deal);
            // Adding a day and taking the remainder again keeps the result between 0 and 86399 for
            // negative times too: -1 becomes 86399, which is 23:59:59.
            const int64_t ofDay = ((deal.time % 86400) + 86400) % 86400;
            const int hour = static_cast<int>(ofDay / 3600), minute = static_cast<int>(ofDay / 60 % 60);
            const int second = static_cast<int>(ofDay % 60);
            const std::vector<TSingleHQV3> changes{
                TSingleHQV3(code, QuoteFieldId::kVolume, static_cast<int32_t>(deal.acceptVol)),
                TSingleHQV3(code, QuoteFieldId::kLast, static_cast<int32_t>(deal.newPrice)),
                TSingleHQV3(code, QuoteFieldId::kOpenInterest, static_cast<int32_t>(deal.HoldVol))};
            // The quote takes up the deal under the same lock that extended the series, so the two
            // do not drift apart for other readers.
            applyChanges(state, hour, minute, second, changes);
            for (const auto& [connection, items] : changesByConnection(state, changes))
                pushes.emplace_back(connection, QuoteReplyFrames::fieldPush(hour, minute, second, items));
        }
    }
    // Pushed after the lock is released and in the order of the deals. The caller builds its
    // answer afterwards, so a subscriber meets these deals as pushes and again in the series.
    for (const auto& [connection, push] : pushes) server.pushFrame(connection, push);
}

// One step of the generated market: each subscribed code trades a few lots a tick away.
std::vector<TSingleHQV3> nextMoves(State& state) {
    // The set joins the codes of the connections: one subscribed twice moves once a step, and the
    // rising order keeps the random draws repeatable.
    std::set<int32_t> codes;
    for (const auto& [connection, subscribed] : state.subscriptions) codes.insert(subscribed.begin(), subscribed.end());
    std::vector<TSingleHQV3> moves;
    for (const int32_t code : codes) {
        const auto found = state.quotes.find(code);
        // Skipped before any random number is drawn, so a code without a quote does not alter the
        // moves of the others.
        if (found == state.quotes.end()) continue;
        const _tCurrentHQ& quote = found->second;
        // The remainder 0 to 4 becomes a step of -2 to 2. A last price of 2 with step -2 would
        // reach 0 and is raised to 1.
        const int64_t step = static_cast<int64_t>(state.random() % 5) - 2;
        const int64_t last = std::max<int64_t>(1, quote.Last_Price + step);
        const int64_t lots = 1 + static_cast<int64_t>(state.random() % 10);
        moves.emplace_back(code, QuoteFieldId::kLast, static_cast<int32_t>(last));
        moves.emplace_back(code, QuoteFieldId::kVolume, static_cast<int32_t>(quote.Accept_Vol + lots));
        // Volume and turnover are sent as new totals, not as differences: 3 lots at 100 add 3 to
        // the one and 300 to the other. The stored quote changes only when pushChanges applies the
        // moves.
        moves.emplace_back(code, QuoteFieldId::kTurnover, static_cast<int32_t>(quote.Accept_Money + lots * last));
    }
    return moves;
}

// The time of day of a push: the machine's clock read at UTC+8.
void timeOfDay(int& hour, int& minute, int& second) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // At 20:30 UTC the 73800 seconds of the day become 102600, which wraps to 16200, or 04:30.
    const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count() + 8 * 3600;
    const int64_t ofDay = ((seconds % 86400) + 86400) % 86400;
    hour = static_cast<int>(ofDay / 3600);
    minute = static_cast<int>(ofDay / 60 % 60);
    second = static_cast<int>(ofDay % 60);
}

}  // namespace

FakeQuoteMarket::FakeQuoteMarket(FakeQuoteServer& server) : server_(server), state_(std::make_shared<State>()) {
    // The handlers capture this shared pointer and not the market, so a handler still running
    // while the market is destroyed keeps a valid State.
    const std::shared_ptr<State> state = state_;
    server_.onOpcode(123, [state](const InboundFrame& f, Responder& r) { answerSnapshot(*state, f, r); });
    // A subscription gets no reply, so a test uses waitForSubscriptions to learn that it has
    // arrived.
    server_.onOpcode(209, [state](const InboundFrame& f, Responder&) { storeSubscription(*state, f); });
    server_.onOpcode(107, [state](const InboundFrame& f, Responder& r) { answerCodeTable(*state, f, r); });
    server_.onOpcode(110, [state](const InboundFrame& f, Responder& r) { answerHistory(*state, f, r); });
    server_.onOpcode(120, [state](const InboundFrame&, Responder& r) { answerClock(*state, r); });
    server_.onOpcode(205, [state](const InboundFrame& f, Responder& r) { answerCheckUser(*state, f, r); });
    server_.onOpcode(147, [state](const InboundFrame& f, Responder& r) { answerNews(*state, f, r); });
    // A connection that ended takes its subscriptions with it: no push is ever built for
    // it again, so past sessions cost the market nothing.
    endHandler_ = server_.onConnectionEnd([state](int connectionId) {
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->subscriptions.erase(connectionId);
        }
        state->changed.notify_all();
    });
}

FakeQuoteMarket::~FakeQuoteMarket() {
    // The generator goes first, because its callback uses this object and the server. The handlers
    // are taken off the server after that.
    generator_.stop();
    server_.removeConnectionEndHandler(endHandler_);
    // kOpcodes has to name the opcodes registered in the constructor; a handler left out of it
    // would stay on the server.
    for (const uint16_t opcode : kOpcodes) server_.clearHandler(opcode);
}

// Works from the next answer on, for opcodes whose handler replies through answer(): 123 and 110.
void FakeQuoteMarket::holdAnswers(uint16_t opcode) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->holding.insert(opcode);
}

void FakeQuoteMarket::releaseAnswers(uint16_t opcode) {
    std::vector<std::pair<int, Bytes>> answers;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->holding.erase(opcode);
        // The kept frames are taken out under the lock and sent after it, in the order they were
        // made. An answer made once the lock is free is no longer held and may go out ahead of
        // them.
        answers = std::move(state_->held[opcode]);
        state_->held.erase(opcode);
    }
    for (const auto& [connection, frame] : answers) server_.pushFrame(connection, frame);
}

std::size_t FakeQuoteMarket::heldAnswers(uint16_t opcode) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    const auto found = state_->held.find(opcode);
    return found == state_->held.end() ? 0 : found->second.size();
}

void FakeQuoteMarket::setDayGrowth(std::size_t deals) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Applies to requests of kind 0 that come in from now on; at 0 the series stays as it was set.
    state_->dayGrowth = deals;
}

std::optional<HistorySeries> FakeQuoteMarket::history(int32_t codeIndex, int32_t kind) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    const auto found = state_->history.find({codeIndex, kind});
    if (found == state_->history.end()) return std::nullopt;
    // A copy of the series as it stands now, including deals that requests have added since
    // setHistory.
    return found->second;
}

void FakeQuoteMarket::setQuote(const _tCurrentHQ& quote) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Replaces the stored quote without telling anyone; clients see it through a snapshot or a
    // pushQuotes call.
    state_->quotes[static_cast<int32_t>(quote.CodeIndex)] = quote;
}

std::optional<_tCurrentHQ> FakeQuoteMarket::quote(int32_t codeIndex) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    const auto found = state_->quotes.find(codeIndex);
    if (found == state_->quotes.end()) return std::nullopt;
    return found->second;
}

std::set<int32_t> FakeQuoteMarket::subscriptions(int connectionId) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    const auto found = state_->subscriptions.find(connectionId);
    return found == state_->subscriptions.end() ? std::set<int32_t>() : found->second;
}

bool FakeQuoteMarket::waitForSubscriptions(const std::set<int32_t>& codes, Millis timeout) const {
    std::unique_lock<std::mutex> lock(state_->mutex);
    // One connection must hold all the codes; two that have half each do not count. With an empty
    // set, any connection with an entry is enough.
    return state_->changed.wait_for(lock, timeout, [&] {
        for (const auto& [connection, subscribed] : state_->subscriptions) {
            bool all = true;
            for (const int32_t code : codes) all = all && subscribed.count(code) != 0;
            if (all) return true;
        }
        return false;
    });
}

int FakeQuoteMarket::pushChanges(int hour, int minute, int second, const std::vector<TSingleHQV3>& changes) {
    std::map<int, std::vector<TSingleHQV3>> frames;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        // The quotes change even when no connection is subscribed; the result then is 0.
        applyChanges(*state_, hour, minute, second, changes);
        frames = changesByConnection(*state_, changes);
    }
    int sent = 0;
    for (const auto& [connection, items] : frames) {
        // Only pushes the server reports as delivered to it count, so the result can be lower than
        // the number of subscribed connections.
        if (server_.pushFrame(connection, QuoteReplyFrames::fieldPush(hour, minute, second, items))) ++sent;
    }
    return sent;
}

int FakeQuoteMarket::pushQuotes(const std::vector<int32_t>& codes) {
    std::map<int, std::vector<_tCurrentHQ>> frames;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        for (const auto& [connection, subscribed] : state_->subscriptions) {
            for (const int32_t code : codes) {
                const auto found = state_->quotes.find(code);
                // A code that the connection did not subscribe to, or that has no quote, is left
                // out. A connection with nothing left gets no frame and is not counted.
                if (subscribed.count(code) != 0 && found != state_->quotes.end())
                    frames[connection].push_back(found->second);
            }
        }
    }
    int sent = 0;
    for (const auto& [connection, quotes] : frames) {
        if (server_.pushFrame(connection, QuoteReplyFrames::priceTablePush(quotes))) ++sent;
    }
    return sent;
}

void FakeQuoteMarket::startGenerator(Millis interval) {
    generator_.start(interval, [this] {
        std::vector<TSingleHQV3> moves;
        {
            // The lock must end with this block, because pushChanges below takes the same mutex.
            std::lock_guard<std::mutex> lock(state_->mutex);
            moves = nextMoves(*state_);
            // Counts steps of the generator, including those that found nothing to move and pushed
            // nothing.
            ++state_->generatedPushes;
        }
        int hour = 0, minute = 0, second = 0;
        timeOfDay(hour, minute, second);
        if (!moves.empty()) pushChanges(hour, minute, second, moves);
    });
}

void FakeQuoteMarket::stopGenerator() { generator_.stop(); }

std::size_t FakeQuoteMarket::generatedPushes() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->generatedPushes;
}

int FakeQuoteMarket::pushServerClock() {
    double clock = 0.0;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        clock = state_->clock;
    }
    // Goes to the server's connections whether they have subscriptions or not.
    return server_.pushToAll(QuoteReplyFrames::serverClockPush(clock));
}

void FakeQuoteMarket::setCodeTable(CodeTableAnswer answer) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // The name is copied first so that the key does not depend on an answer that is being moved
    // from.
    auto name = answer.fileName;
    state_->codeTables[name] = std::move(answer);
}

void FakeQuoteMarket::setHistory(int32_t codeIndex, int32_t kind, HistorySeries series) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->history[{codeIndex, kind}] = std::move(series);
    // A new series starts its count of answers again at 0, so a keeping rule treats it as not yet
    // asked for.
    state_->historyAnswers.erase({codeIndex, kind});
}

void FakeQuoteMarket::setHistoryFault(std::optional<HistoryFault> fault) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->historyFault = fault;
}

void FakeQuoteMarket::setHistoryCounting(HistoryCounting counting) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->historyCounting = counting;
}

void FakeQuoteMarket::setHistoryKeeping(std::optional<HistoryKeeping> keeping) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->historyKeeping = keeping;
    // Setting or removing the rule restarts the count for all the series, not just for one.
    state_->historyAnswers.clear();
}

void FakeQuoteMarket::setClock(double days) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // The value stands still until it is set again. The generator's pushes take their time from
    // the machine's clock instead.
    state_->clock = days;
}

void FakeQuoteMarket::setCheckUser(int32_t token, int32_t resCode) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->checkToken = token;
    state_->checkResCode = resCode;
}

void FakeQuoteMarket::setNews(std::vector<TServersideNews> news) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Replaces the earlier list. The whole list goes into each news answer, whatever kind or code
    // the request named.
    state_->news = std::move(news);
}

}  // namespace nuvela
