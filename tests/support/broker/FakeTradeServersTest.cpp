// The scripted broker fakes against plain clients (libcurl, raw sockets): what they record,
// how they frame answers and how each fault mode looks from the client's side.
#include "support/broker/FakeTradeHttpServer.h"
#include "support/broker/FakeTradeLineServer.h"
#include "support/broker/FakeTradeReturnServer.h"
#include "support/broker/ZssLineDescrambler.h"

#include "platform/Gb18030.h"
#include "platform/Http.h"
#include "platform/TcpStream.h"

#include <gtest/gtest.h>

#include <chrono>

namespace nuvela {
namespace {

using namespace std::chrono_literals;

// Nothing is escaped here: the caller passes a path and query ready for the wire.
std::string url(const FakeTradeHttpServer& server, const std::string& pathAndQuery) {
    return "http://127.0.0.1:" + std::to_string(server.port()) + pathAndQuery;
}

// Redirects stay off so that a test sees the 302 itself; following it would lead back to "/Go" and
// add exchanges to the count. The timeouts keep a silent server from hanging the test.
HttpOptions quickOptions() {
    HttpOptions options;
    options.connectTimeout = 2000ms;
    options.totalTimeout = 3000ms;
    options.followRedirects = false;
    return options;
}

// Sends one line and reads the whole answer until the server closes.
std::string lineExchange(int port, const std::string& lineBytes, Millis deadline = 3000ms) {
    auto stream = TcpStream::connect("127.0.0.1", port, 2000ms);
    if (!stream) return "<no connection>";
    // One deadline covers the whole exchange, so a stalled server gives an empty answer instead of
    // a hang.
    stream->setDeadline(TcpStream::Clock::now() + deadline);
    stream->writeAll(lineBytes.data(), lineBytes.size());
    std::string answer;
    char buffer[4096];
    // Ends on 0 (the server closed) and on a negative result (failure or deadline) alike; the
    // bytes read until then are returned.
    for (ssize_t n; (n = stream->readSome(buffer, sizeof buffer)) > 0;) answer.append(buffer, std::size_t(n));
    return answer;
}

std::string echoParam(const BrokerExchange& exchange) { return exchange.path + " " + exchange.param; }

// The handler echoes path and Param, so the response body shows what the handler was given, and
// the records show what was kept.
TEST(FakeTradeHttpServer, RecordsPathRawQueryAndDecodedParamAndAnswersThroughTheHandler) {
    FakeTradeHttpServer server([](const BrokerExchange& e) { return BrokerAnswer{"回:" + echoParam(e)}; });
    ASSERT_TRUE(server.start());
    // "0|2|用户|a+b" with every byte but the unreserved ones escaped.
    const std::string query = "Param=" + percentEncode("0|2|用户|a+b");
    const HttpResponse go = httpGet(url(server, "/Go?" + query), quickOptions());
    // %7C is '|' and %20 a blank, so the handler gets "7| x".
    const HttpResponse servlet = httpGet(url(server, "/mey/GoServlet?Param=7%7C%20x"), quickOptions());
    ASSERT_TRUE(go.ok());
    ASSERT_TRUE(servlet.ok());
    EXPECT_EQ(go.body, "回:/Go 0|2|用户|a+b");
    EXPECT_EQ(servlet.body, "回:/mey/GoServlet 7| x");
    const auto records = server.exchanges();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].path, "/Go");
    // The raw query is compared in its escaped form; only param is decoded.
    EXPECT_EQ(records[0].rawQuery, query);
    EXPECT_EQ(records[0].param, "0|2|用户|a+b");
    EXPECT_EQ(records[1].param, "7| x");
}

// Covers the decoder alone, without a server. "%41%7c" gives "A|", so lower-case hex digits count;
// "%4" is cut short, "%zz" is not hex, and the name "param" does not match "Param".
TEST(FakeTradeHttpServer, PlusIsNotABlankAndBadEscapesAreNoParam) {
    EXPECT_EQ(FakeTradeHttpServer::paramOfQuery("Param=a+b"), "a+b");
    EXPECT_EQ(FakeTradeHttpServer::paramOfQuery("x=1&Param=%41%7c"), "A|");
    EXPECT_FALSE(FakeTradeHttpServer::paramOfQuery("Param=%4"));
    EXPECT_FALSE(FakeTradeHttpServer::paramOfQuery("Param=%zz"));
    EXPECT_FALSE(FakeTradeHttpServer::paramOfQuery("param=1"));
}

