// The road from a user name to a live long connection: the boot login of the futures
// client, the direct logon of the stock client, and the ways a login fails.
#include "SessionTestSupport.h"

#include "platform/Log.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/TCodeTableReq.h"
#include "quote/messages/Vesk3Data.h"
#include "quote/messages/Vesk3SharedData.h"
#include "quote/session/LogonGate.h"
#include "quote/session/RequestLogin_server.h"
#include "quote/session/ServerInformation.h"
#include "support/boot/BootAnswer.h"
#include "support/boot/BootConfigXml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>

namespace nuvela::sessiontest {
namespace {

// Collects every log line while it lives.
class LogCapture {
public:
    // The sink holds a pointer to this object and may be called from the client's threads, hence
    // the lock around each append and the destructor that removes the sink.
    LogCapture() {
        setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mMutex);
            mLines.push_back(line);
        });
    }
    ~LogCapture() { clearLogSink(); }
    std::vector<std::string> lines() const {
        // Hands out a copy made under the lock, so a caller can walk the lines while others are
        // still being logged.
        std::lock_guard<std::mutex> lock(mMutex);
        return mLines;
    }

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
};

// Waits until at least count frames of the opcode have arrived whole on that one connection. The
// condition adds 0 or 1 per frame, so partial frames and frames of other connections count
// nothing.
bool hasFramesOn(const FakeQuoteServer& server, uint16_t opcode, int connectionId, std::size_t count) {
    return server.waitForFrames([&](const std::vector<InboundFrame>& frames) {
        std::size_t seen = 0;
        for (const auto& frame : frames) seen += frame.complete && frame.opcode == opcode && frame.connectionId == connectionId;
        return seen >= count;
    });
}

using BootLoginTest = SessionTest;

