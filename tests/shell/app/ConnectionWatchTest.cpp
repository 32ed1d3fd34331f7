// The lost-connection warning: which long quote connection is down and since when, from
// its unplanned end until its next good logon, and how the main window's title bar says so.
#include "AppTestSupport.h"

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

#include <memory>

namespace nuvela {
namespace {

ConnectionStateEvent event(ConnectionRole role, ConnectionState state, int attempts = 0) {
    return ConnectionStateEvent{role, state, attempts};
}

TEST(ConnectionWatch, TracksEachConnectionFromItsLossToItsNextGoodLogon) {
    QDateTime now(QDate(2026, 12, 10), QTime(10, 0, 0));
    ConnectionWatch watch([&] { return now; });
    int changes = 0;
    watch.setChangedHandler([&] { ++changes; });
    using R = ConnectionRole;
    using S = ConnectionState;

    const QDateTime futuresLost = now;
    watch.onConnectionState(event(R::Futures, S::Reconnecting));
    now = now.addSecs(7);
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

    // An event that says when the connection was lost is believed over the clock.
    ConnectionStateEvent lost = event(R::Futures, S::Reconnecting);
    const QDateTime earlier(QDate(2026, 12, 10), QTime(9, 58, 30));
    lost.at = std::chrono::system_clock::time_point(std::chrono::milliseconds(earlier.toMSecsSinceEpoch()));
    watch.onConnectionState(lost);
    EXPECT_EQ(watch.downSince(R::Futures), earlier);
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
    const auto text = [](const char* key) { return QString::fromStdString(StringsTable::localized(key)); };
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