TEST(FakeTradeHttpServer, StatementsAreFramedByThreeLeadingBytesAndOneTrailingByte) {
    FakeTradeHttpServer server([](const BrokerExchange&) { return BrokerAnswer{"结算单", true}; });
    ASSERT_TRUE(server.start());
    const HttpResponse response = httpGet(url(server, "/Go?Param=9"), quickOptions());
    ASSERT_TRUE(response.ok());
    // The three characters take 9 UTF-8 bytes, so the body has 3 + 9 + 1 = 13, and the text below
    // is the 9 bytes from offset 3.
    ASSERT_EQ(response.body.size(), 3 + std::string("结算单").size() + 1);
    EXPECT_EQ(response.body.substr(3, response.body.size() - 4), "结算单");
}

TEST(FakeTradeHttpServer, FaultModesAsTheClientSeesThem) {
    FakeTradeHttpServer server([](const BrokerExchange&) { return BrokerAnswer{"成功"}; });
    ASSERT_TRUE(server.start());
    for (const int status : {404, 500, 302}) {
        server.answerStatus(status);
        const HttpResponse response = httpGet(url(server, "/Go?Param=1"), quickOptions());
        EXPECT_EQ(response.status, status);
        // A status fault must replace the handler's answer, not just its status code.
        EXPECT_NE(response.body, "成功");
    }
    // These two bytes are not valid UTF-8, so an equal body shows that nothing re-encoded them.
    server.answerRawBody(std::string("\xFF\xFE", 2));
    EXPECT_EQ(httpGet(url(server, "/Go?Param=1"), quickOptions()).body, std::string("\xFF\xFE", 2));
    server.answerOversize(10000);
    EXPECT_EQ(httpGet(url(server, "/Go?Param=1"), quickOptions()).body.size(), 10000u);

    server.closeWithoutByte();
    const HttpResponse closed = httpGet(url(server, "/Go?Param=1"), quickOptions());
    // A close before any response byte must show as a transport failure, not as an empty success.
    EXPECT_EQ(closed.outcome, HttpResponse::Outcome::TransportFailure);

    server.stall();
    HttpOptions impatient = quickOptions();
    impatient.totalTimeout = 300ms;
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(httpGet(url(server, "/Go?Param=1"), impatient).outcome, HttpResponse::Outcome::TransportFailure);
    // The client should give up after its own 300 ms; the bound leaves room for a slow machine but
    // stays below the usual 3 s.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);

    server.clearFault();
    EXPECT_EQ(httpGet(url(server, "/Go?Param=1"), quickOptions()).body, "成功");
    // Three statuses, raw, oversize, close, stall and the final answer make 8; a client that
    // repeated a failed request would raise the count.
    EXPECT_EQ(server.exchanges().size(), 8u);  // every exchange is recorded, faulty or not
}

TEST(FakeTradeHttpServer, StopReleasesAStalledExchange) {
    FakeTradeHttpServer server;
    ASSERT_TRUE(server.start());
    server.stall();
    // httpGet() blocks while the server stalls, so it needs its own thread.
    std::thread client([&] { httpGet(url(server, "/Go?Param=1"), quickOptions()); });
    // Without this wait stop() could run before the request arrived, and no stalled exchange would
    // be tested.
    ASSERT_TRUE(server.waitForExchanges(1));
    const auto before = std::chrono::steady_clock::now();
    server.stop();
    // Below the client's 3 s timeout, so the release came from stop() and not from the client
    // giving up.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
    client.join();
}

TEST(ZssLineDescrambler, ReadsBackAKnownLineAndRefusesMalformedOnes) {
    // Key 123456, the text "0|": b0 = '0' ^ (123456 >> 8) & 0xFF = 0x30 ^ 0xE2 = 210;
    // k = (210 + 123456) * 456789 + 31877 mod 2^32; b1 = '|' ^ (k >> 8) & 0xFF.
    const uint32_t k1 = (210u + 123456u) * 456789u + 31877u;
    // k1 wraps to 654725503; its second lowest byte is 81, and 124 ^ 81 = 45.
    const uint32_t b1 = ('|' ^ (k1 >> 8)) & 0xFFu;
    char digits[4];
    // Each byte takes exactly three digits, so 45 must be written "045", which makes the line
    // "123456210045". A byte is at most 255, so digits holds it and the terminator.
    std::snprintf(digits, sizeof digits, "%03u", b1);
    EXPECT_EQ(descrambleZssLine(std::string("123456210") + digits), "0|");
    // Six key digits alone are a valid line with empty text. The refused ones have a key too
    // short, a lone digit after the first triplet, and a letter inside a triplet.
    EXPECT_EQ(descrambleZssLine("123456"), "");
    EXPECT_FALSE(descrambleZssLine("12345"));
    EXPECT_FALSE(descrambleZssLine("1234562101"));
    EXPECT_FALSE(descrambleZssLine("123456a10"));
}

