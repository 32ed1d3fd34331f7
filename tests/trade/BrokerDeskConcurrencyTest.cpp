// The HTTP servers answer on several threads at once: the desk must keep every order,
// number and record once, and the funds must add up afterwards.
#include "DeskSession.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace nuvela {
namespace {

TEST(BrokerDeskThreads, ConcurrentOrdersAreEachNumberedFilledAndRecordedOnce) {
    constexpr int kThreads = 6;
    constexpr int kOrdersEach = 40;
    test::DeskSession session("hs", BrokerTransport::Http);
    BrokerDesk& desk = session.desk();
    desk.addAccount(AccountSetup{"9001", "pw9", 100'000'000 * kDeskScale});
    ASSERT_NE(desk.answer({BrokerTransport::Http, "/Go", "0|0|9001|pw9|"}).text.find("成功"), std::string::npos);

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&desk, &session, t] {
            for (int i = 0; i < kOrdersEach; ++i) {
                // Half fill at once; the others rest until the price comes down.
                const char* price = (i % 2 == 0) ? "61300" : "61100";
                desk.answer({BrokerTransport::Http, "/Go",
                             std::string("1|cu1209|1|") + price + "|1|1||9001|pw9"});
                if (t == 0 && i == kOrdersEach / 2) session.market().setPrice("cu1209", 61100 * kDeskScale);
                desk.answer({BrokerTransport::Http, "/Go", "14|9001|pw9|"});
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    desk.sweep();

    std::set<std::string> accepted;
    int filled = 0;
    for (const auto& record : session.records()) {
        if (record[0] == "a") {
            EXPECT_TRUE(accepted.insert(record[1]).second) << "entrust " << record[1] << " twice";
        }
        if (record[0] == "c") ++filled;
    }
    EXPECT_EQ(accepted.size(), static_cast<std::size_t>(kThreads * kOrdersEach));
    EXPECT_EQ(filled, kThreads * kOrdersEach);
    const std::string positions = desk.answer({BrokerTransport::Http, "/Go", "13|9001|pw9|"}).text;
    EXPECT_NE(positions.find("|cu1209;买入;240;"), std::string::npos) << positions;
    EXPECT_TRUE(desk.refusals().empty());
}

}  // namespace
}  // namespace nuvela
