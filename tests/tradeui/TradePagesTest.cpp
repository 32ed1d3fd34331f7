// The password and statement pages of the trade panel, against the stateful broker desk
// through the real transports.
#include "TradeUiFixture.h"

#include "quote/Vesk3Account.h"
#include "shell/kit/APSpinner.h"
#include "quote/Vesk3Client.h"
#include "trade/TFindHold.h"
#include "trade/TradeData.h"
#include "tradeui/TradeBillViewController.h"
#include "tradeui/TradeLoginWindowController.h"
#include "tradeui/TradeMainView.h"
#include "tradeui/TradeNotifications.h"
#include "tradeui/TradePasswordViewController.h"
#include "tradeui/TradeRequestTracker.h"
#include "tradeui/TradeText.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace nuvela::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Drives the panel's real widgets with clicks and typed text. A login leaves its state in the
// TradeData singleton; the positions query reads it back from there, so a test can alter TradeData
// between two queries and see what the broker makes of it.
class TradePagesTest : public TradeUiFixture {
protected:
    void SetUp() override {
        TradeUiFixture::SetUp();
        loadCatalogue();
    }

    // Logs in through the dialog the panel's login button opens.
    static void login(TradeMainView& panel, const QString& user, const QString& password) {
        // Queued before the click on purpose. The login is checked as soon as the click returns,
        // with no pumping between, so the zero timer has to fire in the event loop that runs while
        // the dialog is open. Queued after the click, it would come too late to fill the dialog.
        QTimer::singleShot(0, [&panel, user, password] {
            TradeLoginWindowController* dialog = panel.loginWindow();
            ASSERT_NE(dialog, nullptr);
            dialog->nameField()->setText(user);
            dialog->passField()->setText(password);
            dialog->pressLogin();
        });
        QTest::mouseClick(panel.loginButton(), Qt::LeftButton);
        // A failing ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(TradeData::getInstance().isLogin());
    }

    // A positions query with the login's user and password, as the positions tab sends it.
    static bool positionsQuerySucceeds() {
        // User and password are taken from TradeData at the moment of the call, while the client
        // carries its own account with a second copy of the password. Which copy reaches the wire
        // depends on the broker type.
        TradeRequestTracker tracker;
        const TradeData& state = TradeData::getInstance();
        auto query = std::make_shared<TFindHold>();
        query->setReqUser(state.tradeUser());
        query->setReqPassword(state.tradePassword());
        // Three outcomes: empty while no answer came, true, or false for a refusal. The callback
        // writes into this local, so the function has to pump before it returns. A missing answer
        // fails the EXPECT and is returned as false.
        std::optional<bool> success;
        tracker.send<TFindHold>(state.client(), query,
                                [&success](TFindHold& answered, Vesk3Context&) { success = answered.respIsSuccess(); });
        EXPECT_TRUE(pumpUntil([&] { return success.has_value(); }));
        return success.value_or(false);
    }

    // Returns right after the click without waiting for the broker. Callers choose what to wait
    // for: the alert when the change should succeed, isChanging() when a refusal shows none. The
    // old password typed is always the one the accounts start with.
    static void changePassword(TradePasswordViewController& page, const QString& typed, const QString& again) {
        page.oldPassField()->setText(QString::fromLatin1(kPassword));
        page.newPassField()->setText(typed);
        page.againPassField()->setText(again);
        QTest::mouseClick(page.okButton(), Qt::LeftButton);
    }

    // Comparing the whole list with a one-element vector also proves that no further alert was
    // raised.
    std::vector<QString> informatives() const {
        std::vector<QString> texts;
        for (const auto& alert : alerts) texts.push_back(alert.informative);
        return texts;
    }
};

