#pragma once
// The trade-return push client (one for the process): a TTradeReturn sent through a
// client starts it. One push thread keeps a connection to the trade-return server and
// reads records ("|"-separated fields, a NUL also separating, ended by CR or LF); a
// complete record of at least five fields whose third field is the logged-in trade user
// is worded by the request and delivered as one event, on the push thread. Records for
// others, records cut by the end of the stream, and everything while no trade login is
// in force are dropped. A record over the trade-return cap ends the connection.
//
// A connection that ends is opened again after a pause that starts at the backoff's
// first step and doubles up to its ceiling; a connection that delivered a record starts
// the pause over. A new TTradeReturn replaces the running subscription: one connection at
// a time. close() ends the connection and joins the thread.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace nuvela {

class TradeReturnStreamReader;

class TcpStream;
class Vesk3Context;

class ImplTradeClientWithReturn {
public:
    static constexpr int32_t kDefaultPort = 2002;

    static ImplTradeClientWithReturn& newClient();  // made on first use, never destroyed

    ImplTradeClientWithReturn() = default;
    ~ImplTradeClientWithReturn();  // close()
    ImplTradeClientWithReturn(const ImplTradeClientWithReturn&) = delete;
    ImplTradeClientWithReturn& operator=(const ImplTradeClientWithReturn&) = delete;

    // The push server. Without a host: the host of the sending client's account (the
    // trade site) at the account's trade-return port, 2002 when it names none.
    void setServer(std::optional<std::string> host, int32_t port = kDefaultPort);

    // Ends the running subscription, then starts the context's on a new push thread.
    void doWithContext(std::shared_ptr<Vesk3Context> context);
    // Ends the connection and joins the push thread. From the push thread itself (a
    // listener) the thread ends once its listener returns, and is joined later.
    void close();

    // Whether a record's fields may be delivered now.
    static bool acceptTradeReturn(const std::vector<std::string>& fields);

    enum class RecordRead { Record, End, OverCap };
    // One record's fields ("|"- or NUL-separated, ended by CR or LF) off the stream:
    // Record when one ended, End when the stream ended (a record cut short is dropped),
    // OverCap when the record grew past `cap` bytes.
    static RecordRead readRecord(TradeReturnStreamReader& reader, std::size_t cap, std::vector<std::string>& fields);

private:
    // Ends the running push thread's subscription (under the lock) and hands out the thread
    // the caller is to join. A push thread that ends its own subscription from a listener
    // cannot join itself: it is retired in the same step, so that a close() coming after
    // always finds it, and the thread retired before it is handed out instead.
    std::thread endSubscriptionLocked();
    void doConnection(std::shared_ptr<Vesk3Context> context, std::string host, int32_t port, uint64_t generation);
    // Reads records until the stream ends; true when at least one was complete.
    bool readRecords(TcpStream& stream, const std::shared_ptr<Vesk3Context>& context, uint64_t generation);
    void deliverRecord(const std::shared_ptr<Vesk3Context>& context, std::vector<std::string> fields);
    bool isCurrent(uint64_t generation) const;
    // Waits the pause; false when the subscription ended meanwhile.
    bool pause(std::chrono::milliseconds delay, uint64_t generation);

    mutable std::mutex mMutex;
    std::condition_variable mWake;
    uint64_t mGeneration = 0;             // bumped by close(): older push threads stop
    std::shared_ptr<TcpStream> mCon;      // the open push connection
    std::optional<std::string> mHost;
    int32_t mPort = kDefaultPort;
    std::thread mThread;
    std::thread mRetired;  // a push thread that closed itself from a listener
};

}  // namespace nuvela
