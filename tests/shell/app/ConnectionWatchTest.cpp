// The lost-connection warning: which long quote connection is down and since when, from
// its unplanned end until its next good logon, and how the main window's title bar says so.
#include "AppTestSupport.h"

#include "foundation/ServerClock.h"
#include "platform/StringsTable.h"
#include "shell/ConnectionWatch.h"
#include "shell/MainView.h"
#include "shell/MainWindowController.h"
#include "shell/kit/APButton.h"
#include "shell/kit/APLabel.h"
#include "shell/kit/APWindow.h"

#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

namespace nuvela {
namespace {

ConnectionStateEvent event(ConnectionRole role, ConnectionState state, int attempts = 0) {
    return ConnectionStateEvent{role, state, attempts};
}

constexpr int64_t kTenOClock = 4005885600;  // 2026-12-10 10:00:00 at the exchange, wire seconds

QString text(const char* key) { return QString::fromStdString(StringsTable::localized(key)); }

// The machine's zone (TZ) for the life of the object; the old one is put back.
class MachineZone {
public:
    explicit MachineZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~MachineZone() {
        if (old_) ::setenv("TZ", old_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> old_;
};

TEST(ConnectionWatch, TracksEachConnectionFromItsLossToItsNextGoodLogon) {
    int64_t now = kTenOClock;
    ConnectionWatch watch([&] { return now; });
    int changes = 0;
    watch.setChangedHandler([&] { ++changes; });
    using R = ConnectionRole;
    using S = ConnectionState;

    const int64_t futuresLost = now;
    watch.onConnectionState(event(R::Futures, S::Reconnecting));
    now += 7;
    watch.onConnectionState(event(R::Futures, S::Reconnecting, 1));  // a failed logon
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(watch.downSince(R::Futures), futuresLost) << "the prices froze at the loss, not at the retry";
    EXPECT_EQ(watch.downSince(R::Stock), std::nullopt);

    watch.onConnectionState(event(R::Stock, S::Reconnecting));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(watch.downSince(R::Stock), now);

    watch.onConnectionState(event(R::Futures, S::Connected));
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(watch.downSince(R::Futures), std::nullopt);
    EXPECT_TRUE(watch.anyDown());
    watch.onConnectionState(event(R::Futures, S::Connected));
    EXPECT_EQ(changes, 3) << "nothing new";

    watch.onConnectionState(event(R::Stock, S::Ended));
    EXPECT_TRUE(watch.downSince(R::Stock).has_value()) << "no logon follows an end on purpose: still frozen";
    watch.onConnectionState(event(R::Stock, S::Connected));
    EXPECT_FALSE(watch.anyDown());
    EXPECT_EQ(changes, 4);

    // The time of the connection's last push, as the event tells it, is believed over the clock.
    ConnectionStateEvent lost = event(R::Futures, S::Reconnecting);
    lost.pricesFrozenAt = kTenOClock - 90;
    watch.onConnectionState(lost);
    EXPECT_EQ(watch.downSince(R::Futures), kTenOClock - 90);
}

// The warning tells the exchange time at which the prices froze, the same text whatever
// the machine's zone: the time of the last push, or, with none received, the server clock.
TEST(ConnectionWarning, ShowsExchangeTimeInEveryMachineZone) {
    test::loadCatalogueOnce();
    const ServerClock::Date savedClock = ServerClock::getInstance().now();
    // 07:00:10 UTC is 15:00:10 at the exchange.
    ServerClock::getInstance().set(ServerClock::Date(std::chrono::seconds(1796972410)));
    for (const char* zone : {"UTC", "Asia/Shanghai"}) {
        const MachineZone scope(zone);
        auto controller = std::make_unique<MainWindowController>();
        controller->showWindow();
        MainView& view = *controller->mainView();
        APLabel& warning = *view.connectionWarning();

        ConnectionStateEvent futures = event(ConnectionRole::Futures, ConnectionState::Reconnecting);
        futures.pricesFrozenAt = kTenOClock + 4 * 3600 + 59 * 60 + 58;  // the last push, 14:59:58
        view.connectionListener().onConnectionState(futures);
        EXPECT_TRUE(warning.isVisible()) << zone;
        EXPECT_TRUE(warning.text().endsWith(QStringLiteral("14:59:58"))) << zone << ": " << warning.text().toStdString();

        view.connectionListener().onConnectionState(event(ConnectionRole::Futures, ConnectionState::Connected));
        EXPECT_TRUE(warning.isHidden()) << zone;
        // A stock connection lost before any push: the server clock's last report.
        view.connectionListener().onConnectionState(event(ConnectionRole::Stock, ConnectionState::Reconnecting));
        EXPECT_TRUE(warning.isVisible()) << zone;
        EXPECT_TRUE(warning.text().startsWith(text("stockLinkDown"))) << zone;
        EXPECT_TRUE(warning.text().endsWith(QStringLiteral("15:00:10"))) << zone << ": " << warning.text().toStdString();
    }
    ServerClock::getInstance().set(savedClock);
}

// Both connections down: one warning per connection, futures first, each with its time,
// in the title bar left of the window buttons.
TEST(ConnectionWarning, NamesEachLostConnectionAndGoesWhenBothAreBack) {
    test::loadCatalogueOnce();
    auto controller = std::make_unique<MainWindowController>();
    controller->showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->window()));
    MainView& view = *controller->mainView();
    APLabel& warning = *view.connectionWarning();
    EXPECT_TRUE(warning.isHidden());

    view.connectionListener().onConnectionState(event(ConnectionRole::Stock, ConnectionState::Reconnecting));
    view.connectionListener().onConnectionState(event(ConnectionRole::Futures, ConnectionState::Reconnecting));
    EXPECT_TRUE(warning.isVisible());
    const QString shown = warning.text();
    EXPECT_TRUE(shown.startsWith(text("futuresLinkDown"))) << shown.toStdString();
    EXPECT_GT(shown.indexOf(text("stockLinkDown")), 0) << shown.toStdString();
    EXPECT_EQ(shown.count(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d:\\d\\d"))), 2);
    EXPECT_LE(warning.fontMetrics().horizontalAdvance(shown), warning.width()) << "text cut";
    EXPECT_LT(warning.geometry().right(), view.buttonWithTag(kTagMinimize)->geometry().left());
    EXPECT_NE(warning.palette().color(QPalette::WindowText), QColor(Qt::white)) << "a warning colour";

    view.connectionListener().onConnectionState(event(ConnectionRole::Futures, ConnectionState::Connected));
    EXPECT_TRUE(warning.text().startsWith(text("stockLinkDown"))) << warning.text().toStdString();
    view.connectionListener().onConnectionState(event(ConnectionRole::Stock, ConnectionState::Connected));
    EXPECT_TRUE(warning.isHidden());
}

}  // namespace
}  // namespace nuvela