TEST(FakeTradeLineServer, ReadsOneGbLineRecordsItAndAnswersOneGbLine) {
    FakeTradeLineServer server([](const BrokerExchange& e) {
        EXPECT_EQ(e.transport, BrokerTransport::Tcp);
        EXPECT_TRUE(e.path.empty());
        return BrokerAnswer{"成功|" + e.param};
    });
    ASSERT_TRUE(server.start());
    const std::string line = *utf8ToGb18030("0|2|用户|");
    // The line is sent with CR LF, and the record must hold neither; the answer ends with LF
    // alone.
    EXPECT_EQ(lineExchange(server.port(), line + "\r\n"), *utf8ToGb18030("成功|0|2|用户|") + "\n");
    const auto records = server.exchanges();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].lineBytes, line);
    EXPECT_EQ(records[0].param, "0|2|用户|");
}

// The simulator runs its gateways for days: with recording off they still answer, but keep
// nothing (the records would hold every password and grow without end).
TEST(FakeTradeServers, WithRecordingOffAnswerButKeepNothing) {
    const BrokerHandler handler = [](const BrokerExchange& e) { return BrokerAnswer{"成功|" + e.param}; };
    FakeTradeHttpServer http(handler);
    FakeTradeLineServer line(handler);
    ASSERT_TRUE(http.start());
    ASSERT_TRUE(line.start());
    http.setRecording(false);
    line.setRecording(false);
    const HttpResponse answer = httpGet(url(http, "/Go?Param=0%7Cpw%7C"), quickOptions());
    ASSERT_TRUE(answer.ok());
    EXPECT_EQ(answer.body, "成功|0|pw|");
    // The escapes are the GB 18030 bytes of the same two characters that the HTTP answer carries
    // in UTF-8.
    EXPECT_EQ(lineExchange(line.port(), "0|pw|\n"), "\xB3\xC9\xB9\xA6|0|pw|\n");
    // No wait is needed: both clients already have their answers, and the line server records
    // before it answers.
    EXPECT_TRUE(http.exchanges().empty());
    EXPECT_TRUE(line.exchanges().empty());
}

TEST(FakeTradeLineServer, StatementAnswersCarryALittleEndianLengthPrefix) {
    // Ten GB 18030 bytes: the prefix's first byte is a line feed.
    FakeTradeLineServer server([](const BrokerExchange&) { return BrokerAnswer{"结算单abcd", true}; });
    ASSERT_TRUE(server.start());
    const std::string answer = lineExchange(server.port(), "9|\n");
    const std::string text = *utf8ToGb18030("结算单abcd");
    // Three characters of two bytes each and four ASCII letters. A client that looked for the
    // first LF would stop inside the prefix.
    ASSERT_EQ(text.size(), 10u);
    // The explicit length 4 keeps the zero bytes, which would otherwise end the string after the
    // first one.
    EXPECT_EQ(answer, std::string("\x0A\x00\x00\x00", 4) + text + "\n");
}

TEST(FakeTradeLineServer, ScrambledLinesAreRecordedDescrambled) {
    FakeTradeLineServer server([](const BrokerExchange& e) { return BrokerAnswer{e.param}; });
    server.setScrambledLines(true);
    ASSERT_TRUE(server.start());
    const uint32_t k1 = (210u + 123456u) * 456789u + 31877u;
    char digits[4];
    std::snprintf(digits, sizeof digits, "%03u", ('|' ^ (k1 >> 8)) & 0xFFu);
    const std::string line = std::string("123456210") + digits;
    EXPECT_EQ(lineExchange(server.port(), line + "\n"), "0|\n");
    // lineBytes stays scrambled; the echoed answer above shows that the handler got the
    // descrambled text.
    EXPECT_EQ(server.exchanges().at(0).lineBytes, line);
    // A line that is not a scrambled one is recorded without a Param and not answered.
    EXPECT_EQ(lineExchange(server.port(), "0|2|\n"), "");
    EXPECT_FALSE(server.exchanges().at(1).param);
}