// jsd writes the password from the client's account into every request; dd from the
// request's own field: after the change both must carry the new password.
TEST_F(TradePagesTest, AfterAPasswordChangeLaterRequestsCarryTheNewPassword) {
    for (const char* type : {"jsd", "dd"}) {
        SCOPED_TRACE(type);
        // The list outlives a round of the loop. With the first broker's alert still in it, the
        // wait for the second broker's alert would end at once.
        alerts.clear();
        BrokerGateway gateway(type, BrokerTransport::Http);
        useSites({gateway.site("经纪商甲")});
        TradeMainView panel(QRect(0, 0, 1000, 300));
        panel.show();
        login(panel, QString::fromLatin1(kUser), QString::fromLatin1(kPassword));
        ASSERT_TRUE(settle());
        const auto client = TradeData::getInstance().client();
        // Kept for the checks after the change: the client must hold a different account object,
        // this one must still have the old password, and it is put back later to try that password
        // again.
        const auto accountBefore = client->getAccount();

        panel.tabView()->setCurrentIndex(1);
        TradePasswordViewController& page = *panel.passView();
        changePassword(page, "N3w-pass-77", "N3w-pass-77");
        // Nothing has been pumped since the click, so the fields must be emptied by the click
        // itself and not by the broker's answer.
        EXPECT_TRUE(page.newPassField()->text().isEmpty());
        EXPECT_TRUE(page.againPassField()->text().isEmpty());
        EXPECT_TRUE(page.oldPassField()->text().isEmpty());
        ASSERT_TRUE(pumpUntil([&] { return !alerts.empty(); }));
        EXPECT_EQ(informatives(), std::vector<QString>{TradeText::of("passChangeOk")});

        EXPECT_EQ(TradeData::getInstance().tradePassword(), "N3w-pass-77");
        EXPECT_EQ(client->getAccount()->getPassword(), "N3w-pass-77");
        EXPECT_NE(client->getAccount(), accountBefore) << "the account is replaced, not changed in place";
        EXPECT_EQ(accountBefore->getPassword(), kPassword);
        EXPECT_EQ(client->getAccount()->getHost(), accountBefore->getHost());
        EXPECT_TRUE(positionsQuerySucceeds());

        // The desk holds the new password now: the old one is refused.
        TradeData::getInstance().setTradePassword(kPassword);
        // Both copies go back to the old password. With only TradeData reset, jsd would still send
        // the new one from the client's account; with only the account reset, dd would still send
        // it from the request's field. Either query would then succeed.
        client->set_account(accountBefore);
        EXPECT_FALSE(positionsQuerySucceeds());
        ASSERT_TRUE(settle());
    }
}

TEST_F(TradePagesTest, DifferingOrRefusedChangesLeaveThePasswordAsItWas) {
    BrokerGateway gateway("dd", BrokerTransport::Http);
    useSites({gateway.site("经纪商甲")});
    TradeMainView panel(QRect(0, 0, 1000, 300));
    TradePasswordViewController& page = *panel.passView();

    // No login: nothing is sent.
    changePassword(page, "abc", "abc");
    EXPECT_EQ(gateway.exchangeCount(), 0u);

    panel.show();
    login(panel, QString::fromLatin1(kUser), QString::fromLatin1(kPassword));
    ASSERT_TRUE(settle());
    // The login has exchanges of its own, so later counts are measured from here and not from
    // zero.
    const std::size_t afterLogin = gateway.exchangeCount();
    changePassword(page, "N3w-pass-77", "N3w-pass-78");
    ASSERT_TRUE(settle());
    EXPECT_EQ(gateway.exchangeCount(), afterLogin);
    // The alerts were not cleared since the test began, so this single entry also shows that the
    // attempt without a login raised none.
    EXPECT_EQ(informatives(), std::vector<QString>{TradeText::of("passConfigTip")});

    // A refusal shows nothing and keeps the password of the login.
    alerts.clear();
    gateway.answerWith("修改失败");
    changePassword(page, "N3w-pass-77", "N3w-pass-77");
    // A refusal raises no alert to wait for, so the end of the change is read from the page's own
    // flag.
    ASSERT_TRUE(pumpUntil([&] { return !page.isChanging(); }));
    ASSERT_TRUE(settle());
    // Exactly one more: the refused change reached the broker, the differing one before it did
    // not.
    EXPECT_EQ(gateway.exchangeCount(), afterLogin + 1);
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(TradeData::getInstance().tradePassword(), kPassword);
    EXPECT_EQ(TradeData::getInstance().client()->getAccount()->getPassword(), kPassword);
}

TEST_F(TradePagesTest, ARememberedLoginAddsItsAccountToTheList) {
    TradeMainView panel(QRect(0, 0, 1000, 300));
    // No client is needed: the test sends no request and looks only at the account list.
    TradeData::getInstance().setLogin(nullptr, "dd", "8001", "x");
    TradeNotifications::getInstance().post(QString::fromLatin1(TradeNotifications::kLongon));
    TradeNotifications::getInstance().post(QString::fromLatin1(TradeNotifications::kLongon));
    QComboBox* box = panel.passView()->userCombobox();
    // No event loop runs between the posts and this check, so the list must already be right when
    // it is read.
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(1), QStringLiteral("8001"));
    EXPECT_EQ(box->currentIndex(), 1);
}

