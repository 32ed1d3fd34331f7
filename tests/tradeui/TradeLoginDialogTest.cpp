// The trade login dialog against broker gateways over the real transports.
#include "TradeUiFixture.h"

#include "platform/UserDefaults.h"
#include "shell/kit/APSpinner.h"
#include "trade/TradeData.h"
#include "tradeui/TradeLoginWindowController.h"
#include "tradeui/TradeNotifications.h"
#include "tradeui/TradeServerWindowController.h"
#include "tradeui/TradeText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>

namespace nuvela::test {
namespace {

using namespace std::chrono_literals;
using Phase = TradeLoginWindowController::Phase;

// Shared ground for the tests below. They drive a real dialog against gateways and then read the
// outcome from the TradeData singleton, the same object the dialog writes to, so a value checked
// after a login is what the dialog left there.
class TradeLoginDialogTest : public TradeUiFixture {
protected:
    // The base set-up comes first because the catalogue is loaded into the environment it
    // prepares.
    void SetUp() override {
        TradeUiFixture::SetUp();
        loadCatalogue();
    }

    // Shown with show() rather than exec(), so control returns at once and the test pumps the
    // events itself. The caller owns the dialog, and dropping the pointer deletes it even while a
    // login is in flight.
    std::unique_ptr<TradeLoginWindowController> openDialog() {
        auto dialog = std::make_unique<TradeLoginWindowController>();
        dialog->show();
        return dialog;
    }

    // Replaces both fields. It has to be called again before another try, since a sent login
    // empties the password field. The texts go through fromLatin1, so they must stay within
    // Latin-1.
    static void fill(TradeLoginWindowController& dialog, const char* user, const char* password) {
        dialog.nameField()->setText(QString::fromLatin1(user));
        dialog.passField()->setText(QString::fromLatin1(password));
    }

    // Flattens the table market by market and keeps the order of products within each, so
    // comparing the result checks order as well as content.
    static std::vector<std::string> codesOf(const std::vector<MarketPtr>& table) {
        std::vector<std::string> codes;
        for (const auto& market : table)
            for (const auto& product : market->productCodeArray()) codes.push_back(product->Alias());
        return codes;
    }

