/*
 * Runs the trade-return subscription on a push thread that connects, reads records, delivers those
 * that pass acceptTradeReturn, then pauses and reconnects. Control rests on mGeneration: a thread
 * keeps the number it was started with and stops at its next check once the counter has moved on.
 * doWithContext and close both go through endSubscriptionLocked, which bumps the counter and shuts
 * the open connection down. mMutex guards the counter, connection, server setting and thread
 * handles, and it is released before a join because the ending thread needs it too.
 */
#include "trade/ImplTradeClientWithReturn.h"

#include "platform/Log.h"
#include "platform/TcpStream.h"
#include "platform/Timing.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "trade/TTradeReturn.h"
#include "trade/TradeData.h"
#include "trade/TradeEventDelivery.h"
#include "trade/TradeReturnStreamReader.h"

#include <algorithm>

namespace nuvela {

namespace {

constexpr std::size_t kMinimumFields = 5;
constexpr std::size_t kAccountField = 2;
constexpr const char* kStops = "|\r\n";

// Each byte of a record is one character whose code is the byte's value.
std::string latin1ToUtf8(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // Through a signed char, 0xE9 would be negative, pass the test below and be copied as
        // invalid UTF-8.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            // Two bytes carry the value: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

// A new context for each record, sharing the subscription's request, client and engine, so one
// record's fields do not overwrite those a listener still holds from another.
std::shared_ptr<Vesk3Context> recordContext(const Vesk3Context& subscription, std::vector<std::string> fields) {
    auto context = std::make_shared<Vesk3Context>();
    context->set_request(subscription.getRequest());
    context->set_client(subscription.getClient());
    context->set_engine(subscription.getEngine());
    context->setTradeState(subscription.tradeClientType(), subscription.tradeUser());
    context->setArray(std::move(fields));
    return context;
}

}  // namespace

ImplTradeClientWithReturn& ImplTradeClientWithReturn::newClient() {
    static auto* client = new ImplTradeClientWithReturn;  // its thread may run until exit
    return *client;
}

ImplTradeClientWithReturn::~ImplTradeClientWithReturn() {
    close();
    if (mRetired.joinable()) mRetired.join();
}

void ImplTradeClientWithReturn::setServer(std::optional<std::string> host, int32_t port) {
    std::lock_guard lock(mMutex);
    mHost = std::move(host);
    mPort = port;
}

bool ImplTradeClientWithReturn::acceptTradeReturn(const std::vector<std::string>& fields) {
    if (fields.size() < kMinimumFields) return false;
    const TradeData& trade = TradeData::getInstance();
    return trade.isLogin() && fields[kAccountField] == trade.tradeUser();
}

void ImplTradeClientWithReturn::doWithContext(std::shared_ptr<Vesk3Context> context) {
    if (!context) return;
    const auto client = context->getClient();
    const auto account = client ? client->getAccount() : nullptr;
    std::thread previous;
    {
        std::lock_guard lock(mMutex);
        // Must come before mThread is assigned below: it moves the old handle out, and assigning
        // to a joinable std::thread terminates the process.
        previous = endSubscriptionLocked();
        const std::string host = mHost.value_or(account ? account->getHost() : std::string());
        const int32_t named = account ? account->getReturnPort() : 0;
        // A port given to setServer counts only together with a host: setServer(nullopt, 3000)
        // with an account naming port 0 still gives 2002.
        const int32_t port = mHost ? mPort : (named > 0 ? named : kDefaultPort);
        // Copied after the bump and under the lock, so the new thread starts as the current one;
        // its first isCurrent waits until the lock is released.
        const uint64_t generation = mGeneration;
        mThread = std::thread([this, context, host, port, generation] { doConnection(context, host, port, generation); });
    }
    mWake.notify_all();
    if (previous.joinable()) previous.join();
}

void ImplTradeClientWithReturn::close() {
    std::thread previous;
    std::thread retired;
    {
        std::lock_guard lock(mMutex);
        previous = endSubscriptionLocked();
        // A thread cannot join itself, so a close() from the retired thread leaves it in mRetired
        // for a later caller.
        if (mRetired.joinable() && mRetired.get_id() != std::this_thread::get_id()) retired = std::move(mRetired);
    }
    mWake.notify_all();
    if (previous.joinable()) previous.join();
    if (retired.joinable()) retired.join();
}

std::thread ImplTradeClientWithReturn::endSubscriptionLocked() {
    ++mGeneration;
    if (mCon) mCon->shutdown();
    std::thread running = std::move(mThread);
    // A listener on the push thread ended its own subscription: the thread ends once the
    // listener returns, and a later close joins it.
    if (running.joinable() && running.get_id() == std::this_thread::get_id()) std::swap(mRetired, running);
    return running;
}

bool ImplTradeClientWithReturn::isCurrent(uint64_t generation) const {
    std::lock_guard lock(mMutex);
    return generation == mGeneration;
}

bool ImplTradeClientWithReturn::pause(std::chrono::milliseconds delay, uint64_t generation) {
    std::unique_lock lock(mMutex);
    // The predicate is tested before sleeping, so a bump made just before the wait is not missed,
    // and a spurious wakeup does not shorten the pause.
    return !mWake.wait_for(lock, delay, [&] { return generation != mGeneration; });
}

void ImplTradeClientWithReturn::doConnection(std::shared_ptr<Vesk3Context> context, std::string host, int32_t port,
                                             uint64_t generation) {
    const Timing timing = Timing::current();
    std::chrono::milliseconds backoff = timing.backoffInitial;
    while (isCurrent(generation)) {
        std::shared_ptr<TcpStream> stream = TcpStream::connect(host, port, timing.connectTimeout);
        bool delivered = false;
        if (stream) {
            {
                std::lock_guard lock(mMutex);
                // Testing and publishing mCon under one lock leaves no gap: an ending subscription
                // either bumped the counter already and is seen here, or comes later and finds
                // mCon to shut down.
                if (generation != mGeneration) return;  // closed while connecting
                mCon = stream;
            }
            delivered = readRecords(*stream, context, generation);
            std::lock_guard lock(mMutex);
            // A newer subscription may have stored its own connection here, which must stay.
            // Closing under the same lock means endSubscriptionLocked cannot reach this stream
            // once it is closed.
            if (mCon == stream) mCon.reset();
            stream->close();
        }
        if (delivered) backoff = timing.backoffInitial;
        if (!pause(backoff, generation)) return;
        // With a first step of 1 s and a ceiling of 5 s, failed rounds pause 1, 2, 4, 5, 5 s.
        backoff = std::min(backoff * 2, timing.backoffMax);
    }
}

ImplTradeClientWithReturn::RecordRead ImplTradeClientWithReturn::readRecord(TradeReturnStreamReader& reader,
                                                                          std::size_t cap,
                                                                          std::vector<std::string>& fields) {
    std::size_t recordBytes = 0;
    while (!reader.isEOF()) {
        bool overLimit = false;
        // Separators count too: with a cap of 10, "abc|" uses 4 and leaves 6. A field that fills
        // the room exactly puts recordBytes one past the cap, where a plain subtraction would wrap
        // around.
        const std::size_t room = recordBytes < cap ? cap - recordBytes : 0;
        const std::string field = reader.readStringUntil(kStops, room, overLimit);
        if (overLimit) return RecordRead::OverCap;
        if (reader.isEOF()) return RecordRead::End;  // a record cut by the end of the stream is dropped
        const int stop = reader.readChar() & 0xFF;
        recordBytes += field.size() + 1;
        fields.push_back(latin1ToUtf8(field));
        // After a CR LF pair the LF is read as a further record with one empty field, which
        // acceptTradeReturn drops for having fewer than five.
        if (stop == '\r' || stop == '\n') return RecordRead::Record;
    }
    return RecordRead::End;
}

bool ImplTradeClientWithReturn::readRecords(TcpStream& stream, const std::shared_ptr<Vesk3Context>& context,
                                            uint64_t generation) {
    const std::size_t cap = Timing::current().caps.tradeReturnRecord;
    TradeReturnStreamReader reader(stream);
    bool delivered = false;
    while (isCurrent(generation)) {
        std::vector<std::string> fields;
        const RecordRead read = readRecord(reader, cap, fields);
        if (read == RecordRead::OverCap) {
            nlog("trade return: record over %zu bytes, connection ended", cap);
            return delivered;
        }
        // The read may have blocked for long, so the generation is tested again to keep a record
        // from reaching a subscription that ended meanwhile.
        if (read == RecordRead::End || !isCurrent(generation)) break;
        if (acceptTradeReturn(fields)) {
            deliverRecord(context, std::move(fields));
            // Set for accepted records only, so a server sending nothing but other users' records
            // does not reset the backoff.
            delivered = true;
        }
    }
    return delivered;
}

void ImplTradeClientWithReturn::deliverRecord(const std::shared_ptr<Vesk3Context>& context,
                                              std::vector<std::string> fields) {
    // Copies the fields, so it has to precede the move into the request. The request takes the
    // record before dispatch, so listeners find it already updated.
    const auto record = recordContext(*context, fields);
    if (const auto request = std::dynamic_pointer_cast<TTradeReturn>(context->getRequest()))
        request->receiveRecord(std::move(fields));
    TradeEventDelivery::dispatch(record);
}

}  // namespace nuvela