class TradeStatementTest : public TradePagesTest {
protected:
    // The base set-up runs first; the folder is then made below the fixture's home. It has to
    // exist before a test lists it, because directory_iterator throws on a missing path.
    void SetUp() override {
        TradePagesTest::SetUp();
        folder = home + "/statements";
        fs::create_directories(folder);
    }

    // Queries the statement of the period and waits for it.
    static void query(TradeBillViewController& page, QDate begin, QDate end) {
        page.startDatePicker()->setDate(begin);
        page.endDatePicker()->setDate(end);
        QTest::mouseClick(page.findButton(), Qt::LeftButton);
        // Guards the wait below: if the click had not started a query, the spinner would already
        // be still and the wait would end at once, leaving the caller to check an old statement.
        EXPECT_TRUE(page.progress()->isAnimating());
        ASSERT_TRUE(pumpUntil([&] { return !page.progress()->isAnimating(); }));
    }

    // Lists the fixture's folder, not the one currently chosen on the page, and does not descend
    // into subfolders. The order is unspecified, so compare it directly only with lists of at most
    // one name.
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        return names;
    }

    std::string folder;
};

TEST_F(TradeStatementTest, TheFileIsNamedAfterTheQueriedAccountAndPeriodAndWrittenPrivately) {
    BrokerGateway gateway("jsd", BrokerTransport::Http);
    // The slash would be a path separator in a file name; the saved name must carry TR_7731
    // instead.
    const std::string user = "TR/7731";
    gateway.desk().addAccount(AccountSetup{user, kPassword});
    useSites({gateway.site("经纪商甲")});
    TradeMainView panel(QRect(0, 0, 1200, 300));
    panel.show();
    panel.tabView()->setCurrentIndex(2);
    TradeBillViewController& page = *panel.billView();
    page.setFolder(QString::fromStdString(folder));

    // Nothing to save yet: no file, no alert.
    QTest::mouseClick(page.saveButton(), Qt::LeftButton);
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(folderEntries().empty());

    // No login: the alert, nothing sent.
    QTest::mouseClick(page.findButton(), Qt::LeftButton);
    EXPECT_EQ(informatives(), std::vector<QString>{TradeText::of("noLogin")});
    EXPECT_EQ(gateway.exchangeCount(), 0u);
    alerts.clear();

    login(panel, QString::fromStdString(user), QString::fromLatin1(kPassword));
    ASSERT_TRUE(settle());
    query(page, QDate(2026, 3, 2), QDate(2026, 3, 5));
    ASSERT_TRUE(page.statement().has_value());
    // A copy, to compare with the file's bytes after the pickers have moved on.
    const std::string text = page.statement()->text;
    EXPECT_FALSE(text.empty());
    // QPlainTextEdit gives its lines back with a bare \n, so the CRLF pairs are folded before
    // comparing. The statement itself keeps them.
    EXPECT_EQ(page.textView()->toPlainText(), QString::fromStdString(text).replace("\r\n", "\n"));
    // The latest request must carry the period as yyyyMMdd: 2 March 2026 becomes 20260302.
    EXPECT_NE(gateway.params().back().find("20260302"), std::string::npos);
    EXPECT_NE(gateway.params().back().find("20260305"), std::string::npos);

    // The pickers move on after the query: the name still tells the period of the text.
    page.startDatePicker()->setDate(QDate(2026, 4, 1));
    page.endDatePicker()->setDate(QDate(2026, 4, 9));
    const std::string name = "[" + TradeText::of("statement").toStdString() + "]TR_7731-20260302-20260305.txt";
    for (int time = 0; time < 2; ++time) {  // the second save replaces the first
        alerts.clear();
        QTest::mouseClick(page.saveButton(), Qt::LeftButton);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].informative, QString::fromStdString(name) + TradeText::of("saveOk") + QStringLiteral("！"));
    }
    EXPECT_EQ(folderEntries(), std::vector<std::string>{name}) << "no temporary file is left behind";
    // Binary mode keeps the line ends as written, so the comparison is byte for byte.
    std::ifstream in(folder + "/" + name, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, text);
    struct stat info {};
    ASSERT_EQ(::stat((folder + "/" + name).c_str(), &info), 0);
    // The mask drops the file-type bits; what remains must be read and write for the owner and
    // nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A chosen folder that does not exist yet is made.
    alerts.clear();
    const std::string fresh = folder + "/fresh/sub";
    // Stands in for the folder dialog and answers with the fixed path, so the click needs no user.
    page.setFolderChooser([&](QWidget*, const QString&) { return std::optional<QString>(QString::fromStdString(fresh)); });
    QTest::mouseClick(page.folderButton(), Qt::LeftButton);
    EXPECT_EQ(page.folder().toStdString(), fresh);
    QTest::mouseClick(page.saveButton(), Qt::LeftButton);
    EXPECT_TRUE(fs::is_regular_file(fresh + "/" + name)) << (alerts.empty() ? std::string() : alerts[0].informative.toStdString());
    EXPECT_EQ(alerts.size(), 1u);

    // A folder that cannot take the file: "saveFailed", never "saveOk".
    alerts.clear();
    // Nothing can be created below a regular file, so the save fails whatever rights the test runs
    // with.
    page.setFolder(QString::fromStdString(folder + "/" + name));  // a file, not a folder
    QTest::mouseClick(page.saveButton(), Qt::LeftButton);
    EXPECT_EQ(informatives(), std::vector<QString>{TradeText::of("saveFailed")});

    // A new login empties the page.
    login(panel, QString::fromLatin1(kUser), QString::fromLatin1(kPassword));
    // The statement belongs to the account TR/7731. Kept, it would stand under another user's
    // login.
    EXPECT_FALSE(page.statement().has_value());
    EXPECT_TRUE(page.textView()->toPlainText().isEmpty());
    ASSERT_TRUE(settle());
}

