// Trade requests sent through Vesk3Client::sendRequest over real loopback sockets to the
// scripted broker fakes: byte-exact request texts on every back end and both transports,
// one event per request on a worker thread and one after the GUI hand-off, and the
// failures of the transports, the back ends and the fields.
#include "BrokerGoldenTexts.h"
#include "TradeExchangeHarness.h"
#include "TradeTestRequests.h"

#include "platform/Gb18030.h"
#include "platform/Log.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Request.h"
#include "support/FakeQuoteServer.h"
#include "support/ThreadCounter.h"
#include "support/broker/FakeTradeHttpServer.h"
#include "support/broker/FakeTradeLineServer.h"
#include "trade/ImplTradeClientForZssCodec.h"
#include "trade/TFindBill.h"
#include "trade/TFindCode.h"
#include "trade/TFindMaxConsign.h"
#include "trade/TUserOrder.h"
#include "trade/TUserTradeLogin.h"
#include "trade/TradeBrokerType.h"
#include "trade/TradeExchangeWorkers.h"
#include "trade/TradeGuiListenerAdapter.h"

#include "quote/Vesk3Event.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <functional>

namespace nuvela {
namespace {

using namespace std::chrono_literals;
using test::TradeExchangeHarness;
using test::TradeSendResult;

constexpr const char* kTableReply = "成功|列一;列二;|甲;乙;|";
constexpr const char* kStatement = "结算单 2012";

// Every broker answers like this: a statement for operation 20, a table otherwise (it
// holds "成功", so the text-judged requests succeed too).
BrokerAnswer brokerAnswer(const BrokerExchange& exchange) {
    // Matching at position 0 with the bar included keeps "120|" and "200|" from counting as
    // operation 20. The second member marks the text as a statement, which over TCP goes out
    // behind a length prefix instead of ending at a line feed.
    if (exchange.param.rfind("20|", 0) == 0) return {kStatement, true};
    return {kTableReply, false};
}

// The empty check is needed because all_of holds for an empty range, so a line with no bytes would
// pass as scrambled. The characters are taken as unsigned char since isdigit is undefined for the
// negative values that bytes above 0x7F can have.
bool allDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

struct Route {
    std::string type;
    std::string protocol;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Route;
// without it a failing parameter is printed as raw bytes.
void PrintTo(const Route& route, std::ostream* os) { *os << route.type << " over " << route.protocol; }

// Pairs each back end name with both transports, so a type added to TradeBrokerType::names() is
// tested over HTTP and TCP without a change here. It then needs a golden table as well.
std::vector<Route> everyRoute() {
    std::vector<Route> routes;
    for (const std::string& type : TradeBrokerType::names())
        for (const char* protocol : {"http", "tcp"}) routes.push_back({type, protocol});
    return routes;
}

// googletest builds a new fixture for each route, so both fakes start with no recorded exchanges.
// The running count in the test depends on that.
class EveryBackEnd : public ::testing::TestWithParam<Route> {
protected:
    TradeExchangeHarness harness;
    FakeTradeHttpServer http{brokerAnswer};
    FakeTradeLineServer line{brokerAnswer};
};

// Sends the operations of the back end's golden table one after another through one client and
// compares what the fake recorded with the table. An operation that is not in the table is not
// sent here; NothingSent covers two that have no layout.
TEST_P(EveryBackEnd, RequestsReachTheGatewayByteExactAndAnswerWithOneEvent) {
    const Route& route = GetParam();
    const bool tcp = route.protocol == "tcp";
    const bool scrambled = tcp && ImplTradeClientForZssCodec::scramblesLines(route.type);
    // The fake has to know before the first line arrives, because it records both the raw digits
    // and the readable text they stand for.
    line.setScrambledLines(scrambled);
    // Both fakes run although the route uses one of them: the other must be reachable for its zero
    // count at the end to mean anything.
    ASSERT_TRUE(http.start());
    ASSERT_TRUE(line.start());
    const auto client = harness.makeClient(route.type, route.protocol, tcp ? line.port() : http.port());
    const test::GoldenTable& golden = test::goldenFor(route.type);

    std::size_t sent = 0;
    for (const auto& [operation, expected] : golden) {
        SCOPED_TRACE(operation);
        const auto request = test::makeOperation(operation);
        const TradeSendResult result = harness.send(client, request);
        // This has to be an ASSERT, as the context is dereferenced below.
        ASSERT_TRUE(result.context) << "no event";
        EXPECT_EQ(result.workerEvents, 1u);
        EXPECT_EQ(result.guiEvents, 1u);
        EXPECT_TRUE(result.workerEventOffTestThread);
        EXPECT_TRUE(result.guiEventOnTestThread);
        ++sent;

        if (tcp) {
            const auto records = line.exchanges();
            // Equality with the running count shows that each request went out once, with no
            // repeat, and that back() is the record of this request. As an ASSERT it also keeps
            // back() off an empty list.
            ASSERT_EQ(records.size(), sent);
            EXPECT_EQ(records.back().param, expected.param);
            // Scrambled bytes are checked for their form alone, their meaning being covered by
            // param. On a plain line the raw bytes are GB 18030 while the golden text is UTF-8, so
            // comparing them directly works as long as the golden texts are ASCII; text beyond
            // that needs utf8ToGb18030 first.
            if (scrambled)
                EXPECT_TRUE(allDigits(records.back().lineBytes)) << records.back().lineBytes;
            else
                EXPECT_EQ(records.back().lineBytes, expected.param);
        } else {
            const auto records = http.exchanges();
            ASSERT_EQ(records.size(), sent);
            EXPECT_EQ(records.back().path, expected.path);
            EXPECT_EQ(records.back().param, expected.param);
        }

        // "bill" is the operation whose text begins with "20|", so it is the one brokerAnswer
        // gives the statement.
        const bool statement = operation == "bill";
        EXPECT_EQ(result.context->context(), statement ? kStatement : kTableReply);
        EXPECT_FALSE(result.context->isTransportFailed());
        EXPECT_EQ(request->getErrorCode(), Vesk3Request::kSuccess);
        if (const auto* login = dynamic_cast<const TUserTradeLogin*>(request.get())) {
            EXPECT_TRUE(login->respIsSuccess());
        }
        if (const auto* bill = dynamic_cast<const TFindBill*>(request.get())) {
            EXPECT_TRUE(bill->respIsSuccess());
        }
        // Success and the table are separate results: the text says the query succeeded, while the
        // table appears when the rows have been grouped, which happens during the GUI hand-off
        // inside send.
        if (const auto* code = dynamic_cast<const TFindCode*>(request.get())) {
            EXPECT_TRUE(code->respIsSucess());
            EXPECT_TRUE(code->respTable()) << "grouped on the GUI thread before the window sees it";
        }
    }
    EXPECT_EQ(tcp ? http.exchanges().size() : line.exchanges().size(), 0u) << "the other transport stays unused";
}

// googletest accepts only letters, digits and underscores in these names and wants them unique,
// hence the underscore between type and protocol, as in "hs_tcp".
INSTANTIATE_TEST_SUITE_P(AllTypesBothTransports, EveryBackEnd, ::testing::ValuesIn(everyRoute()),
                         [](const auto& info) { return info.param.type + "_" + info.param.protocol; });

// ---- transport failures ----------------------------------------------------------------

// Requests whose success must never stand on a failed exchange, and the login.
std::vector<std::shared_ptr<RequestTrade>> judgedRequests() {
    // The requests are built anew on each call, so a result left by an earlier fault case cannot
    // leak into the next.
    return {test::makeOperation("max"), test::makeOperation("code"), test::makeOperation("bill"),
            test::makeOperation("login")};
}

// Asks each class by its own success method. A code query also counts as succeeded when it merely
// holds a table, so a table left behind by a failed exchange is caught. A class without a branch
// falls through to true and would fail the fault tests, so anything added to judgedRequests needs
// a branch here.
bool succeeded(const RequestTrade& request) {
    if (const auto* r = dynamic_cast<const TFindMaxConsign*>(&request)) return r->respIsSucess();
    if (const auto* r = dynamic_cast<const TFindCode*>(&request)) return r->respIsSucess() || r->respTable();
    if (const auto* r = dynamic_cast<const TFindBill*>(&request)) return r->respIsSuccess();
    if (const auto* r = dynamic_cast<const TUserTradeLogin*>(&request)) return r->respIsSuccess();
    return true;
}

// TransportFailure means the exchange itself broke and the context carries the network error text.
// NoText means bytes arrived but could not be decoded, so the context is empty without being a
// transport failure. FailedReply means readable text arrived that is not a success.
enum class Expect { TransportFailure, NoText, FailedReply };

struct FaultCase {
    const char* what;
    const char* protocol;
    // Runs before the fakes start and before the timing is put in force, so a case can change the
    // answers, the deadline and the caps together.
    std::function<void(FakeTradeHttpServer&, FakeTradeLineServer&, Timing&)> arrange;
    Expect expect;
    // Why no reply came: whether the request may have reached the broker hangs on it.
    TradeTransportFailure why = TradeTransportFailure::None;
    // Sends the client to a port nobody listens on instead of a fake. It follows the failure
    // reason in the aggregate, so a case that sets it must spell the reason out too.
    bool refusedPort = false;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }

class TransportFaults : public ::testing::TestWithParam<FaultCase> {
protected:
    TradeExchangeHarness harness;
    FakeTradeHttpServer http{brokerAnswer};
    FakeTradeLineServer line{brokerAnswer};
};

TEST_P(TransportFaults, GiveOneEventAndNeverASuccess) {
    const FaultCase& c = GetParam();
    // The case alters a copy of the common test timing, and the copy is set before a client
    // exists, so each exchange of the test runs under the altered limits.
    Timing timing = test::transportTiming();
    c.arrange(http, line, timing);
    Timing::set(timing);
    ASSERT_TRUE(http.start());
    ASSERT_TRUE(line.start());
    const bool tcp = std::string(c.protocol) == "tcp";
    // The refused port takes precedence over the protocol's own fake; both fakes are running by
    // now, so their ports can be read.
    const int port = c.refusedPort ? FakeQuoteServer::unusedPort() : tcp ? line.port() : http.port();
    const auto client = harness.makeClient("hs", c.protocol, port);
    for (const auto& request : judgedRequests()) {
        SCOPED_TRACE(typeid(*request).name());
        // Dereferencing the pointer makes typeid give the class of the request itself, so a
        // failure names which of the four requests broke.
        const TradeSendResult result = harness.send(client, request);
        ASSERT_TRUE(result.context) << "no event";
        EXPECT_EQ(result.workerEvents, 1u);
        EXPECT_EQ(result.guiEvents, 1u);
        // A refusal sent as a statement is the statement the user reads; nothing else succeeds.
        const bool statementShown = c.expect == Expect::FailedReply && dynamic_cast<const TFindBill*>(request.get());
        EXPECT_EQ(succeeded(*request), statementShown);
        // The reason is checked for undecodable and refused replies as well, where it must stay
        // None: the broker did answer.
        EXPECT_EQ(request->transportFailure(), c.why);
        switch (c.expect) {
        case Expect::TransportFailure:
            EXPECT_TRUE(result.context->isTransportFailed());
            EXPECT_EQ(result.context->context(), RequestTrade::kNetworkError);
            EXPECT_EQ(request->getErrorCode(), Vesk3Request::kTransportFailure);
            break;
        case Expect::NoText:
            // The empty optional differs from an empty string: nothing readable came, yet the
            // exchange was completed.
            EXPECT_FALSE(result.context->isTransportFailed());
            EXPECT_EQ(result.context->context(), std::nullopt);
            break;
        case Expect::FailedReply:
            EXPECT_FALSE(result.context->isTransportFailed());
            EXPECT_TRUE(result.context->context());
            break;
        }
    }
}

// Serves the refused cases, where the port alone makes the fault.
void none(FakeTradeHttpServer&, FakeTradeLineServer&, Timing&) {}

// A broker refusing everything in one text; a statement request gets it as its statement.
BrokerHandler errorText(std::string text) {
    // The text is captured by value because the handler is called long after this function has
    // returned.
    return [text](const BrokerExchange& exchange) { return BrokerAnswer{text, exchange.param.rfind("20|", 0) == 0}; };
}
// A stalled case waits out the deadline once for each of its four requests, so 300 ms costs about
// 1.2 s for the case.
void shortDeadline(Timing& timing) { timing.exchangeDeadline = 300ms; }

// The oversize cases are built from the caps, so they stay just above them if the caps change:
// httpBody + 1 is the smallest body that is too large. In the undecodable cases, E6 88 opens a
// three-byte UTF-8 character that the bar cuts short, and 81 30 opens a four-byte GB 18030
// character in the same way. The tests are named by index because the descriptions hold spaces,
// which googletest names may not.
INSTANTIATE_TEST_SUITE_P(
    HttpAndTcp, TransportFaults,
    ::testing::Values(
        FaultCase{"http 404", "http", [](auto& h, auto&, auto&) { h.answerStatus(404); }, Expect::TransportFailure,
                  TradeTransportFailure::BadStatus},
        FaultCase{"http 500", "http", [](auto& h, auto&, auto&) { h.answerStatus(500); }, Expect::TransportFailure,
                  TradeTransportFailure::BadStatus},
        FaultCase{"http 302 is not followed", "http", [](auto& h, auto&, auto&) { h.answerStatus(302); },
                  Expect::TransportFailure, TradeTransportFailure::BadStatus},
        FaultCase{"http refused", "http", none, Expect::TransportFailure, TradeTransportFailure::Unreachable, true},
        FaultCase{"http close without a byte", "http", [](auto& h, auto&, auto&) { h.closeWithoutByte(); },
                  Expect::TransportFailure, TradeTransportFailure::Cut},
        FaultCase{"http stall past the deadline", "http",
                  [](auto& h, auto&, auto& t) { h.stall(); shortDeadline(t); }, Expect::TransportFailure,
                  TradeTransportFailure::TimedOut},
        FaultCase{"http body over the cap", "http", [](auto& h, auto&, auto& t) { h.answerOversize(t.caps.httpBody + 1); },
                  Expect::TransportFailure, TradeTransportFailure::TooLarge},
        FaultCase{"http invalid UTF-8", "http", [](auto& h, auto&, auto&) { h.answerRawBody("\xE6\x88|\xFF\xFE;|"); },
                  Expect::NoText},
        FaultCase{"http error text without a bar", "http",
                  [](auto& h, auto&, auto&) { h.setHandler(errorText("密码错误,失败")); },
                  Expect::FailedReply},
        FaultCase{"tcp refused", "tcp", none, Expect::TransportFailure, TradeTransportFailure::Unreachable, true},
        FaultCase{"tcp close without a byte", "tcp", [](auto&, auto& l, auto&) { l.closeWithoutByte(); },
                  Expect::TransportFailure, TradeTransportFailure::Cut},
        FaultCase{"tcp first byte a line feed", "tcp", [](auto&, auto& l, auto&) { l.answerRaw("\n"); },
                  Expect::TransportFailure, TradeTransportFailure::Cut},
        FaultCase{"tcp stall past the deadline", "tcp",
                  [](auto&, auto& l, auto& t) { l.stall(); shortDeadline(t); }, Expect::TransportFailure,
                  TradeTransportFailure::TimedOut},
        FaultCase{"tcp line over the cap", "tcp", [](auto&, auto& l, auto& t) { l.answerOversize(t.caps.textLine + 8); },
                  Expect::TransportFailure, TradeTransportFailure::TooLarge},
        FaultCase{"tcp invalid GB 18030", "tcp", [](auto&, auto& l, auto&) { l.answerRaw("\x81\x30|\xFF;\xFF|\n"); },
                  Expect::NoText},
        FaultCase{"tcp error text without a bar", "tcp",
                  [](auto&, auto& l, auto&) { l.setHandler(errorText("委托失败")); },
                  Expect::FailedReply}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// ---- answers with nothing in them ---------------------------------------------------------

// An empty body, an empty line, blanks (full-width ones too) and line ends alone, or a
// line that ends at once in a NUL: no answer at all, so a cut connection, for an order, a
// cancel, a query and a statement alike (an order so answered may stand at the broker and
// must be checked).
TEST(EmptyAnswers, AreACutConnectionForOrdersCancelsQueriesAndStatements) {
    struct Case {
        const char* what;
        const char* protocol;
        std::string bytes;
    };
    // The NUL case passes its length, 5, because a string built from the bare literal would stop
    // at the NUL and be empty. The full-width blank appears once in each transport's encoding:
    // UTF-8 over HTTP, GB 18030 over TCP.
    const std::vector<Case> cases = {
        {"http empty body", "http", ""},
        {"http line ends only", "http", "\r\n"},
        {"tcp empty line", "tcp", "\n"},
        {"tcp blanks only", "tcp", " \t\r\n"},
        {"tcp a NUL first", "tcp", std::string("\0abc\n", 5)},
        {"http a full-width blank only", "http", "\u3000\r\n"},
        {"tcp a full-width blank only", "tcp", "\xA1\xA1\n"},  // U+3000 in GB 18030
    };
    TradeExchangeHarness harness;
    for (const Case& c : cases) {
        // New fakes for each case keep the count of four at the end of the loop to that case
        // alone.
        FakeTradeHttpServer http;
        FakeTradeLineServer line;
        http.answerRawBody(c.bytes);
        line.answerRaw(c.bytes);
        ASSERT_TRUE(http.start());
        ASSERT_TRUE(line.start());
        const bool tcp = std::string(c.protocol) == "tcp";
        const auto client = harness.makeClient("hs", c.protocol, tcp ? line.port() : http.port());
        for (const char* operation : {"order", "cancel", "consign", "bill"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + operation);
            const auto request = test::makeOperation(operation);
            const TradeSendResult result = harness.send(client, request);
            ASSERT_TRUE(result.context) << "no event";
            EXPECT_EQ(result.guiEvents, 1u);
            EXPECT_TRUE(result.context->isTransportFailed());
            EXPECT_EQ(result.context->context(), RequestTrade::kNetworkError);
            EXPECT_EQ(request->transportFailure(), TradeTransportFailure::Cut);
        }
        // Four operations make four exchanges: each request reached the broker, and none was
        // repeated after its empty answer. A repeated order could be placed twice.
        EXPECT_EQ((tcp ? line.exchanges().size() : http.exchanges().size()), 4u) << c.what << ": each went out";
    }
}

// ---- statements over TCP -----------------------------------------------------------------

TEST(TcpStatement, APrefixHoldingALineFeedIsReadAsExactlyFourBytes) {
    TradeExchangeHarness harness;
    // Ten bytes of GB 18030 text: the little-endian length begins with 0x0A.
    FakeTradeLineServer line([](const BrokerExchange&) { return BrokerAnswer{"结算单abcd", true}; });
    ASSERT_TRUE(line.start());
    // Three characters of two bytes and four letters make 10, so the prefix is 0A 00 00 00. A
    // reader that looked for a line end would stop at its first byte. The check guards the
    // example: another text would have another length and lose the point of the test.
    ASSERT_EQ(utf8ToGb18030("结算单abcd")->size(), 10u);
    const auto client = harness.makeClient("hs", "tcp", line.port());
    const auto bill = std::static_pointer_cast<TFindBill>(test::makeOperation("bill"));
    const TradeSendResult result = harness.send(client, bill);
    ASSERT_TRUE(result.context);
    EXPECT_EQ(bill->respContext(), "结算单abcd");
    EXPECT_TRUE(bill->respIsSuccess());

    // A text cut at its first NUL, and a prefix that never completes.
    line.answerRaw(std::string("\x05\x00\x00\x00" "ab\0cd\n", 10));
    // The prefix 05 00 00 00 covers "ab", the NUL and "cd"; the line feed after them is outside
    // the statement. Of those five bytes the request keeps what stands before the NUL.
    const auto cut = std::static_pointer_cast<TFindBill>(test::makeOperation("bill"));
    harness.send(client, cut);
    EXPECT_EQ(cut->respContext(), "ab");
    // Two of the four prefix bytes arrive, so the length is unknown and the exchange counts as
    // failed instead of giving an empty statement. The explicit length keeps the zero byte in the
    // string.
    line.answerRaw(std::string("\x05\x00", 2));
    const auto shortPrefix = std::static_pointer_cast<TFindBill>(test::makeOperation("bill"));
    const TradeSendResult failed = harness.send(client, shortPrefix);
    ASSERT_TRUE(failed.context);
    EXPECT_TRUE(failed.context->isTransportFailed());
    EXPECT_FALSE(shortPrefix->respIsSuccess());
}

// ---- shutting down ----------------------------------------------------------------------

TEST(TradeShutdown, CutsStalledExchangesWhichStillAnswerOnce) {
    TradeExchangeHarness harness;
    Timing timing = test::transportTiming();
    // The deadline lies far above the 5 s allowed below, so an exchange that merely timed out
    // would fail the time check.
    timing.exchangeDeadline = 20s;  // only the shutdown can end these exchanges in time
    Timing::set(timing);
    FakeTradeHttpServer http(brokerAnswer);
    FakeTradeLineServer line(brokerAnswer);
    http.stall();
    line.stall();
    ASSERT_TRUE(http.start());
    ASSERT_TRUE(line.start());
    const auto viaHttp = harness.makeClient("hs", "http", http.port());
    const auto viaTcp = harness.makeClient("hs", "tcp", line.port());
    const auto recorder = std::make_shared<test::EventRecorder>();
    const auto first = test::makeOperation("money"), second = test::makeOperation("money");
    // The recorder is attached directly, without the GUI adapter, so events are counted as they
    // are raised and no GUI loop has to run.
    first->setListener(recorder);
    second->setListener(recorder);
    viaHttp->sendRequest(first);
    viaTcp->sendRequest(second);
    // Waits until both fakes hold a request, so the shutdown meets exchanges that are waiting for
    // a reply and not ones still about to start.
    ASSERT_TRUE(http.waitForExchanges(1));
    ASSERT_TRUE(line.waitForExchanges(1));

    const auto before = std::chrono::steady_clock::now();
    TradeExchangeWorkers::getInstance().shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
    // The count is read with no further wait, so shutdown() must not return before the cut
    // exchanges have delivered their events.
    ASSERT_EQ(recorder->count(), 2u);
    for (const auto& received : recorder->received())
        EXPECT_TRUE(received.event->getContext()->isTransportFailed());
    // The recorded events lead through their contexts back to the requests, and the requests to
    // the recorder; clearing the listeners opens that ring.
    first->setListener(nullptr);
    second->setListener(nullptr);
}

// ---- nothing sent ----------------------------------------------------------------------

struct UnsentCase {
    const char* what;
    const char* type;
    const char* protocol;
    // A function and not a ready request, so the request is made inside the running test and not
    // while googletest collects the parameters.
    std::function<std::shared_ptr<RequestTrade>()> make;
};

void PrintTo(const UnsentCase& c, std::ostream* os) { *os << c.what; }

// Changes the request's own user, not the account's, so it serves layouts that send the request's
// user.
std::shared_ptr<RequestTrade> loginAs(const char* user) {
    auto login = std::static_pointer_cast<TUserTradeLogin>(test::makeOperation("login"));
    login->setReqUser(user);
    return login;
}

class NothingSent : public ::testing::TestWithParam<UnsentCase> {
protected:
    TradeExchangeHarness harness;
    FakeTradeHttpServer http{brokerAnswer};
    FakeTradeLineServer line{brokerAnswer};
};

// A request that cannot be encoded still ends like any other failure, with one event raised on a
// worker, so a window needs no separate path for it. The reason NotSent sets it apart: the broker
// cannot have the order.
TEST_P(NothingSent, GivesOneFailureEventAndNoBytes) {
    const UnsentCase& c = GetParam();
    ASSERT_TRUE(http.start());
    ASSERT_TRUE(line.start());
    const bool tcp = std::string(c.protocol) == "tcp";
    const auto client = harness.makeClient(c.type, c.protocol, tcp ? line.port() : http.port());
    const auto request = c.make();
    const TradeSendResult result = harness.send(client, request);
    ASSERT_TRUE(result.context) << "no event";
    EXPECT_EQ(result.workerEvents, 1u);
    EXPECT_EQ(result.guiEvents, 1u);
    EXPECT_TRUE(result.workerEventOffTestThread);
    EXPECT_TRUE(result.context->isTransportFailed());
    EXPECT_EQ(result.context->context(), RequestTrade::kNetworkError);
    EXPECT_EQ(request->getErrorCode(), Vesk3Request::kTransportFailure);
    EXPECT_EQ(request->transportFailure(), TradeTransportFailure::NotSent);
    EXPECT_EQ(http.exchanges().size(), 0u);
    // Connections are counted here rather than lines, which shows that encoding fails before a
    // socket is opened.
    EXPECT_EQ(line.connectionCount(), 0);
}

// The first four cases lack a known type or a layout for the operation; the others carry a
// character the text cannot hold. A bar separates fields, so "80|01" would arrive as two of them,
// and a line feed would end the line early. Type names are matched with their case, so "JSD" is
// not "jsd".
INSTANTIATE_TEST_SUITE_P(
    UnknownTypesLayoutsAndFields, NothingSent,
    ::testing::Values(
        UnsentCase{"type in capitals", "JSD", "http", [] { return test::makeOperation("login"); }},
        UnsentCase{"no type", "", "tcp", [] { return test::makeOperation("login"); }},
        UnsentCase{"price query has no layout", "hs", "http", [] { return test::makeOperation("price"); }},
        UnsentCase{"no maximum on xh", "xh", "tcp", [] { return test::makeOperation("max"); }},
        UnsentCase{"a bar in a field", "dd", "http", [] { return loginAs("80|01"); }},
        UnsentCase{"a line feed in a field", "sq", "tcp", [] { return loginAs("80\n01"); }},
        UnsentCase{"a tab in the order's code", "jsd", "http",
                   [] {
                       auto order = std::static_pointer_cast<TUserOrder>(test::makeOrder(kTradeBuy, kTradeOpen));
                       order->setReqCode("cu\t1209");
                       return order;
                   }},
        UnsentCase{"an escape in the password", "hs", "tcp",
                   [] {
                       auto login = std::static_pointer_cast<TUserTradeLogin>(test::makeOperation("login"));
                       // The literal is split because a hex escape takes every hex digit that
                       // follows: "\x1B1" would be read as one character.
                       login->setReqPassWord("pw\x1B" "1");
                       return login;
                   }},
        UnsentCase{"scrambled line above U+00FF", "zss2", "tcp", [] { return loginAs("张三"); }},
        UnsentCase{"invalid UTF-8 on a GB 18030 line", "hs", "tcp", [] { return loginAs("\xFF\xFE"); }}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The counterpart of the zss2 case above: the same user is refused on a scrambled line but goes
// out on a plain one, so the limit at U+00FF belongs to the scrambling and not to the back end's
// layout.
TEST(NothingSent, AnUnscrambledZssLineCarriesAnyGbCharacter) {
    TradeExchangeHarness harness;
    FakeTradeLineServer line(brokerAnswer);
    ASSERT_TRUE(line.start());
    const auto client = harness.makeClient("zss", "tcp", line.port());
    ASSERT_TRUE(harness.send(client, loginAs("张三")).context);
    ASSERT_EQ(line.exchanges().size(), 1u);
    EXPECT_EQ(line.exchanges()[0].param, "0|2|张三|pw1|");
    // param is the decoded UTF-8 text while lineBytes is what crossed the socket, so the expected
    // text has to be converted first.
    EXPECT_EQ(line.exchanges()[0].lineBytes, *utf8ToGb18030("0|2|张三|pw1|"));
}

// ---- the code table meets the catalogue on the GUI thread --------------------------------

// Notes, at the moment its event arrives, whether the code-table answer is still waiting
// for the catalogue.
class CodeTableProbe : public Vesk3EventListener {
public:
    void onEvent(std::shared_ptr<Vesk3Event> event) override {
        const auto code = std::dynamic_pointer_cast<TFindCode>(event->getContext()->getRequest());
        // Waiting means that the answer asks for the catalogue and has no table yet. An event of
        // another request class leaves the cast null and the flag false.
        waitingOnWorker = code && code->needsCodeTable() && !code->respTable();
        arrivedOffGuiThread = !MainThread::isMainThread();
    }
    // Both flags are written on the worker and read on the test thread, hence atomic.
    std::atomic<bool> waitingOnWorker{false};
    std::atomic<bool> arrivedOffGuiThread{false};
};

TEST(CodeTableAnswers, AreGroupedOnTheGuiThreadOnly) {
    TradeExchangeHarness harness;
    FakeTradeHttpServer http([](const BrokerExchange&) { return BrokerAnswer{"成功|cu1209;铜;1;2;3;上期所;|"}; });
    ASSERT_TRUE(http.start());
    const auto client = harness.makeClient("hs", "http", http.port());
    const auto code = std::static_pointer_cast<TFindCode>(test::makeOperation("code"));
    const auto probe = std::make_shared<CodeTableProbe>();
    client->setListener(probe);  // sees the event on the worker, before any GUI hand-off
    const auto window = std::make_shared<test::EventRecorder>();
    code->setListener(std::make_shared<TradeGuiListenerAdapter>(window));
    client->sendRequest(code);
    // Waits without running the GUI loop, so the hand-off stays queued and the probe's flags show
    // the state before any grouping.
    ASSERT_TRUE(TradeExchangeHarness::waitForExchangesToEnd());
    EXPECT_TRUE(probe->arrivedOffGuiThread);
    EXPECT_TRUE(probe->waitingOnWorker) << "the catalogue must not be read on the worker";
    // Running the loop lets the adapter take the queued event, group the rows and then pass the
    // event on to the window.
    ASSERT_TRUE(harness.gui().runUntil([&] { return window->count() == 1; }, 5000ms));
    EXPECT_TRUE(code->respTable()) << "grouped before the window saw the answer";
    EXPECT_TRUE(code->respIsSucess());
    // The request stops asking for the catalogue once it is grouped, so a later hand-off has
    // nothing left to group.
    EXPECT_FALSE(code->needsCodeTable());
}

// ---- threads and logs ------------------------------------------------------------------

TEST(TradeExchanges, LeaveNoThreadBehindAndLogNoSecret) {
    TradeExchangeHarness harness;
    FakeTradeHttpServer http(brokerAnswer);
    FakeTradeLineServer line(brokerAnswer);
    ASSERT_TRUE(http.start());
    ASSERT_TRUE(line.start());
    const auto viaHttp = harness.makeClient("hs", "http", http.port());
    const auto viaTcp = harness.makeClient("sq", "tcp", line.port());
    // Nobody listens on this port, so a third of the requests fail to connect and give the log
    // something to say.
    const auto refused = harness.makeClient("jsd", "tcp", FakeQuoteServer::unusedPort());
    std::mutex logMutex;
    std::vector<std::string> lines;
    // Exchanges log from worker threads, hence the lock. The sink refers to locals of this test,
    // so up to clearLogSink() the checks have to be EXPECTs: an ASSERT would return early and
    // leave the sink pointing at dead objects.
    setLogSink([&](const std::string& text) {
        std::lock_guard lock(logMutex);
        lines.push_back(text);
    });
    // Taken when the fakes are already running, so the threads they hold belong to the baseline
    // and those started for the exchanges stand out.
    const ThreadCounter threads;

    const std::vector<std::shared_ptr<Vesk3Client>> clients = {viaHttp, viaTcp, refused};
    std::vector<std::shared_ptr<RequestTrade>> requests;
    // With 19 operations and 3 clients the pairs repeat after 57 requests, as 19 and 3 share no
    // factor, so 100 requests send each operation through each client. Request 20, for example, is
    // operation 1 on client 2.
    for (int i = 0; i < 100; ++i) {
        const auto& operation = test::allOperations()[std::size_t(i) % test::allOperations().size()];
        requests.push_back(operation.make());
        clients[std::size_t(i) % clients.size()]->sendRequest(requests.back());
    }
    EXPECT_TRUE(TradeExchangeHarness::waitForExchangesToEnd());
    // Runs what the exchanges left queued for the GUI thread before threads are counted and the
    // log is read.
    harness.gui().runPending();
    EXPECT_TRUE(threads.waitForBaseline());
    clearLogSink();

    std::lock_guard lock(logMutex);
    // With an empty log the search below would pass without having checked anything.
    EXPECT_FALSE(lines.empty()) << "the refused and unsendable exchanges say so";
    for (const std::string& text : lines) {
        // The list holds the request's and the account's passwords, marks of a logged request or
        // address, and pieces of the replies. "8001|" has its bar so that it matches the account
        // inside a request text and not any number that contains those digits.
        for (const char* secret : {"pw1", "APW", "Param", "http://", "8001|", "成功", "结算单"})
            EXPECT_EQ(text.find(secret), std::string::npos) << "\"" << secret << "\" in: " << text;
    }
}

}  // namespace
}  // namespace nuvela