TEST_F(BootLoginTest, BootLoginReachesTheChosenServerAndItsSocketBecomesTheLongConnection) {
    // Installed before the client exists, so the log of the whole login is collected for the
    // secrets check at the end.
    LogCapture log;
    // The 7 is the table version; it comes back in the code-table answer below and shows that the
    // answer is the one set here.
    futuresMarket->setCodeTable(CodeTableAnswer{"FutureTable.dat", 7, true, 0, 0, {}});
    auto listener = std::make_shared<RecordingListener>();
    auto client = quoteClient(listener);
    client->setKeepAliveEnabled(true);

    ASSERT_EQ(bootLogOn(client, *listener), 0);

    // Boot event, inner logon event (already the master), outer logon event. The new long
    // connection's keep-alive answers may already come in between.
    std::vector<RecordingListener::Entry> entries;
    // Time-sync answers are left out because their number and place depend on timing; the other
    // three events have a fixed order.
    for (const auto& entry : listener->entries())
        if (entry.kind != "sync") entries.push_back(entry);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].kind, "boot");
    EXPECT_EQ(entries[1].kind, "quote-logon");
    EXPECT_EQ(entries[2].kind, "quote-logon");
    EXPECT_EQ(entries[0].code, 0);
    // The master flag tells the two logon events apart: the inner one comes from the context that
    // already is the master, the outer one from the request that wraps the whole login.
    EXPECT_TRUE(entries[1].master);
    EXPECT_EQ(entries[1].code, 0);
    EXPECT_FALSE(entries[2].master);

    // The boot server got the account and the machine, and the client closed the socket.
    ASSERT_EQ(boot.requests().size(), 1u);
    const BootRequestRecord request = boot.requests().front();
    EXPECT_EQ(request.user, kUser);
    EXPECT_EQ(request.password, kPassword);
    EXPECT_EQ(request.company, kCompany);
    EXPECT_EQ(request.group, "");
    // Only the low 16 bits are compared, as the request has no room for more: a value of 70000
    // would arrive as 4464.
    EXPECT_EQ(request.date, kToday & 0xFFFF);
    EXPECT_EQ(request.macDigest, kMacDigest);
    EXPECT_TRUE(boot.waitForPeerClose(request.connectionId));

    // One logon, to the first usable server of the list, with its registration code.
    ASSERT_EQ(futuresDesk->logons().size(), 1u);
    const LogonRecord logon = futuresDesk->logons().front();
    EXPECT_EQ(logon.user, kUser);
    EXPECT_EQ(logon.password, kPassword);
    EXPECT_EQ(logon.company, kCompany);
    EXPECT_EQ(logon.regCode, kRegCode);

    auto& shared = Vesk3Data::getInstance();
    ASSERT_NE(shared.hqServer(), nullptr);
    EXPECT_EQ(shared.hqServer()->_regCode(), kRegCode);
    // With one usable server in play, the stock side is given the very same object as the futures
    // side, not an equal copy.
    EXPECT_EQ(shared.stockServer(), shared.hqServer());
    ASSERT_NE(shared.serverUserInfo(), nullptr);
    EXPECT_EQ(shared.serverUserInfo()->gSInfo(), "5oC76YOo");

    // The logon's socket now carries the queued requests and the keep-alives.
    auto codeTable = std::make_shared<TCodeTableReq>();
    codeTable->set_req_fileName("FutureTable.dat");
    client->sendRequest(codeTable);
    const auto answer = listener->waitFor("code-table");
    ASSERT_TRUE(answer);
    EXPECT_EQ(std::static_pointer_cast<TCodeTableReq>(answer->event->getContext()->getRequest())->_resp_version(), 7u);
    // The requests and the keep-alives are looked for on the logon's own connection id. Together
    // with the connection count of 1 below, this proves that the socket was taken over and no
    // second one was opened.
    EXPECT_TRUE(hasFramesOn(futures, 107, logon.connectionId, 1));
    EXPECT_TRUE(hasFramesOn(futures, 120, logon.connectionId, 2));
    EXPECT_EQ(futures.connectionCount(), 1);

    // Neither the password nor anything of the boot answer (server list, registration
    // codes, rights) reaches the log.
    for (const auto& line : log.lines()) {
        // Besides the values themselves, the list has names that occur in the configuration text,
        // so a line that dumps the answer is caught even when it is cut off before a password or
        // code.
        for (const std::string& secret : {std::string(kPassword), std::string(kRegCode), std::string("NOT-THIS"),
                                         std::string("OperEndTime"), std::string("AuthNews"), std::string("<server")})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

// One answer of the stock server and what must follow: the code the logon reports, and whether its
// context becomes the master and so keeps a long connection.
struct StockCase {
    std::string name;
    LogonReply reply;
    int32_t code;
    bool master;
};

// Lets a failing case print its name in place of the raw bytes of the struct.
void PrintTo(const StockCase& c, std::ostream* os) { *os << c.name; }

class StockLogonTest : public SessionTest, public ::testing::WithParamInterface<StockCase> {};

TEST_P(StockLogonTest, LogsOnDirectlyToTheStockPort) {
    // The reply has to be in place before the client logs on, because the desk answers as soon as
    // the logon arrives.
    stockDesk->setReply(GetParam().reply);
    auto listener = std::make_shared<RecordingListener>();
    auto client = stockClient(listener);
    client->setKeepAliveEnabled(true);

    EXPECT_EQ(stockLogOn(client, *listener), GetParam().code);

    ASSERT_EQ(stockDesk->logons().size(), 1u);
    const LogonRecord logon = stockDesk->logons().front();
    EXPECT_EQ(logon.user, kUser);
    EXPECT_EQ(logon.password, kPassword);
    EXPECT_EQ(logon.company, kCompany);
    // No boot login comes first, so there is no registration code to send; the boot server must
    // not even see a connection.
    EXPECT_EQ(logon.regCode, "");
    EXPECT_EQ(boot.connectionCount(), 0);
    EXPECT_EQ(listener->entries().front().master, GetParam().master);
    // An accepted logon must show life on its own socket, while a failed one must close that
    // socket and leave no master behind.
    if (GetParam().master) {
        EXPECT_TRUE(hasFramesOn(stock, 120, logon.connectionId, 1));  // a live long connection
    } else {
        EXPECT_TRUE(stock.waitForPeerClose(logon.connectionId));
        EXPECT_EQ(client->getMasterContext(), nullptr);
    }
}

// Result 1 is accepted just like 0 and is reported as 0, so the second case expects code 0 and a
// master although it is built with refuse(1). Result 5 is passed on unchanged, and an answer of
// another opcode becomes -2.
INSTANTIATE_TEST_SUITE_P(Session, StockLogonTest,
                         ::testing::Values(StockCase{"Accepted", LogonReply::accept(), 0, true},
                                           StockCase{"AcceptedWithResultOne", LogonReply::refuse(1), 0, true},
                                           StockCase{"Refused", LogonReply::refuse(5), 5, false},
                                           StockCase{"NotALogonAnswer", LogonReply::wrongOpcode(), -2, false}),
                         [](const auto& info) { return info.param.name; });

// What a failure case may change before the login.
struct Fakes {
    // The two fakes are the fixture's own, held by reference, so a script set here is the one the
    // login meets. The configuration is a copy that a case may build its answer from.
    FakeBootServer& boot;
    FakeLogonDesk& desk;
    std::string goodConfig;
};

// The outer code alone can't tell the failures apart, as it is -1 for all of them. The boot code
// and the number of logons show how far the login got: -1, -3 or -4 with 0 logons means it ended
// at the boot step, 0 with 1 logon means the inner logon failed.
struct OutcomeCase {
    std::string name;
    std::function<void(Fakes&)> arrange;
    int32_t outerCode;
    int32_t bootCode;
    std::size_t logons;  // what the futures fake saw
    std::string innerLogLine = {};  // what the inner logon logged of its own code
};

// Starts from a valid answer and lets the case spoil it before encoding, so a failure comes from
// the changed field and not from the rest of the answer.
BootScript answerWith(const std::function<void(BootAnswer&)>& spoil, const std::string& config) {
    BootAnswer answer = BootAnswer::withConfig(config);
    spoil(answer);
    return BootScript::answering(answer.encode());
}

void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class LoginOutcomeTest : public SessionTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(LoginOutcomeTest, ReportsWhyTheLoginFailedAndLeavesNoConnection) {
    Fakes fakes{boot, *futuresDesk, goodConfig()};
    // Without a change by the case, the fixture's own scripts stay in force; that is how the
    // inner-logon cases get through the boot step.
    GetParam().arrange(fakes);
    auto listener = std::make_shared<RecordingListener>();
    auto client = quoteClient(listener);
    client->setKeepAliveEnabled(true);

    std::mutex logMutex;
    std::vector<std::string> logLines;
    // The lambda refers to the mutex and the vector of this test, so the sink is cleared right
    // after the login, before either goes out of scope.
    setLogSink([&](const std::string& line) {
        std::lock_guard<std::mutex> lock(logMutex);
        logLines.push_back(line);
    });
    EXPECT_EQ(bootLogOn(client, *listener), GetParam().outerCode);
    clearLogSink();
    // The inner code is lost on the way out: a refusal with 7 is reported as -1 by the outer
    // logon, and the log line loginError:7 is where the 7 can still be seen.
    if (!GetParam().innerLogLine.empty()) {
        EXPECT_NE(std::find(logLines.begin(), logLines.end(), GetParam().innerLogLine), logLines.end())
            << "the inner logon logs its own code";
    }

    const auto entries = listener->entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().kind, "boot");
    EXPECT_EQ(entries.front().code, GetParam().bootCode);
    EXPECT_TRUE(boot.waitForConnections(1));
    EXPECT_EQ(boot.connectionCount(), 1);
    EXPECT_EQ(futuresDesk->logons().size(), GetParam().logons);
    // A case that ends in success, such as the answer sent byte by byte, needs a master; the
    // checks below are for failures.
    if (GetParam().outerCode == 0) {
        EXPECT_NE(client->getMasterContext(), nullptr);
        return;
    }
    for (const auto& entry : listener->entries()) EXPECT_FALSE(entry.master) << entry.kind;
    // When the boot step failed, the futures server must not have been contacted at all, so there
    // is no socket whose closing could be waited for.
    if (GetParam().logons == 0) {
        EXPECT_EQ(futures.connectionCount(), 0);
        return;
    }
    // The logon's socket is closed, no long connection appears later, no logon follows.
    EXPECT_TRUE(futures.waitForPeerClose(lastLogonConnection(*futuresDesk)));
    // Leaves time for the late answer. The waiter gives up after 1000 ms and the answer is due at
    // 1250 ms; 300 ms more reaches at least 1300 ms, so an answer that wrongly installed a master
    // would show by now.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(client->getMasterContext(), nullptr);
    EXPECT_EQ(futuresDesk->logons().size(), GetParam().logons);
    EXPECT_TRUE(futures.framesWithOpcode(120).empty());
}