    // Empty when nothing is stored under the key. The two typed readers below also give an empty
    // result when the value has another type, so comparing them with a filled optional checks
    // presence, type and value in one step.
    static std::optional<TradeData::Value> stored(const char* key) {
        return TradeData::getInstance().exportWithObjectForKey(key);
    }
    static std::optional<int64_t> storedNumber(const char* key) {
        const auto value = stored(key);
        if (value && std::holds_alternative<int64_t>(*value)) return std::get<int64_t>(*value);
        return std::nullopt;
    }
    static std::optional<std::string> storedText(const char* key) {
        const auto value = stored(key);
        if (value && std::holds_alternative<std::string>(*value)) return std::get<std::string>(*value);
        return std::nullopt;
    }
};

struct TransportCase {
    const char* type;
    BrokerTransport transport;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TransportCase. A failing case is then shown as, for example, jsd/HTTP instead of raw bytes.
void PrintTo(const TransportCase& c, std::ostream* out) {
    *out << c.type << (c.transport == BrokerTransport::Http ? "/HTTP" : "/TCP");
}

class TradeLoginOverTransport : public TradeLoginDialogTest, public ::testing::WithParamInterface<TransportCase> {};

TEST_P(TradeLoginOverTransport, LogsInThenStoresTheTradeCodeTableAndCloses) {
    BrokerGateway gateway(GetParam().type, GetParam().transport);
    useSites({gateway.site("经纪商甲")});
    int longons = 0;
    QObject listening;  // ends the connection with the test
    // The lambda writes to longons by reference. Because listening is declared after the counter,
    // it is destroyed first, and the connection is gone before the counter is.
    QObject::connect(&TradeNotifications::getInstance(), &TradeNotifications::longon, &listening, [&] { ++longons; });
    auto dialog = openDialog();
    fill(*dialog, kUser, kPassword);
    QTest::mouseClick(dialog->loginButton(), Qt::LeftButton);
    // No events have been pumped since the click, so these three checks show that the press itself
    // starts the spinner, disables the button and empties the password, without waiting for an
    // answer.
    EXPECT_TRUE(dialog->progress()->isAnimating());
    EXPECT_FALSE(dialog->loginButton()->isEnabled());
    EXPECT_TRUE(dialog->passField()->text().isEmpty()) << "the password is not kept in the field once sent";

    // Hiding is the sign that the whole login is over, code table included. The checks below mean
    // nothing before that, hence the assertion.
    ASSERT_TRUE(pumpUntil([&] { return !dialog->isVisible(); }));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    TradeData& state = TradeData::getInstance();
    EXPECT_TRUE(state.isLogin());
    EXPECT_EQ(state.tradeUser(), kUser);
    EXPECT_EQ(state.clientType(), GetParam().type);
    EXPECT_EQ(codesOf(state.tradeCodeTable()), (std::vector<std::string>{"cu2503", "rb2505"}));
    EXPECT_FALSE(dialog->progress()->isAnimating());
    ASSERT_TRUE(settle());
    EXPECT_EQ(gateway.exchangeCount(), 2u) << "the login, then the code table";
    // Remember box on: the account and the server are remembered, and the login announced.
    EXPECT_EQ(storedNumber(TradeData::kUserSave), std::optional<int64_t>(0));
    EXPECT_EQ(storedText(TradeData::kUserAccount), std::optional<std::string>(kUser));
    const auto site = stored(TradeData::kUserTradeSite);
    ASSERT_TRUE(site && std::holds_alternative<TradeSite>(*site));
    // The port is kept as text in a site, so the gateway's number is converted before the
    // comparison.
    EXPECT_EQ(std::get<TradeSite>(*site).port(), std::to_string(gateway.port()));
    EXPECT_EQ(longons, 1);
    // Searches the whole defaults text, not one key, so a password stored under any name would be
    // found.
    EXPECT_EQ(defaultsText().find(kPassword), std::string::npos);
}

// The type alone becomes the test name suffix, so each row needs a different type made of
// characters GoogleTest allows in a name. The rows cover HTTP once and TCP twice.
INSTANTIATE_TEST_SUITE_P(Brokers, TradeLoginOverTransport,
                         ::testing::Values(TransportCase{"jsd", BrokerTransport::Http},
                                           TransportCase{"hs", BrokerTransport::Tcp},
                                           TransportCase{"zss4", BrokerTransport::Tcp}),
                         [](const auto& info) { return std::string(info.param.type); });

TEST_F(TradeLoginDialogTest, ARefusedLoginMakesOneExchangeClearsTheLoginAndStaysOpen) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    useSites({gateway.site("经纪商甲")});
    // An earlier login in force ends with the refusal.
    TradeData::getInstance().setLogin(nullptr, "jsd", "earlier", "earlier-pw");
    // Marks the earlier login as in force, so the later checks for a false flag and empty texts
    // can tell a cleared state from one that was never set.
    TradeData::getInstance().setIsLogin(true);
    auto dialog = openDialog();
    fill(*dialog, kUser, "wrong-password");
    QTest::mouseClick(dialog->loginButton(), Qt::LeftButton);
    // Waits for the phase, not for the window to hide, because a refused dialog stays open. The
    // click has already moved the phase away from Idle, so this cannot pass before the answer.
    ASSERT_TRUE(pumpUntil([&] { return dialog->phase() == Phase::Idle; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(gateway.exchangeCount(), 1u) << "no code-table query after a refusal";
    TradeData& state = TradeData::getInstance();
    EXPECT_FALSE(state.isLogin());
    EXPECT_EQ(state.client(), nullptr);
    EXPECT_EQ(state.tradeUser(), "");
    EXPECT_EQ(state.tradePassword(), "");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->loginButton()->isEnabled());
    EXPECT_FALSE(dialog->progress()->isAnimating());
    EXPECT_EQ(dialog->textField()->text(), TradeText::of("loginFailedTip"));
    EXPECT_TRUE(dialog->textField()->styleSheet().contains("red"));
    EXPECT_FALSE(stored(TradeData::kUserAccount).has_value());

    // Another try in the same dialog works, and the line keeps its colour meanwhile.
    fill(*dialog, kUser, kPassword);
    QTest::mouseClick(dialog->loginButton(), Qt::LeftButton);
    // Checked before any event is pumped: starting a new try does not reset the style left by the
    // refusal.
    EXPECT_TRUE(dialog->textField()->styleSheet().contains("red"));
    ASSERT_TRUE(pumpUntil([&] { return !dialog->isVisible(); }));
    // The reference taken after the refusal still serves here, because it names the singleton and
    // not a copy of its state.
    EXPECT_TRUE(state.isLogin());
}

TEST_F(TradeLoginDialogTest, ADoublePressLogsInOnce) {
    BrokerGateway gateway("hs", BrokerTransport::Tcp);
    // Keeps the first login unanswered while the next two presses are made. With an instant answer
    // they might come after it and prove nothing.
    gateway.setDelay(100ms);
    useSites({gateway.site("经纪商乙")});
    auto dialog = openDialog();
    fill(*dialog, kUser, kPassword);
    QTest::mouseClick(dialog->loginButton(), Qt::LeftButton);
    // The first press emptied this field. Without a new password the further presses could be
    // stopped for the missing password, and the guard against a second login would go untested.
    dialog->passField()->setText(QString::fromLatin1(kPassword));
    QTest::mouseClick(dialog->loginButton(), Qt::LeftButton);
    dialog->pressLogin();  // even past the disabled button
    ASSERT_TRUE(pumpUntil([&] { return !dialog->isVisible(); }));
    ASSERT_TRUE(settle());
    const auto params = gateway.params();
    ASSERT_EQ(params.size(), 2u) << "one login and one code-table query";
    // The count alone would also fit the same login sent twice; differing parameters rule that
    // out.
    EXPECT_NE(params[0], params[1]);
    EXPECT_TRUE(TradeData::getInstance().isLogin());
}

TEST_F(TradeLoginDialogTest, CancelWhileTheLoginIsInFlightDropsTheLateAnswer) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    // Long enough for Cancel to be pressed while the answer is still outstanding.
    gateway.setDelay(300ms);
    useSites({gateway.site("经纪商甲")});
    // A copy, taken before the login, so it does not follow later changes to the table.
    const std::vector<MarketPtr> before = TradeData::getInstance().tradeCodeTable();
    auto dialog = openDialog();
    fill(*dialog, kUser, kPassword);
    QTest::mouseClick(dialog->loginButton(), Qt::LeftButton);
    ASSERT_EQ(dialog->phase(), Phase::LoggingIn);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->progress()->isAnimating());
    ASSERT_TRUE(settle());
    // Gives a late answer, or a code-table query wrongly started by it, time to show up before the
    // exchanges are counted.
    pumpFor(50ms);
    EXPECT_EQ(gateway.exchangeCount(), 1u) << "the broker accepted, but nobody asked for the code table";
    TradeData& state = TradeData::getInstance();
    EXPECT_FALSE(state.isLogin());
    EXPECT_EQ(state.client(), nullptr);
    EXPECT_EQ(state.tradePassword(), "");
    EXPECT_EQ(state.tradeCodeTable().size(), before.size());
    EXPECT_FALSE(stored(TradeData::kUserAccount).has_value()) << "the dropped success stored nothing";
}

TEST_F(TradeLoginDialogTest, ADialogDeletedBeforeItsAnswerLetsTheAnswerGoBy) {
    BrokerGateway gateway("zss4", BrokerTransport::Tcp);
    gateway.setDelay(200ms);
    useSites({gateway.site("经纪商丙")});
    auto dialog = openDialog();
    fill(*dialog, kUser, kPassword);
    dialog->pressLogin();
    // Destroys the dialog with its exchange still running. The answer then arrives with no dialog
    // behind it, and pumping afterwards would bring out a callback that still reached for it.
    dialog.reset();
    ASSERT_TRUE(settle());
    pumpFor(50ms);
    EXPECT_EQ(gateway.exchangeCount(), 1u);
    EXPECT_FALSE(TradeData::getInstance().isLogin());
}

TEST_F(TradeLoginDialogTest, AStalledGatewayStopsTheSpinnerAtTheDeadline) {
    // Starts from the current values and changes just the deadline, so the other timings stay as
    // they were. It is set before the login starts, so that the exchange runs under it.
    Timing timing = Timing::current();
    timing.exchangeDeadline = 400ms;
    Timing::set(timing);
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    gateway.stall();
    useSites({gateway.site("经纪商甲")});
    auto dialog = openDialog();
    fill(*dialog, kUser, kPassword);
    const auto start = std::chrono::steady_clock::now();
    dialog->pressLogin();
    EXPECT_TRUE(dialog->progress()->isAnimating());
    // The wait limit is larger than the 3000 ms bound checked below, so a spinner that stops late
    // is reported as a wrong duration and not merely as a timeout.
    ASSERT_TRUE(pumpUntil([&] { return !dialog->progress()->isAnimating(); }, 5000ms));
    const auto waited = std::chrono::steady_clock::now() - start;
    // The lower bound sits 20 ms under the 400 ms deadline to allow for timer granularity. The
    // upper one is loose, so a slow machine does not fail the test.
    EXPECT_GE(waited, 380ms);
    EXPECT_LT(waited, 3000ms);
    EXPECT_FALSE(TradeData::getInstance().isLogin());
    // Silence is no refusal: the cause is said, not the account-and-password hint.
    EXPECT_EQ(dialog->textField()->text(),
              TradeText::of("loginFailedCause") + TradeText::ofFailure(TradeTransportFailure::TimedOut));
    EXPECT_TRUE(dialog->loginButton()->isEnabled());
}

TEST_F(TradeLoginDialogTest, NothingIsSentOrWrittenWithoutAPasswordOrToAServerThatIsNoServer) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    TradeSite badPort = gateway.site("端口有误");
    // A real port with letters behind it, such as 40123abc. A number parser that stops at the
    // first non-digit would accept it and reach the gateway.
    badPort.setPort(std::to_string(gateway.port()) + "abc");
    TradeSite badHost = gateway.site("地址有误");
    // A real address followed by a path and a query. Pasted into a URL unchecked, it would still
    // lead to this host but with a different request.
    badHost.setIp(std::string("127.0.0.1/Go?x="));
    useSites({gateway.site("经纪商甲"), badPort, badHost});
    auto dialog = openDialog();
    // The snapshot is taken after the dialog has opened, because opening may itself write the
    // server list. What differs later can then come only from the presses.
    const bool fileBefore = defaultsFileExists();
    const std::string textBefore = defaultsText();