TEST_F(TradeStatementTest, AFailedQueryKeepsTheStatementShown) {
    BrokerGateway gateway("dd", BrokerTransport::Http);
    useSites({gateway.site("经纪商甲")});
    TradeMainView panel(QRect(0, 0, 1200, 300));
    panel.show();
    login(panel, QString::fromLatin1(kUser), QString::fromLatin1(kPassword));
    ASSERT_TRUE(settle());
    TradeBillViewController& page = *panel.billView();
    query(page, QDate(2026, 3, 2), QDate(2026, 3, 5));
    ASSERT_TRUE(page.statement().has_value());
    // auto makes a copy here, so the comparison after the failed query is not made against the
    // page's own string.
    const auto shown = page.statement()->text;

    gateway.stall();  // the exchange runs into its deadline and fails
    // The helper waits only for the spinner to stop, which a failed query must bring about as
    // well.
    query(page, QDate(2026, 3, 6), QDate(2026, 3, 9));
    ASSERT_TRUE(page.statement().has_value());
    EXPECT_EQ(page.statement()->text, shown);
    // Text and period have to stay together: the file name is built from the statement's dates, so
    // a new date beside the old text would label it wrongly.
    EXPECT_EQ(page.statement()->beginDate, "20260302");
    EXPECT_EQ(page.textView()->toPlainText(), QString::fromStdString(shown).replace("\r\n", "\n"));
    ASSERT_TRUE(settle());
}

TEST(TradeStatementName, ControlCharactersAndSlashesNeverReachTheFileName) {
    // Each slash or control character becomes one underscore: tab, newline, carriage return and
    // DEL turn the fourth name into t_n_r__. Dots and the bytes of Chinese characters stay. The
    // third name gives its length, 3, because without it the string would end at the zero byte and
    // hold only x.
    const struct {
        std::string user;
        std::string safe;
    } cases[] = {{"8001", "8001"},
                 {"a/b/../c", "a_b_.._c"},
                 {std::string("x\0y", 3), "x_y"},
                 {"t\tn\nr\r\x7f", "t_n_r__"},
                 {"账户甲", "账户甲"}};
    for (const auto& c : cases) EXPECT_EQ(TradeBillViewController::safeFileText(c.user), c.safe) << c.user;
    // The members are filled by position: text, account, begin and end date. The account ../8001
    // becomes .._8001, so the dots are left as plain characters inside one name and no longer lead
    // to a parent folder.
    const TradeBillViewController::Statement statement{"text", "../8001", "20260302", "20260305"};
    EXPECT_EQ(TradeBillViewController::fileNameFor(statement),
              QStringLiteral("[%1].._8001-20260302-20260305.txt").arg(TradeText::of("statement")));
}

}  // namespace
}  // namespace nuvela::test
