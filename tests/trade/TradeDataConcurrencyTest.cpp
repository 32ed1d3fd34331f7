// Worker threads read the trade state (and encode with its snapshot) while the GUI thread
// logs in again and again: every read sees one whole login, never the broker type of one
// with the user of another. Run under ThreadSanitizer as well.
#include "TradeTestRequests.h"
#include "TradeValueProbe.h"
#include "UserDefaultsSandbox.h"
#include "quote/Vesk3Client.h"
#include "trade/TUserTradeLogin.h"
#include "trade/TradeBrokerType.h"
#include "trade/TradeData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace nuvela {
namespace {

using test::numberAt;
using test::textAt;

constexpr const char* kTypes[] = {"zss", "zss2", "zss3", "zss4"};

std::string userOf(const std::string& type) { return "user-" + type; }

struct ReaderTally {
    int reads = 0;
    int mismatches = 0;
    int wrongLogins = 0;
};

ReaderTally readUntil(const TradeData& state, const std::atomic<bool>& done) {
    ReaderTally tally;
    while (!done.load()) {
        const TradeStateSnapshot snapshot = state.snapshot();
        if (snapshot.clientType.empty()) continue;  // before the first login
        ++tally.reads;
        if (snapshot.tradeUser != userOf(snapshot.clientType)) ++tally.mismatches;

        // What a transport does with the snapshot: encode the login of that broker type.
        auto codec = TradeBrokerType::newCodec(snapshot.clientType);
        codec->setTradeState(snapshot);
        if (const auto client = state.client()) codec->setAccount(client->getAccount());
        TUserTradeLogin login;
        login.setReqUser(snapshot.tradeUser);
        const std::string param = codec->codeContext(login).param();
        const bool tagged = param.size() >= 7 && param.compare(param.size() - 7, 7, "ZSSV2.0") == 0;
        if (tagged != (snapshot.clientType == "zss4")) ++tally.wrongLogins;

        (void)state.tradeCodeTable();
        (void)state.exportWithObjectForKey(TradeData::kUserAccount);
        (void)state.isLogin();
    }
    return tally;
}

TEST(TradeDataConcurrency, ReadersSeeWholeLoginsWhileTheGuiThreadLogsInAgain) {
    test::UserDefaultsSandbox sandbox;
    TradeData state;
    std::atomic<bool> done{false};
    std::vector<ReaderTally> tallies(4);
    std::vector<std::thread> readers;
    for (auto& tally : tallies) readers.emplace_back([&] { tally = readUntil(state, done); });

    for (int login = 0; login < 300; ++login) {
        const std::string type = kTypes[login % 4];
        auto client = Vesk3Client::newClient();
        client->set_account(test::tradeAccount());
        state.setLogin(client, type, userOf(type), "pw");
        state.setIsLogin(login % 2 == 0);
        state.setTradeCodeTable({std::make_shared<MarketV3>()});
        if (login % 50 == 0) state.importWithObject(userOf(type), TradeData::kUserAccount);
    }
    // Let every reader see the last login at least once before stopping.
    while (state.snapshot().clientType.empty()) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    done = true;
    for (auto& reader : readers) reader.join();

    for (const ReaderTally& tally : tallies) {
        EXPECT_GT(tally.reads, 0);
        EXPECT_EQ(tally.mismatches, 0);
        EXPECT_EQ(tally.wrongLogins, 0);
    }
    EXPECT_EQ(state.snapshot().clientType, "zss4");
    EXPECT_EQ(textAt(state.exportWithObjectForKey(TradeData::kUserAccount)), userOf("zss3"));
}

}  // namespace
}  // namespace nuvela