TEST(FakeTradeLineServer, FaultModesAsTheClientSeesThem) {
    FakeTradeLineServer server([](const BrokerExchange&) { return BrokerAnswer{"成功"}; });
    ASSERT_TRUE(server.start());
    // 0x81 0x30 begins a four-byte GB 18030 sequence that '|' breaks off, so the client gets a
    // line it cannot decode.
    server.answerRaw("\x81\x30|x\n");
    EXPECT_EQ(lineExchange(server.port(), "1|\n"), "\x81\x30|x\n");
    server.answerOversize(5000);
    // 5000 digits and the LF.
    EXPECT_EQ(lineExchange(server.port(), "1|\n").size(), 5001u);
    server.closeWithoutByte();
    EXPECT_EQ(lineExchange(server.port(), "1|\n"), "");
    server.stall();
    const auto before = std::chrono::steady_clock::now();
    // The 200 ms deadline ends the read on the client's side; the server sends nothing.
    EXPECT_EQ(lineExchange(server.port(), "1|\n", 200ms), "");
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);
    server.clearFault();
    EXPECT_EQ(lineExchange(server.port(), "1|\n"), *utf8ToGb18030("成功") + "\n");
    // Raw, oversize, close, stall and the plain answer: five exchanges, each on a connection of
    // its own.
    EXPECT_EQ(server.exchanges().size(), 5u);
    EXPECT_EQ(server.connectionCount(), 5);
}

// Covers both places where a connection thread can block: after its line, in the stall, and before
// it, in the read for a line.
TEST(FakeTradeLineServer, StopEndsStalledAndSilentConnections) {
    FakeTradeLineServer server;
    ASSERT_TRUE(server.start());
    server.stall();
    auto stalled = TcpStream::connect("127.0.0.1", server.port(), 2000ms);
    auto silent = TcpStream::connect("127.0.0.1", server.port(), 2000ms);
    ASSERT_TRUE(stalled && silent);
    stalled->writeAll("1|\n", 3);
    ASSERT_TRUE(server.waitForExchanges(1));
    const auto before = std::chrono::steady_clock::now();
    server.stop();
    // Far below the acceptor's 60 s connection lifetime, so stop() ended the reads and not the
    // deadline.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
}

TEST(FakeTradeReturnServer, PushesToEveryOpenConnectionAndCanCloseOnAccept) {
    FakeTradeReturnServer server;
    ASSERT_TRUE(server.start());
    auto first = TcpStream::connect("127.0.0.1", server.port(), 2000ms);
    auto second = TcpStream::connect("127.0.0.1", server.port(), 2000ms);
    ASSERT_TRUE(first && second);
    // connect() can succeed before the server has accepted, so a push without this wait might
    // reach fewer than two.
    ASSERT_TRUE(server.waitForOpenConnections(2));
    EXPECT_EQ(server.pushRecord("c|1|U1|2|1\r\n"), 2);
    for (TcpStream* stream : {first.get(), second.get()}) {
        stream->setDeadline(TcpStream::Clock::now() + 2s);
        std::string got(12, '\0');
        std::size_t at = 0;
        // TCP may deliver the record in pieces, so this reads on until all 12 bytes are there, or
        // a close or the deadline ends it.
        for (ssize_t n; at < got.size() && (n = stream->readSome(&got[at], got.size() - at)) > 0;) at += std::size_t(n);
        EXPECT_EQ(got, "c|1|U1|2|1\r\n");
    }

    server.closeOnAccept(true);
    auto refused = TcpStream::connect("127.0.0.1", server.port(), 2000ms);
    // The connect itself succeeds, since the server closes only after accepting; the close shows
    // in the read below.
    ASSERT_TRUE(refused);
    ASSERT_TRUE(server.waitForConnections(3));
    refused->setDeadline(TcpStream::Clock::now() + 2s);
    char byte;
    EXPECT_EQ(refused->readSome(&byte, 1), 0);  // closed by the server, nothing sent
    // The connection closed on accept counts along with the two open ones.
    EXPECT_EQ(server.connectionCount(), 3);

    server.closeAll();
    EXPECT_TRUE(server.waitForOpenConnections(0));
    EXPECT_EQ(server.pushRecord("x\n"), 0);
}

}  // namespace
}  // namespace nuvela