// Each row gives the name, the change, the outer code, the boot code and the number of logons,
// with the inner log line where one is expected. A block length of 0 gives boot code -1, while the
// huge one gives -4, the same as a server that closes or stalls.
const std::vector<OutcomeCase> kOutcomes = {
    {"FailureText",
     [](Fakes& f) { f.boot.setScript(BootScript::answering(BootAnswer::withConfig("<config>账号登录失败</config>").encode())); },
     -1, -1, 0},
    {"BadMagic", [](Fakes& f) { f.boot.setScript(answerWith([](BootAnswer& a) { a.magic = 0x4E56; }, f.goodConfig)); }, -1,
     -1, 0},
    {"WrongBlockId",
     [](Fakes& f) { f.boot.setScript(answerWith([](BootAnswer& a) { a.blockId = 1001; }, f.goodConfig)); }, -1, -1, 0},
    {"ZeroBlockLength",
     [](Fakes& f) { f.boot.setScript(answerWith([](BootAnswer& a) { a.blockLength = 0; }, f.goodConfig)); }, -1, -1, 0},
    {"HugeBlockLength",
     [](Fakes& f) { f.boot.setScript(answerWith([](BootAnswer& a) { a.blockLength = 0x7FFFFFF0; }, f.goodConfig)); },
     -1, -4, 0},
    {"TextNotGb18030",
     [](Fakes& f) { f.boot.setScript(BootScript::answering(BootAnswer::withRawText({'<', 0x81, 0x20, '>'}).encode())); },
     -1, -1, 0},
    {"CloseAtOnce", [](Fakes& f) { f.boot.setScript(BootScript::closeAtOnce()); }, -1, -4, 0},
    {"StallPastTheDeadline", [](Fakes& f) { f.boot.setScript(BootScript::stall()); }, -1, -4, 0},
    {"OnlyUnsuitableServerTypes",
     [](Fakes& f) {
         // The configuration is well formed and lists three servers, but none has a usable type.
         // The login ends with boot code -1 and makes no attempt to connect to one of them.
         f.boot.setScript(BootScript::answering(BootAnswer::withConfig(BootConfigXml()
                                                                           .addServer("127.0.0.1", 1, "1000", "A")
                                                                           .addServer("127.0.0.1", 1, "01", "B")
                                                                           .addServer("127.0.0.1", 1, "01000", "C")
                                                                           .text())
                                                    .encode()));
     },
     -1, -1, 0},
    {"AccountEnded",
     [](Fakes& f) {
         // The end date in the user info gives boot code -3, which sets an ended account apart
         // from an unusable answer, though the outer code is -1 for both.
         f.boot.setScript(BootScript::answering(BootAnswer::withConfig(BootConfigXml()
                                                                           .addServer("127.0.0.1", 1, "0100", "A")
                                                                           .setUserInfo({{"OperEndTime", "20261205"}})
                                                                           .text())
                                                    .encode()));
     },
     -1, -3, 0},
    {"InnerLogonRefused", [](Fakes& f) { f.desk.setReply(LogonReply::refuse(7)); }, -1, 0, 1, "loginError:7"},
    {"InnerAnswerOfAnotherOpcode", [](Fakes& f) { f.desk.setReply(LogonReply::wrongOpcode()); }, -1, 0, 1,
     "loginError:-2"},
    // Waited for 1000 ms: the answer comes after that, before the exchange's own deadline.
    {"InnerAnswerAfterTheWait", [](Fakes& f) { f.desk.setReply(LogonReply::late(1250ms)); }, -1, 0, 1},
    {"AnswerInOneBytePieces",
     [](Fakes& f) { f.boot.setScript(BootScript::answering(BootAnswer::withConfig(f.goodConfig).encode(), 1)); }, 0, 0,
     1},
};

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Session, LoginOutcomeTest, ::testing::ValuesIn(kOutcomes),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace nuvela::sessiontest

