// Every way an exchange's transport can fail ends in exactly one event whose request
// carries the transport-failure code and whose parser never ran on made-up zeros.
#include "EngineTestSupport.h"

#include <sys/resource.h>

#include <functional>
#include <tuple>

namespace nuvela::enginetest {
namespace {

// One kind of transport failure. The arrange step runs before the request is sent and may prepare
// the server, or redirect the client as the refused case does.
struct FailureCase {
    const char* name;
    std::function<void(FakeQuoteServer& server, Vesk3Client& client)> arrange;
};

Bytes answerFor(uint16_t opcode) { return valueFrame(opcode, 12345); }

const FailureCase kFailures[] = {
    {"Refused",
     [](FakeQuoteServer&, Vesk3Client& client) {
         // Points the client at a port where nobody listens, so the failure comes from the connect
         // itself.
         client.setHost(std::string("127.0.0.1"), FakeQuoteServer::unusedPort());
     }},
    {"ResetOnAccept", [](FakeQuoteServer& server, Vesk3Client&) { server.closeNextConnectionsOnAccept(); }},
    {"StallPastTheDeadline", [](FakeQuoteServer& server, Vesk3Client&) { server.stallNextConnections(); }},
    {"CutFrame",
     [](FakeQuoteServer& server, Vesk3Client&) {
         server.answerWith(kShortOpCode, answerFor(kShortOpCode));
         server.answerWith(kHistoryOpCode, answerFor(kHistoryOpCode));
         server.dropNextConnectionsAfterBytes(15);  // 15 of the 17 bytes of the answer
     }},
    {"BodyOverTheCap",
     [](FakeQuoteServer& server, Vesk3Client&) {
         // Announces 4294967280 bytes, 16 short of 4 GiB, but sends only a dword. Both opcodes are
         // prepared because the same case runs on both roads.
         for (uint16_t opcode : {kShortOpCode, kHistoryOpCode})
             server.answerWith(opcode, FrameBuilder(opcode).writeDWord(1).overrideBodyLength(0xFFFFFFF0u).build());
     }},
};

// The two kinds of exchange that open a connection of their own. Each failure has to look the same
// on both.
enum class Road { Short, History };

std::shared_ptr<ValueRequest> requestFor(Road road) {
    if (road == Road::History) return std::make_shared<HistoryRequest>(8);
    return shortRequest(8);
}

// On Linux ru_maxrss is in KiB. It is the peak of the whole process and never falls, so only the
// growth between two readings says anything about one test.
long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class TransportFailureTest : public EngineTest,
                             public ::testing::WithParamInterface<std::tuple<FailureCase, Road>> {};

TEST_P(TransportFailureTest, GivesExactlyOneEventWithTheTransportFailureCodeAndNoParsing) {
    const auto& [failure, road] = GetParam();
    failure.arrange(server, *client);
    // Taken before the request is sent, so that memory used by earlier tests is not counted
    // against this one.
    const long peakBefore = peakResidentKiB();
    auto requestListener = recordingListener("request");
    auto request = requestFor(road);
    request->setListener(requestListener);

    client->sendRequest(request);
    ASSERT_TRUE(clientListener->waitForCount(1));
    client->shutdown();  // joins every thread: a second event would be in by now

    EXPECT_EQ(clientListener->count(), 1u);
    EXPECT_EQ(requestListener->count(), 1u);
    EXPECT_EQ(deliveries->entries(), (std::vector<std::string>{"request", "client"}));
    EXPECT_EQ(request->getErrorCode(), Vesk3Request::kTransportFailure);
    EXPECT_FALSE(request->parsed());
    // A 4 GiB announcement must not be honoured with a 4 GiB buffer.
    EXPECT_LT(peakResidentKiB() - peakBefore, 256L * 1024);
}

INSTANTIATE_TEST_SUITE_P(Roads, TransportFailureTest,
                         ::testing::Combine(::testing::ValuesIn(kFailures),
                                            ::testing::Values(Road::Short, Road::History)),
                         [](const auto& info) {
                             // Joins case and road into names such as Refused_Short. Each of the
                             // five failures runs on both roads, and the suffix keeps the ten
                             // names unique, as GoogleTest requires.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Road::Short ? "_Short" : "_History");
                         });

}  // namespace
}  // namespace nuvela::enginetest
