#pragma once
// The real start path against loopback fakes: a temporary home, a bundle copy whose
// config.xml points at a fake boot server, fake futures and stock quote servers (logon
// desks and markets answering the code tables) and a fake update server; scaled-down
// timing; the login window built as the program builds it.
#include "AppTestSupport.h"

#include "platform/Timing.h"
#include "shell/LoginWindowController.h"
#include "support/FakeQuoteServer.h"
#include "support/ReservedPort.h"
#include "support/boot/FakeBootServer.h"
#include "support/boot/FakeLogonDesk.h"
#include "support/protocol/FakeQuoteMarket.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace nuvela::test {

// The update server: "/version" answers `version`, "/missing" 404, "/stall" nothing until
// released, "/image" the installer bytes (or 500 when imageStatus says so), "/elsewhere"
// a redirect to "/version" under another host name.
class FakeUpdateServer {
public:
    FakeUpdateServer();
    ~FakeUpdateServer();
    std::string url(const std::string& path) const;
    // The answers may change while the server runs: its threads read them under a lock.
    void setVersion(std::string version);
    void setImageStatus(int status);
    const std::string image = "NUVELA-INSTALLER-IMAGE";
    std::atomic<int> imageRequests{0};

private:
    std::string version() const;
    int imageStatus() const;

    mutable std::mutex mAnswers;  // guards the two fields below
    std::string mVersion = "2000-01-01";
    int mImageStatus = 200;
    httplib::Server mServer;
    int mPort = 0;
    std::atomic<bool> mRelease{false};
    std::thread mThread;
};

class StartupFixture : public ::testing::Test {
protected:
    static constexpr uint32_t kFutureCode = 60001;
    static constexpr uint32_t kStockCode = 60002;

    void SetUp() override;
    void TearDown() override;

    // Builds the bundle copy and the login window; the update check starts at once.
    void openLoginWindow();
    // Answers of the two code tables, each after its delay.
    void answerCodeTables(Millis futuresDelay, Millis stockDelay);
    bool updateCheckDone();
    void pressLogin();

    std::string updatePath = "/version";
    // Run on the bundle copy before the login window is built (a test damages files there).
    std::function<void(const std::string& bundleDir)> prepareBundle;
    bool stockSiteUsable = true;

    std::unique_ptr<TemporaryHome> home;
    std::string bundleDir;
    FakeBootServer boot;
    // A test may stop the futures server and start it again: its port stays its own meanwhile.
    test::ReservedPort futuresPort = test::ReservedPort::take();
    FakeQuoteServer futures;
    FakeQuoteServer stock;
    std::unique_ptr<FakeLogonDesk> futuresDesk;
    std::unique_ptr<FakeLogonDesk> stockDesk;
    std::unique_ptr<FakeQuoteMarket> futuresMarket;
    std::unique_ptr<FakeQuoteMarket> stockMarket;
    std::unique_ptr<FakeUpdateServer> update;
    std::unique_ptr<LoginWindowController> login;
};

}  // namespace nuvela::test
