#pragma once
// A scripted broker gateway over HTTP (cpp-httplib) on 127.0.0.1 at a kernel-chosen port.
// It serves GET "/Go" and "/mey/GoServlet", records every exchange (path, raw query and the
// percent-decoded Param) and answers through the handler: the text as a UTF-8 body, a
// statement with 3 leading bytes and 1 trailing byte around it, as the gateway frames one.
//
// Fault modes apply to every exchange until cleared: an HTTP status (404, 500, a 302 that
// points back at "/Go"), a close without a byte, a stall (no answer until the client goes
// away or stop()), a raw body (bytes as they are, e.g. invalid UTF-8 or oversize).
//
//   FakeTradeHttpServer server([](const BrokerExchange& e) { return BrokerAnswer{"成功"}; });
//   ASSERT_TRUE(server.start());
//   ... GET http://127.0.0.1:<server.port()>/Go?Param=... ...
//   ASSERT_TRUE(server.waitForExchanges(1));
#include "support/broker/BrokerExchange.h"
#include "platform/Timing.h"

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace nuvela {

struct HttpExchangeRecord {
    std::string path;      // "/Go" or "/mey/GoServlet"
    std::string rawQuery;  // the query as it came over the wire
    std::string param;     // the Param value, percent-decoded (no '+' to blank)
};

class FakeTradeHttpServer {
public:
    // Statement framing: these bytes go before and after the statement text.
    static constexpr const char* kStatementLead = "\xEF\xBB\xBF";
    static constexpr const char* kStatementTail = "\n";

    explicit FakeTradeHttpServer(BrokerHandler handler = {});
    ~FakeTradeHttpServer();  // stop()
    FakeTradeHttpServer(const FakeTradeHttpServer&) = delete;
    FakeTradeHttpServer& operator=(const FakeTradeHttpServer&) = delete;

    bool start();
    void stop();  // releases stalled exchanges and joins the server's threads; idempotent
    int port() const { return port_; }

    void setHandler(BrokerHandler handler);
    // Whether exchanges are kept for exchanges() (on by default). A long-running simulator
    // turns it off: the records hold passwords and would grow without end.
    void setRecording(bool recording);

    // ---- faults (until clearFault) ---------------------------------------------------
    void answerStatus(int status);       // 404, 500 ...; 302 and 301 carry a Location
    void answerRawBody(std::string bytes);
    void answerOversize(std::size_t length);
    void closeWithoutByte();
    void stall();
    void clearFault();

    // ---- what arrived ----------------------------------------------------------------
    std::vector<HttpExchangeRecord> exchanges() const;
    bool waitForExchanges(std::size_t count, Millis timeout = Millis(5000)) const;

    // The Param value of a raw query ("Param=..." among '&'-separated pairs), decoded.
    static std::optional<std::string> paramOfQuery(const std::string& rawQuery);
    static std::optional<std::string> percentDecode(const std::string& text);

private:
    enum class Fault { None, Status, RawBody, CloseWithoutByte, Stall };

    bool answersAProbe() const;
    void serve(const httplib::Request& request, httplib::Response& response);
    void waitWhileStalled(const httplib::Request& request);
    static void closeConnectionOf(const httplib::Request& request);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    BrokerHandler handler_;
    Fault fault_ = Fault::None;
    int status_ = 200;
    std::string rawBody_;
    bool stopping_ = false;
    bool recording_ = true;
    std::vector<HttpExchangeRecord> exchanges_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace nuvela