    fill(*dialog, kUser, "");
    dialog->pressLogin();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].informative, TradeText::of("lablePassTip"));

    // Entries 1 and 2 are the bad port and the bad host. The password alert is already in the
    // list, so entry 1 must bring the count to 2 and entry 2 to 3.
    for (int entry : {1, 2}) {
        dialog->serverBox()->setCurrentIndex(entry);
        fill(*dialog, kUser, kPassword);
        dialog->pressLogin();
        ASSERT_EQ(alerts.size(), static_cast<std::size_t>(entry + 1));
        EXPECT_EQ(alerts.back().informative, TradeText::of("tradeSiteInvalid"));
        EXPECT_EQ(dialog->phase(), Phase::Idle);
    }
    ASSERT_TRUE(settle());
    EXPECT_EQ(gateway.exchangeCount(), 0u);
    EXPECT_EQ(TradeData::getInstance().client(), nullptr);
    EXPECT_EQ(defaultsFileExists(), fileBefore);
    EXPECT_EQ(defaultsText(), textBefore) << "not even \"user_save\" is written";
}

TEST_F(TradeLoginDialogTest, WithTheRememberBoxOffNothingIsRememberedOrAnnounced) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    useSites({gateway.site("经纪商甲")});
    // Written before the dialog opens, which is when the box takes its state. A stored 1 means the
    // box is off and 0 means it is on.
    TradeData::getInstance().importWithObject(int64_t{1}, TradeData::kUserSave);
    int longons = 0;
    auto listening = std::make_unique<QObject>();  // the connection ends with it
    QObject::connect(&TradeNotifications::getInstance(), &TradeNotifications::longon, listening.get(), [&] { ++longons; });
    auto dialog = openDialog();
    EXPECT_FALSE(dialog->saveButton()->isChecked());
    // isSave() runs opposite to the box: true while it is unchecked, matching the stored 1. Code
    // that reads it as "remember" would do the reverse.
    EXPECT_TRUE(dialog->isSave());
    fill(*dialog, kUser, kPassword);
    dialog->pressLogin();
    ASSERT_TRUE(pumpUntil([&] { return !dialog->isVisible(); }));
    EXPECT_TRUE(TradeData::getInstance().isLogin());
    EXPECT_FALSE(stored(TradeData::kUserAccount).has_value());
    EXPECT_FALSE(stored(TradeData::kUserTradeSite).has_value());
    EXPECT_EQ(storedNumber(TradeData::kUserSave), std::optional<int64_t>(1));
    EXPECT_EQ(longons, 0);
    // Ends the counting here, since the next login is made with the box on and is no longer part
    // of the zero expected above.
    listening.reset();

    // Switching the box on again remembers the next login.
    auto again = openDialog();
    EXPECT_TRUE(again->nameField()->text().isEmpty());
    // click() toggles the box from off to on, after which isSave() turns false and the next login
    // stores 0.
    again->saveButton()->click();
    EXPECT_FALSE(again->isSave());
    fill(*again, kUser, kPassword);
    again->pressLogin();
    ASSERT_TRUE(pumpUntil([&] { return !again->isVisible(); }));
    EXPECT_EQ(storedText(TradeData::kUserAccount), std::optional<std::string>(kUser));
    EXPECT_EQ(storedNumber(TradeData::kUserSave), std::optional<int64_t>(0));
}

