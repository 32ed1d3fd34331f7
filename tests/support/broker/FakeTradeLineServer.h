#pragma once
// A scripted broker gateway speaking the TCP line protocol on 127.0.0.1 at a
// kernel-chosen port: per connection it reads one line (GB 18030, up to LF, a CR before it
// dropped), descrambles it when set to (broker types "zss2", "zss3", "zss4"), records it,
// answers one line through the handler and closes. A statement answer carries its
// 4-byte little-endian length prefix before the text.
//
// Fault modes apply to every connection until cleared: raw bytes instead of the answer,
// a close without a byte, a stall (no answer until the client goes away or stop()).
//
//   FakeTradeLineServer server([](const BrokerExchange& e) { return BrokerAnswer{"成功"}; });
//   ASSERT_TRUE(server.start());
//   ... send a line to 127.0.0.1:server.port() ...
//   ASSERT_TRUE(server.waitForExchanges(1));
//   EXPECT_EQ(server.exchanges()[0].param, "0|2|8001|pw|");
#include "support/broker/BrokerExchange.h"
#include "support/broker/LoopbackAcceptor.h"
#include "platform/Timing.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace nuvela {

struct LineExchangeRecord {
    std::string lineBytes;             // as received, without the line end
    std::optional<std::string> param;  // UTF-8, descrambled when set to; none when undecodable
};

class FakeTradeLineServer {
public:
    explicit FakeTradeLineServer(BrokerHandler handler = {});
    ~FakeTradeLineServer();  // stop()
    FakeTradeLineServer(const FakeTradeLineServer&) = delete;
    FakeTradeLineServer& operator=(const FakeTradeLineServer&) = delete;

    bool start();
    void stop();  // shuts every connection down and joins every thread; idempotent
    int port() const { return acceptor_.port(); }

    void setHandler(BrokerHandler handler);
    // Whether exchanges are kept for exchanges() (on by default). A long-running simulator
    // turns it off: the records hold passwords and would grow without end.
    void setRecording(bool recording);
    void setScrambledLines(bool scrambled);

    // ---- faults (until clearFault) ---------------------------------------------------
    void answerRaw(std::string bytes);          // these bytes instead of the answer, then close
    void answerOversize(std::size_t length);    // a line of `length` bytes, then LF
    void closeWithoutByte();                    // read the line, close without answering
    void stall();                               // read the line, never answer
    void clearFault();

    // ---- what arrived ----------------------------------------------------------------
    std::vector<LineExchangeRecord> exchanges() const;
    bool waitForExchanges(std::size_t count, Millis timeout = Millis(5000)) const;
    int connectionCount() const;  // connections accepted so far

private:
    enum class Fault { None, Raw, CloseWithoutByte, Stall };

    void serve(TcpStream& stream);
    static std::optional<std::string> readLine(TcpStream& stream);
    LineExchangeRecord decode(std::string line) const;
    static std::string frame(const BrokerAnswer& answer);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    BrokerHandler handler_;
    bool scrambled_ = false;
    Fault fault_ = Fault::None;
    std::string rawAnswer_;
    bool recording_ = true;
    std::vector<LineExchangeRecord> exchanges_;
    int connections_ = 0;
    LoopbackAcceptor acceptor_;  // last: its threads use the members above
};

}  // namespace nuvela