namespace nuvela::sessiontest {
namespace {

// The two sides of a logon that is waited for meet at its gate, in either order.
TEST(LogonGateTest, ALogonAnsweredAfterTheWaiterGaveUpInstallsNothing) {
    const auto client = Vesk3Client::newClient();
    const auto logon = std::make_shared<Vesk3Context>();
    LogonGate gate;
    // Closing first plays the waiter that ran out of time. From then on the gate refuses, so an
    // answer that comes late can't make its context the master.
    gate.close(*client);
    EXPECT_FALSE(gate.install(*client, nullptr, logon));
    EXPECT_EQ(client->getMasterContext(), nullptr);
    EXPECT_EQ(gate.installed(), nullptr);
}

TEST(LogonGateTest, AWaiterThatGivesUpTakesBackWhatWasJustInstalled) {
    const auto client = Vesk3Client::newClient();
    const auto logon = std::make_shared<Vesk3Context>();
    LogonGate gate;
    // The null is the master the logon was sent under. The client has none yet, so the two match
    // and the context goes in.
    ASSERT_TRUE(gate.install(*client, nullptr, logon));
    EXPECT_EQ(client->getMasterContext(), logon);
    // Here the answer won the race but the waiter still gives up: close must undo the install, or
    // a login reported as failed would leave a live master.
    gate.close(*client);
    EXPECT_EQ(client->getMasterContext(), nullptr);
}

TEST(LogonGateTest, InstallsOnlyOverTheMasterItWasSentUnder) {
    const auto client = Vesk3Client::newClient();
    const auto newer = std::make_shared<Vesk3Context>();
    client->setMasterContext(newer);
    LogonGate gate;
    // The logon was sent when there was no master, but another context has taken the place since.
    // The mismatch makes install refuse, so an old logon can't push out a newer connection.
    EXPECT_FALSE(gate.install(*client, nullptr, std::make_shared<Vesk3Context>()));
    EXPECT_EQ(client->getMasterContext(), newer);
    gate.close(*client);  // nothing of its own to take back
    EXPECT_EQ(client->getMasterContext(), newer);
    // Unlike in the two tests above, a master is still set at the end, so the client is shut down
    // explicitly.
    client->shutdown();
}

}  // namespace
}  // namespace nuvela::sessiontest