TEST_F(TradeLoginDialogTest, TheRememberedServerIsCurrentEvenWhenTheListNoLongerNamesIt) {
    BrokerGateway gateway("hs", BrokerTransport::Tcp);
    BrokerGateway other("jsd", BrokerTransport::Http);
    useSites({other.site("其他一"), other.site("其他二")});

    // First start: the first server is selected and current.
    auto first = openDialog();
    EXPECT_EQ(first->serverBox()->currentIndex(), 0);
    ASSERT_NE(first->currentSite(), nullptr);
    EXPECT_EQ(first->currentSite()->name(), std::string("其他一"));
    EXPECT_TRUE(first->nameField()->text().isEmpty());
    EXPECT_TRUE(first->saveButton()->isChecked());

    // A remembered server that the list no longer names: nothing selected, and the login
    // goes to the remembered address.
    TradeData::getInstance().importWithObject(gateway.site("已删除的服务器"), TradeData::kUserTradeSite);
    TradeData::getInstance().importWithObject(std::string(kUser), TradeData::kUserAccount);
    auto dialog = openDialog();
    // An index of -1 is how a combo box says that nothing is selected. The dialog still has a
    // server to use, as the login below shows.
    EXPECT_EQ(dialog->serverBox()->currentIndex(), -1);
    EXPECT_EQ(dialog->nameField()->text(), QString::fromLatin1(kUser));
    dialog->passField()->setText(QString::fromLatin1(kPassword));
    dialog->pressLogin();
    ASSERT_TRUE(pumpUntil([&] { return !dialog->isVisible(); }));
    // Login and code table both went to the remembered address. The zero for the other gateway
    // shows there was no fallback to the first server listed.
    EXPECT_EQ(gateway.exchangeCount(), 2u);
    EXPECT_EQ(other.exchangeCount(), 0u);

    // A remembered server no connection could use is not current: the first one is.
    TradeSite unusable = gateway.site("其他二");
    // Above 65535, the highest TCP port. The site carries the name of the second list entry, so a
    // choice made by name would give index 1 and not the expected 0.
    unusable.setPort(std::string("70000"));
    TradeData::getInstance().importWithObject(unusable, TradeData::kUserTradeSite);
    auto third = openDialog();
    EXPECT_EQ(third->serverBox()->currentIndex(), 0);
    EXPECT_EQ(third->currentSite()->port(), std::to_string(other.port()));
}

