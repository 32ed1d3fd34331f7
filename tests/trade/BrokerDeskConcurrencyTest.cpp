// The HTTP servers answer on several threads at once: the desk must keep every order,
// number and record once, and the funds must add up afterwards. A backlog holds an order
// on its own thread while the others are answered.
#include "DeskSession.h"

#include <gtest/gtest.h>

#include <chrono>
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

TEST(BrokerDeskThreads, AHeldOrderIsTakenOnlyAfterItsWaitWhileOtherRequestsAreAnswered) {
    using namespace std::chrono_literals;
    using Clock = std::chrono::steady_clock;
    test::DeskSession session("hs", BrokerTransport::Http);
    BrokerDesk& desk = session.desk();
    const auto ask = [&desk](const std::string& param) { return desk.answer({BrokerTransport::Http, "/Go", param}).text; };
    ASSERT_NE(ask("0|0|8001|pw1|").find("成功"), std::string::npos);
    const std::string order = "1|cu1209|1|61300|1|1||8001|pw1";
    const std::string list = "11|8001|pw1|";

    // A wait that runs out: the order is answered and pushed no sooner.
    desk.holdOrders(300ms);
    const auto sent = Clock::now();
    EXPECT_NE(ask(order).find("委托成功"), std::string::npos);
    EXPECT_GE(Clock::now() - sent, 300ms);
    ASSERT_EQ(session.records().size(), 2u) << "accepted and filled, once";

    // A long wait: the list is answered meanwhile and holds nothing new; a release ends it.
    desk.holdOrders(60s);
    std::string answered;
    std::thread placing([&] { answered = ask(order); });
    while (desk.waitingOrderCount() == 0) std::this_thread::sleep_for(1ms);
    const std::string during = ask(list);
    EXPECT_EQ(during.find("|a;2;"), std::string::npos) << during;
    EXPECT_NE(during.find("|c;1;"), std::string::npos) << during;
    EXPECT_EQ(session.records().size(), 2u) << "nothing pushed while it waits";
    const auto released = Clock::now();
    desk.releaseHeldOrders();
    placing.join();
    EXPECT_LT(Clock::now() - released, 5s);
    EXPECT_EQ(answered, "委托成功,委托号:2");
    EXPECT_EQ(desk.waitingOrderCount(), 0);
    EXPECT_NE(ask(list).find("|c;2;"), std::string::npos);

    // Held once only; an empty answer is the answer of an order carried out all the same.
    EXPECT_EQ(ask(order), "委托成功,委托号:3");
    desk.answerOrdersEmpty();
    EXPECT_EQ(ask(order), "");
    EXPECT_NE(ask(list).find("|c;4;"), std::string::npos);
    EXPECT_EQ(ask(order), "委托成功,委托号:5");

    // A backlog from the second order on: the first goes at once, the second waits.
    desk.holdOrders(300ms, 1, 1);
    auto asked = Clock::now();
    EXPECT_EQ(ask(order), "委托成功,委托号:6");
    EXPECT_LT(Clock::now() - asked, 250ms);
    asked = Clock::now();
    EXPECT_EQ(ask(order), "委托成功,委托号:7");
    EXPECT_GE(Clock::now() - asked, 300ms);
    asked = Clock::now();
    EXPECT_EQ(ask(order), "委托成功,委托号:8");
    EXPECT_LT(Clock::now() - asked, 250ms);
}

}  // namespace
}  // namespace nuvela
