// Soak: nuvela-sim runs with one client subscribed to every product of both code tables
// while the market clock runs fast across session opens, closes and a new trading day.
// The pushed quotes must stay sensible, snapshots and history must keep answering, and
// the program must stop cleanly with nothing from the sanitizers on its error output.
// The resident memory of the simulator at the start and the end, and the processor time it
// used over the run (as a share of one core), are printed and recorded.
//
//   NUVELA_SIM_SOAK_SECONDS  how long (default 10)
//   NUVELA_SIM_SOAK_SPEED    market clock speed (default 60)
//   NUVELA_SIM_SOAK_START    market start time (default "2026-12-07 20:58:00", so that the
//                            night session opens a new trading day early in the run)
#include "SimProcess.h"
#include "SimSession.h"
#include "SimTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

namespace nuvela {
namespace {

using namespace std::chrono_literals;
using simtest::SimProcess;
using simtest::SimSession;

std::string setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

std::vector<int32_t> allCodes(const std::vector<ProductDefinition>& products) {
    std::vector<int32_t> codes;
    for (const auto& product : products) codes.push_back(product.codeIndex);
    return codes;
}

bool mentionsSanitizer(const std::string& text) {
    for (const char* marker : {"AddressSanitizer", "LeakSanitizer", "ThreadSanitizer", "runtime error:"}) {
        if (text.find(marker) != std::string::npos) return true;
    }
    return false;
}

TEST(SimSoakTest, EveryProductSubscribedForTheWholeRun) {
    const int seconds = std::max(1, std::atoi(setting("NUVELA_SIM_SOAK_SECONDS", "10").c_str()));
    SimProcess sim;
    ASSERT_TRUE(sim.start({"--seed", "5", "--speed", setting("NUVELA_SIM_SOAK_SPEED", "60"), "--start",
                           setting("NUVELA_SIM_SOAK_START", "2026-12-07 20:58:00")}))
        << sim.errorOutput();
    const auto& catalogue = simtest::bundleCatalogue();
    long startKb = 0;
    long endKb = 0;
    double cpuShare = 0;
    int history = 0;
    {
        SimSession session(sim.ports());
        std::string error;
        ASSERT_TRUE(session.logIn(error)) << error;
        session.subscribe(0, allCodes(catalogue.futures()));
        session.subscribe(1, allCodes(catalogue.stocks()));
        auto& page = session.page();
        const int products = static_cast<int>(catalogue.futures().size() + catalogue.stocks().size());
        ASSERT_TRUE(session.runUntil([&] { return page.snapshots() == products; }, 30s)) << page.snapshots();
        startKb = sim.residentKb();
        const double cpuAtStart = sim.cpuSeconds();
        const auto runStart = std::chrono::steady_clock::now();

        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (int round = 0; std::chrono::steady_clock::now() < end; ++round) {
            session.runUntil([] { return false; }, 1s);
            // History on connections of their own, for a different product each time.
            const auto& product = catalogue.futures()[static_cast<std::size_t>(round) % catalogue.futures().size()];
            const auto bars = session.history(0, product.codeIndex, round % 3 + 2, -1, 100);
            ASSERT_TRUE(bars) << "no history answer in round " << round;
            EXPECT_EQ(bars->_resp_resCode(), 0);
            ++history;
            ASSERT_TRUE(page.violations().empty()) << page.violations().front();
        }
        endKb = sim.residentKb();
        const std::chrono::duration<double> ran = std::chrono::steady_clock::now() - runStart;
        cpuShare = (sim.cpuSeconds() - cpuAtStart) / ran.count();
        EXPECT_GT(page.pushFrames(), seconds);
        int rolled = 0;
        for (const auto& [key, watched] : page.watched()) rolled += watched.wholeQuotes > 0 ? 1 : 0;
        std::cout << "soak: " << seconds << " s, " << page.pushFrames() << " push frames, " << history
                  << " history answers, " << rolled << " products began a new trading day; nuvela-sim resident "
                  << startKb << " KiB at the start, " << endKb << " KiB at the end, using "
                  << static_cast<int>(cpuShare * 100 + 0.5) << "% of a core\n";
    }
    ::testing::Test::RecordProperty("ResidentStartKb", std::to_string(startKb));
    ::testing::Test::RecordProperty("ResidentEndKb", std::to_string(endKb));
    ::testing::Test::RecordProperty("CpuPercentOfACore", std::to_string(static_cast<int>(cpuShare * 100 + 0.5)));
    EXPECT_EQ(sim.stop(), 0) << sim.errorOutput();
    EXPECT_FALSE(mentionsSanitizer(sim.errorOutput())) << sim.errorOutput();
}

}  // namespace
}  // namespace nuvela