TEST_F(TradeLoginDialogTest, OpeningTheDialogKeepsTheServerListInStepWithoutTouchingADamagedStore) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    useSites({gateway.site("经纪商甲"), gateway.site("经纪商乙")});
    {
        // A readable store is kept in step with the configured list, once.
        auto dialog = openDialog();
        // Nothing but opening the dialog has happened yet, so a list found here was written by the
        // opening.
        const auto servers = stored(TradeData::kUserServer);
        ASSERT_TRUE(servers && std::holds_alternative<std::vector<TradeSite>>(*servers));
        EXPECT_EQ(std::get<std::vector<TradeSite>>(*servers).size(), 2u);
    }
    const std::string inStep = defaultsText();
    // The returned pointer is not kept, so this dialog is destroyed at the end of the statement.
    // The unchanged text shows that a second opening writes nothing new.
    openDialog();
    EXPECT_EQ(defaultsText(), inStep);

    // A defaults file that does not read is left as it is, byte for byte.
    const std::string damaged = "{\"dictionary\": {\"root\": {\"user_account\": \"8001\"";
    {
        // Binary and truncating, so the file holds exactly these bytes. The inner block closes the
        // stream, which flushes it before the reload reads the file.
        std::ofstream out(sandbox->defaultsFile(), std::ios::binary | std::ios::trunc);
        out << damaged;
    }
    // The file is read again first and the dictionary after it. In the other order the dictionary
    // could be rebuilt from the values held before the damage.
    UserDefaults::getInstance().reload();
    TradeData::getInstance().reloadDictionary();
    auto dialog = openDialog();
    EXPECT_EQ(dialog->serverBox()->count(), 2);
    EXPECT_EQ(defaultsText(), damaged);
}

TEST_F(TradeLoginDialogTest, TheServerListRebuildsTheServerBoxAndChoosesTheCurrentServer) {
    BrokerGateway gateway("hs", BrokerTransport::Tcp);
    useSites({gateway.site("一号"), gateway.site("二号"), gateway.site("三号")});
    auto dialog = openDialog();
    ASSERT_EQ(dialog->currentSite()->name(), std::string("一号"));

    // In the list: delete the first server, choose the last, Cancel.
    QTimer::singleShot(0, [&] {
        // Runs from a zero timer queued before pressServer(), which handles events until the list
        // is closed. Steps written after that call would come too late to act on the open list.
        TradeServerWindowController* list = dialog->server();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->ipComboBox()->currentIndex(), 0);
        list->pressDelete();
        // After the deletion the list holds the former second and third servers, so index 1 is now
        // the third.
        list->ipComboBox()->setCurrentIndex(1);
        list->pressCancel();
    });
    dialog->pressServer();
    ASSERT_EQ(dialog->serverBox()->count(), 2);
    EXPECT_EQ(dialog->serverBox()->itemText(0), QStringLiteral("二号"));
    EXPECT_EQ(dialog->serverBox()->currentIndex(), 1);
    // Cancel kept both the deletion and the choice: the box was rebuilt with two entries and the
    // chosen one became current.
    EXPECT_EQ(dialog->currentSite()->name(), std::string("三号"));

    // The close box keeps what the list had; the list is kept between uses.
    TradeServerWindowController* kept = dialog->server();
    QTimer::singleShot(0, [&] {
        // Moves the choice to the other server before closing by the window's own close, so the
        // checks below can tell that this way out does not take the new choice over.
        dialog->server()->ipComboBox()->setCurrentIndex(0);
        dialog->server()->close();
    });
    dialog->pressServer();
    EXPECT_EQ(dialog->server(), kept);
    EXPECT_EQ(dialog->currentSite()->name(), std::string("三号"));
    EXPECT_EQ(dialog->serverBox()->currentIndex(), 1);
}

TEST_F(TradeLoginDialogTest, TheTradeNotificationsArriveOnTheGuiThread) {
    int longons = 0;
    int closes = 0;
    // Combined with each delivery, so one arrival on a wrong thread leaves it false for good.
    bool onGuiThread = true;
    QObject listening;  // ends the connections with the test
    QObject::connect(&TradeNotifications::getInstance(), &TradeNotifications::longon, &listening, [&] {
        ++longons;
        onGuiThread = onGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    QObject::connect(&TradeNotifications::getInstance(), &TradeNotifications::windowClose, &listening, [&] {
        ++closes;
        onGuiThread = onGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    std::thread worker([] {
        TradeNotifications::getInstance().post(QString::fromLatin1(TradeNotifications::kWindowClose));
        // A name that neither counted signal stands for; the final counts of one each show that it
        // raised neither.
        TradeNotifications::getInstance().post(QStringLiteral("Notification_Other"));
    });
    // Joined before any event is pumped, so both posts have been made by the time delivery is
    // awaited. The handlers are expected on the GUI thread, which is why plain counters are
    // enough.
    worker.join();
    TradeNotifications::getInstance().post(QString::fromLatin1(TradeNotifications::kLongon));
    EXPECT_EQ(longons, 1) << "posted on the GUI thread: at once";
    ASSERT_TRUE(pumpUntil([&] { return closes == 1; }));
    // Keeps pumping after the expected delivery so that a duplicate would still be counted.
    pumpFor(std::chrono::milliseconds(20));
    EXPECT_EQ(longons, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(onGuiThread);
}

TEST_F(TradeLoginDialogTest, NoPasswordAccountOrParamTextReachesStandardError) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    BrokerGateway line("zss4", BrokerTransport::Tcp);
    useSites({gateway.site("经纪商甲"), line.site("经纪商丙")});
    const std::string capture = home + "/stderr.txt";
    // Pushes out text buffered earlier, so that it goes to the real stream and not into the
    // capture.
    fflush(stderr);
    // Keeps a second descriptor for the original stream; it is the way back once descriptor 2 has
    // been replaced.
    const int saved = dup(STDERR_FILENO);
    const int file = open(capture.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    dup2(file, STDERR_FILENO);
    // Descriptor 2 now refers to the file by itself, so this one is no longer needed.
    close(file);
    {
        for (int entry : {0, 1}) {
            auto refused = openDialog();
            // Chosen explicitly, because the successful login of the first round changes which
            // server is remembered for the next dialog.
            refused->serverBox()->setCurrentIndex(entry);
            fill(*refused, kUser, "Wrong-s3cret-99");
            refused->pressLogin();
            // EXPECT and not ASSERT while the stream is redirected: an assertion would return from
            // the test before standard error is restored.
            EXPECT_TRUE(pumpUntil([&] { return refused->phase() == Phase::Idle; }));
            fill(*refused, kUser, kPassword);
            refused->pressLogin();
            EXPECT_TRUE(pumpUntil([&] { return !refused->isVisible(); }));
        }
        EXPECT_TRUE(settle());
    }
    // Flushed before the switch back; otherwise buffered text would miss the capture and escape
    // the search.
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::ifstream in(capture);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The refused login, the accepted one and the code table. It proves that real traffic took
    // place, so an absence of secrets is not just an absence of activity.
    EXPECT_EQ(gateway.exchangeCount(), 3u);
    for (const std::string& secret : {std::string(kPassword), std::string("Wrong-s3cret-99"), std::string(kUser)})
        EXPECT_EQ(written.find(secret), std::string::npos) << secret;
    // Searches for the parameters as the gateway received them, which catches a logged request
    // even where the password is not readable in it.
    for (const std::string& param : gateway.params()) EXPECT_EQ(written.find(param), std::string::npos) << param;
}

}  // namespace
}  // namespace nuvela::test
