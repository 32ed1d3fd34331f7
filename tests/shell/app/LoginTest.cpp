// The start path from the login button to the main window, against the fakes.
#include "StartupFixture.h"

#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/CodeTableArchives.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "platform/Bundle.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/StringsTable.h"
#include "quote/session/NetClient.h"
#include "shell/CatalogueArchiveWriter.h"
#include "shell/LoginView.h"
#include "shell/MainView.h"
#include "shell/MainWindowController.h"
#include "shell/ViewManager.h"
#include "shell/kit/APButton.h"
#include "shell/kit/APLabel.h"
#include "shell/kit/APProgressIndicator.h"
#include "shell/kit/APSpinner.h"
#include "shell/kit/APWindow.h"
#include "quote/messages/QuoteFieldId.h"
#include "support/boot/BootAnswer.h"
#include "support/protocol/QuoteReplyFrames.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace nuvela::test {
namespace {

using namespace std::chrono_literals;
using State = StartupSequence::State;

// Searches one product list for an exact code. Null entries are skipped, so a gap in the list
// counts as no match, and an empty list gives false.
bool hasProduct(const std::vector<ProductPtr>& products, uint32_t codeIndex) {
    return std::any_of(products.begin(), products.end(),
                       [&](const ProductPtr& p) { return p && p->CodeIndex() == codeIndex; });
}

// Shared base of the login tests: it reaches the login window through the `login` object and asks
// the running start sequence for its state, so openLoginWindow() must come before view() or
// indicatorText().
class LoginTest : public StartupFixture {
public:
    // Public because the arrange functions of FailureCase are lambdas outside the class and can
    // use only its public members.
    FakeBootServer& bootServer() { return boot; }
    FakeLogonDesk& futuresLogons() { return *futuresDesk; }

protected:
    // Looked up on each call rather than kept, so a test that resets `login` and opens the window
    // again gets the new view.
    LoginView& view() { return *login->loginView(); }
    QString indicatorText() { return view().indicator()->label()->text(); }
    static QString text(const char* key) { return QString::fromStdString(StringsTable::localized(key)); }
    // True for a count of one or more; that the main window opened only once is proved by
    // comparing loggedInCount() with 1 after settle().
    bool mainWindowOpen() { return login->loggedInCount() > 0; }
    // Lets late events arrive: nothing may change any more.
    void settle(Millis time = 600ms) { waitUntil([] { return false; }, static_cast<int>(time.count())); }

    // The label's text fits its width and the label lies inside the window, in a light
    // colour over the dark picture (contrast of at least 4.5 to 1).
    void expectWholeAndReadable(const APLabel& label) {
        EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), label.contentsRect().width()) << "text cut";
        const QRect inView(label.mapTo(&view(), QPoint(0, 0)), label.size());
        EXPECT_TRUE(view().rect().contains(inView)) << "label outside the window";
        const QImage picture = view().grab().toImage();
        const int textEnd = inView.left() + label.fontMetrics().horizontalAdvance(label.text());
        // The ground is sampled 8 pixels past the end of the text, where no glyph lies, but never
        // beyond the label. With the label's left at 100, text 120 wide and the right edge at 300,
        // that is x = 228; with the right edge at 225 it is 225.
        const QColor ground = picture.pixelColor(std::min(textEnd + 8, inView.right()), inView.center().y());
        // Taken from the palette and not from the picture, where smoothed glyph edges would give a
        // blend of ink and ground.
        const QColor ink = label.palette().color(QPalette::WindowText);
        const auto luminance = [](const QColor& c) { return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF(); };
        const double lighter = std::max(luminance(ink), luminance(ground));
        const double darker = std::min(luminance(ink), luminance(ground));
        // The 0.05 keeps the division finite over a black ground: white on black gives 1.05 / 0.05
        // = 21, while a luminance of 0.15 on black gives 0.20 / 0.05 = 4, which fails.
        EXPECT_GE((lighter + 0.05) / (darker + 0.05), 4.5) << "ink " << ink.name().toStdString() << " on "
                                                           << ground.name().toStdString();
    }
};

// How long each server holds back its code table; the difference decides which table is merged
// first.
struct OrderCase {
    const char* name;
    Millis futuresDelay;
    Millis stockDelay;
};

class LoginOrderTest : public LoginTest, public ::testing::WithParamInterface<OrderCase> {};

// Both orders must end in the same state: the sequence is done, each product list holds its own
// server's product, both clients exist and one main window is open.
TEST_P(LoginOrderTest, BothCodeTablesMergedAndExactlyOneMainWindow) {
    answerCodeTables(GetParam().futuresDelay, GetParam().stockDelay);
    openLoginWindow();
    // Start-up leaves the catalogue's archives to the background writer.
    const std::string futuresArchive = APData::getInstance().nuvelaDir() + "/" + CodeTableArchives::kFuturesFile;
    // Checked before the login so that the archive found at the end must have been written during
    // this test.
    EXPECT_FALSE(fileExists(futuresArchive));
    view().userField()->setText("trader01");
    view().passwordField()->setText("pa55");
    pressLogin();
    // Fatal on failure, since the checks below look into the main window and its views.
    ASSERT_TRUE(waitUntil([&] { return mainWindowOpen(); }));
    EXPECT_EQ(view().sequence().state(), State::Done);
    EXPECT_TRUE(view().sequence().hasStocks());
    const CodeTableV3& catalogue = CodeTableV3::getInstance();
    EXPECT_TRUE(hasProduct(catalogue.productCodeFutureArray(), kFutureCode));
    EXPECT_TRUE(hasProduct(catalogue.productCodeStockArray(), kStockCode));
    EXPECT_NE(NetClient::getInstance().netClient(), nullptr);
    EXPECT_NE(NetClient::getInstance().netStockClient(), nullptr);
    ASSERT_NE(login->mainWindow(), nullptr);
    EXPECT_TRUE(login->mainWindow()->window()->isVisible());
    EXPECT_FALSE(login->window()->isVisible());
    EXPECT_EQ(ViewManager::getInstance().currentView(), ViewManager::getInstance().pageOfView(kViewPriceTable));
    // The login is saved whatever the check box says.
    EXPECT_EQ(APData::getInstance().userInfo().username(), "trader01");
    settle();
    // The settling time lets the slower path try to open a second window; without it a late
    // duplicate would go unseen.
    EXPECT_EQ(login->loggedInCount(), 1);
    // The merged catalogue is archived off the GUI thread.
    CatalogueArchiveWriter::getInstance().finish();
    // Read only after finish(), because the archive is written on another thread and may lag
    // behind the main window.
    const std::optional<std::string> archive = readWholeFile(futuresArchive);
    ASSERT_TRUE(archive.has_value());
    EXPECT_NE(archive->find(CodeTableArchives::kFuturesKey), std::string::npos);
}

// The 300 ms gap lies once on each side, so each table is once the first to arrive and once the
// one merged into an existing catalogue.
INSTANTIATE_TEST_SUITE_P(Startup, LoginOrderTest,
                         ::testing::Values(OrderCase{"FuturesAnswerFirst", 0ms, 300ms},
                                           OrderCase{"StockAnswerFirst", 300ms, 0ms}),
                         [](const auto& info) { return std::string(info.param.name); });

// One way for the login to fail. The function receives the fixture and sets up its fakes; the test
// body is the same for each.
struct FailureCase {
    const char* name;
    std::function<void(LoginTest&)> arrange;
};

class LoginFailureTest : public LoginTest, public ::testing::WithParamInterface<FailureCase> {};

// A failed login shows the failure text, whole and readable, with the spinner stopped and
// gone, and gives the button back; a second press starts a fresh attempt.
TEST_P(LoginFailureTest, ShowsFailureAndAllowsAnotherTry) {
    // Arranged before the window opens, so that the first attempt already meets the failure.
    GetParam().arrange(*this);
    openLoginWindow();
    pressLogin();
    APProgressIndicator& indicator = *view().indicator();
    // An attempt can be over by the time pressLogin() returns, and the state is then Idle again.
    // The moving spinner is therefore checked only while the attempt still runs.
    if (view().sequence().state() != State::Idle) {  // still logging in
        EXPECT_FALSE(indicator.isHidden());
        EXPECT_FALSE(indicator.progress()->isHidden());
        EXPECT_TRUE(indicator.progress()->isAnimating());
    }
    // Waits for the text rather than for Idle, because Idle is the state before an attempt as well
    // as after a failed one.
    ASSERT_TRUE(waitUntil([&] { return indicatorText() == text("loginFailedTip"); }));
    EXPECT_TRUE(view().loginButton()->isEnabled());
    EXPECT_EQ(view().sequence().state(), State::Idle);
    EXPECT_FALSE(mainWindowOpen());
    EXPECT_FALSE(indicator.isHidden());
    EXPECT_TRUE(indicator.progress()->isHidden());
    EXPECT_FALSE(indicator.progress()->isAnimating());
    expectWholeAndReadable(*indicator.label());

    pressLogin();
    // The text of the first failure could still satisfy a wait on the label, so the second attempt
    // is followed by its state: out of Idle after the press, then back to it.
    EXPECT_NE(view().sequence().state(), State::Idle) << "a fresh attempt";
    ASSERT_TRUE(waitUntil([&] { return view().sequence().state() == State::Idle; }));
    settle();
    EXPECT_FALSE(mainWindowOpen());
}

// The cases fail at different points: the boot server answers with a message in place of a usable
// configuration, the futures server refuses the logon, or the boot server is not there at all.
INSTANTIATE_TEST_SUITE_P(
    Startup, LoginFailureTest,
    ::testing::Values(
        FailureCase{"FailureText",
                    [](LoginTest& f) {
                        f.bootServer().setScript(BootScript::answering(
                            BootAnswer::withConfig("<config><msg>密码校验失败</msg></config>").encode()));
                    }},
        FailureCase{"RefusedLogon", [](LoginTest& f) { f.futuresLogons().setReply(LogonReply::refuse(7)); }},
        FailureCase{"BootServerDown", [](LoginTest& f) { f.bootServer().stop(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A damaged strings table in the bundle: the login window still has its labels, its
// placeholders and its button (the texts the program was built with), one log line names
// the table, and the login goes through.
enum class TableDamage { Missing, Empty, Half, Random, Directory, Fifo };

struct TableDamageCase {
    const char* name;
    TableDamage damage;
};

class DamagedStringsTableTest : public LoginTest, public ::testing::WithParamInterface<TableDamageCase> {};

TEST_P(DamagedStringsTableTest, TheLoginWindowKeepsItsLabelsAndButton) {
    // The expected texts come from the undamaged table, read before the damage is arranged. An
    // unreadable table becomes an empty text, which the next assertion catches.
    const auto sound = StringsTable::parse(readWholeFile(Bundle::resourceDirectory() + "/InfoPlist.strings").value_or(""));
    ASSERT_GT(sound.count("lableAccount"), 0u);
    // GetParam() is static, so the lambda needs no capture. A failed ASSERT in here leaves only
    // the lambda, not the test, though the test is still marked as failed.
    prepareBundle = [](const std::string& bundle) {
        const std::string table = bundle + "/InfoPlist.strings";
        // Read before the removal, because the Half case cuts this text. The removal must come
        // before the switch: a directory or a pipe cannot be created where a file still stands.
        const std::string text = readWholeFile(table).value_or("");
        std::filesystem::remove(table);
        switch (GetParam().damage) {
            case TableDamage::Missing: break;
            case TableDamage::Empty: ASSERT_TRUE(writeFileAtomically(table, "")); break;
            case TableDamage::Half: {
                // Cut past the middle inside a value, so that the table ends in the middle of
                // an entry whatever the entries' lengths.
                const std::size_t value = text.find("= \"", text.size() / 2);
                // Without a match, npos + 4 would wrap round to 3 and the table would quietly be
                // cut to three bytes.
                ASSERT_NE(value, std::string::npos);
                // The match starts at the equals sign and is three characters long, so adding 4
                // keeps the opening quote and one more character. An entry ending in = "Login"; is
                // cut to = "L with no closing quote.
                ASSERT_TRUE(writeFileAtomically(table, text.substr(0, value + 4)));
                break;
            }
            case TableDamage::Random: {
                std::string bytes(4000, '\0');
                uint32_t state = 12345;
                // A fixed seed gives the same bytes in each run, so a failure can be repeated. The
                // unsigned product wraps at 32 bits, and the top byte is used because the low bits
                // of such a generator repeat quickly. The first state is 3554416254, or
                // 0xD3DC167E, which gives the byte 0xD3.
                for (char& c : bytes) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
                ASSERT_TRUE(writeFileAtomically(table, bytes));
                break;
            }
            case TableDamage::Directory: ASSERT_TRUE(makeDirectories(table)); break;
            // Opening a pipe for reading normally blocks until a writer comes, and none does here,
            // so a plain read of the table would hang the start.
            case TableDamage::Fifo: ASSERT_EQ(::mkfifo(table.c_str(), 0600), 0); break;
        }
    };
    std::vector<std::string> lines;
    std::mutex linesMutex;
    // Installed before the window opens so that lines logged during the start are caught. Lines
    // may come from several threads, hence the mutex.
    setLogSink([&](const std::string& line) {
        std::lock_guard lock(linesMutex);
        lines.push_back(line);
    });
    answerCodeTables(0ms, 0ms);
    openLoginWindow();
    QStringList labels;
    for (const APLabel* label : view().findChildren<APLabel*>()) labels << label->text();
    EXPECT_TRUE(labels.contains(QString::fromStdString(sound.at("lableAccount")))) << labels.join("|").toStdString();
    EXPECT_TRUE(labels.contains(QString::fromStdString(sound.at("lablePass")))) << labels.join("|").toStdString();
    EXPECT_EQ(view().userField()->placeholderText(), QString::fromStdString(sound.at("lableAccountTip")));
    EXPECT_FALSE(view().loginButton()->normalImage().isNull());
    EXPECT_TRUE(view().loginButton()->isVisible());
    EXPECT_GT(view().loginButton()->width(), 0);
    pressLogin();
    // An EXPECT, so that a login that fails still reaches clearLogSink(); the sink refers to local
    // variables and must not outlive them.
    EXPECT_TRUE(waitUntil([&] { return mainWindowOpen(); }));
    clearLogSink();
    // The lines are read without the mutex, which is why the sink is cleared first.
    const auto naming = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("InfoPlist.strings") != std::string::npos;
    });
    EXPECT_EQ(naming, 1);
}

INSTANTIATE_TEST_SUITE_P(Startup, DamagedStringsTableTest,
                         ::testing::Values(TableDamageCase{"Missing", TableDamage::Missing},
                                           TableDamageCase{"Empty", TableDamage::Empty},
                                           TableDamageCase{"Half", TableDamage::Half},
                                           TableDamageCase{"Random", TableDamage::Random},
                                           TableDamageCase{"Directory", TableDamage::Directory},
                                           TableDamageCase{"Fifo", TableDamage::Fifo}),
                         [](const auto& info) { return std::string(info.param.name); });

// As in the main window, Ctrl+Q and the close box end the program, also while the update
// check still holds the form.
TEST_F(LoginTest, CtrlQAndTheCloseBoxEndTheProgram) {
    openLoginWindow();
    int ends = 0;
    // The handler only counts, so the test lives on after each request and can tell one from two.
    view().setTerminateHandler([&] { ++ends; });
    QTest::mouseClick(view().closeButton(), Qt::LeftButton);
    EXPECT_EQ(ends, 1);
    QWidget* window = login->window();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    // Qt delivers shortcuts only in the active window, so a key sent earlier could be lost.
    ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow(); }));
    // Sent to the text field, where the focus usually is while logging in: the shortcut must work
    // there and not be taken as typing.
    QTest::keyClick(view().userField(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(ends, 2);
    QTest::keyClick(view().userField(), Qt::Key_Q);
    EXPECT_EQ(ends, 2) << "a plain Q is typed, not a quit";
}

// The futures long connection is cut and every logon refused for five seconds: the main
// window's title bar says the prices froze within a second of the cut, keeps saying it
// while the logons fail, and stops within a second of the good logon.
TEST_F(LoginTest, ALostConnectionIsShownUntilTheNextGoodLogon) {
    openLoginWindow();
    pressLogin();
    ASSERT_TRUE(waitUntil([&] { return mainWindowOpen(); }));
    MainView& main = *login->mainWindow()->mainView();
    const APLabel& warning = *main.connectionWarning();
    // The cut below closes the connections open at that moment; with none open yet it would cut
    // nothing.
    ASSERT_TRUE(waitUntil([&] { return !futures.openConnections().empty(); }));
    settle(300ms);
    EXPECT_TRUE(warning.isHidden());

    // Listening stops before the connections are closed; the other way round, a quick reconnection
    // could get in and hide the warning.
    futures.stopListening();
    QElapsedTimer sinceCut;
    sinceCut.start();
    for (const int id : futures.openConnections()) futures.closeConnection(id);
    ASSERT_TRUE(waitUntil([&] { return !warning.isHidden(); }, 1000));
    EXPECT_LT(sinceCut.elapsed(), 1000);
    EXPECT_TRUE(warning.text().startsWith(text("futuresLinkDown"))) << warning.text().toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d:\\d\\d$")).match(warning.text()).hasMatch())
        << "the time the prices froze";
    EXPECT_FALSE(warning.text().contains(text("stockLinkDown"))) << "the stock connection is up";
    EXPECT_EQ(warning.parentWidget(), main.titleBar());
    EXPECT_TRUE(main.titleBar()->rect().contains(warning.geometry()));
    EXPECT_LE(warning.fontMetrics().horizontalAdvance(warning.text()), warning.width()) << "text cut";

    // The text includes the time, so the comparison below also notices a warning that is stamped
    // anew by a failed logon.
    const QString shown = warning.text();
    bool hiddenMeanwhile = false;
    // Used for sampling rather than waiting: each poll looks at the warning and the flag stays set
    // once it has changed. The predicate ends it 5 s after the cut, and 6000 ms is only the upper
    // limit, so the result is not needed.
    waitUntil([&] {
        hiddenMeanwhile = hiddenMeanwhile || warning.isHidden() || warning.text() != shown;
        return sinceCut.elapsed() >= 5000;
    }, 6000);
    EXPECT_FALSE(hiddenMeanwhile) << "failed logons keep the warning and its time";

    // Counted before listening resumes, so that only a logon after the outage ends the wait below.
    const std::size_t logonsBefore = futuresDesk->logons().size();
    ASSERT_TRUE(futures.resumeListening());
    ASSERT_TRUE(waitUntil([&] { return futuresDesk->logons().size() > logonsBefore; }, 5000));
    QElapsedTimer sinceLogon;
    sinceLogon.start();
    ASSERT_TRUE(waitUntil([&] { return warning.isHidden(); }, 1000));
    EXPECT_LT(sinceLogon.elapsed(), 1000);
}

// A futures server that stops answering and then sends one byte every 100 ms, never a
// whole frame: the title strip says the prices froze within three keep-alive intervals
// of the last whole frame (plus the time a read takes to notice), however the bytes keep
// coming, and a new logon brings the prices back.
TEST_F(LoginTest, ACreepingServerIsShownAsLostAndLoggedOnAgain) {
    // Changed on a copy and set before the window opens, so that the connections made by this
    // login run with three intervals.
    Timing timing = Timing::current();
    timing.livenessIntervals = 3;
    Timing::set(timing);
    openLoginWindow();
    pressLogin();
    ASSERT_TRUE(waitUntil([&] { return mainWindowOpen(); }));
    MainView& main = *login->mainWindow()->mainView();
    const APLabel& warning = *main.connectionWarning();
    ASSERT_TRUE(futuresDesk->waitForLogons(1));
    const int longConnection = futuresDesk->logons().back().connectionId;
    // Twice the timeout without a warning and still one logon: an idle connection whose
    // keep-alives are answered is neither reported nor replaced behind the scenes.
    settle(2 * timing.livenessTimeout());
    ASSERT_TRUE(warning.isHidden()) << "answered keep-alives keep the connection";
    ASSERT_EQ(futuresDesk->logons().size(), 1u);

    // At one byte per 100 ms only about 50 bytes pass within the 5000 ms wait, so a frame of forty
    // items is still incomplete when the test looks.
    std::vector<TSingleHQV3> items;
    for (int32_t code = 1; code <= 40; ++code) items.emplace_back(code, QuoteFieldId::kLast, 7000 + code);
    const Bytes push = QuoteReplyFrames::fieldPush(10, 0, 1, items);
    futures.stall(longConnection);
    QElapsedTimer sinceStall;
    sinceStall.start();
    // Sent from its own thread because the pauses between bytes would otherwise hold up the event
    // loop that shows the warning. The thread refers to `push` and must be joined before that goes
    // away.
    std::thread trickle([&] { futures.sendRaw(longConnection, push, 1, 100ms); });
    // Kept in a variable instead of asserted: leaving the test with the thread unjoined would end
    // the whole program.
    const bool shown = waitUntil([&] { return !warning.isHidden(); }, 5000);
    // Taken before the close and the join, whose time must not count against the limit.
    const qint64 shownAfter = sinceStall.elapsed();
    futures.closeConnection(longConnection);  // ends the trickle however the test went
    trickle.join();
    ASSERT_TRUE(shown) << "the trickle hid the lost connection";
    // The interval covers a keep-alive due just after the stall, and 500 ms the read's delay. If
    // the interval were 200 ms and the timeout 600 ms, the limit would be 1300 ms.
    const auto bound = timing.livenessTimeout() + timing.keepAliveInterval + 500ms;
    EXPECT_LT(shownAfter, bound.count());
    EXPECT_TRUE(warning.text().startsWith(text("futuresLinkDown"))) << warning.text().toStdString();
    // Proves that bytes did arrive, so the warning came despite the trickle and not from plain
    // silence.
    EXPECT_GT(futures.connection(longConnection)->bytesSent, 0u);

    // The count includes the first logon, so 2 means one new logon after the drop.
    ASSERT_TRUE(futuresDesk->waitForLogons(2)) << "a logon as after any drop";
    ASSERT_TRUE(waitUntil([&] { return warning.isHidden(); }, 5000));
}

// Stocks are optional: without their server the login goes through with the futures catalogue, and
// the stock client stays null.
TEST_F(LoginTest, StockServerDownStartsWithoutStocks) {
    stockSiteUsable = false;
    openLoginWindow();
    pressLogin();
    ASSERT_TRUE(waitUntil([&] { return mainWindowOpen(); }));
    EXPECT_FALSE(view().sequence().hasStocks());
    EXPECT_EQ(NetClient::getInstance().netStockClient(), nullptr);
    EXPECT_TRUE(hasProduct(CodeTableV3::getInstance().productCodeFutureArray(), kFutureCode));
    settle();
    EXPECT_EQ(login->loggedInCount(), 1);
}

TEST_F(LoginTest, SilentStockServerIsGivenUpAfterItsWait) {
    // Unlike an unusable site, this server takes the logon and never replies, so only the
    // sequence's own time limit can move the login on.
    stockDesk->setReply(LogonReply::silent());
    openLoginWindow();
    pressLogin();
    ASSERT_TRUE(waitUntil([&] { return mainWindowOpen(); }));
    EXPECT_FALSE(view().sequence().hasStocks());
    settle();
    EXPECT_EQ(login->loggedInCount(), 1);
}

// The futures connection drops when the code table is asked for: the main window still
// opens (with the catalogue it has), once, and a reconnection does not open another.
TEST_F(LoginTest, DroppedFuturesConnectionDuringStartupGivesExactlyOneMainWindow) {
    futures.onOpcode(107, [](const InboundFrame&, Responder& responder) { responder.close(); });
    openLoginWindow();
    pressLogin();
    ASSERT_TRUE(waitUntil([&] { return mainWindowOpen(); }));
    // Shows that the table really never arrived, so the window opened without it.
    EXPECT_FALSE(hasProduct(CodeTableV3::getInstance().productCodeFutureArray(), kFutureCode));
    // The second logon proves that a reconnection took place; without it, a count of 1 below would
    // say nothing about reconnections.
    EXPECT_TRUE(futuresDesk->waitForLogons(2, 3000ms)) << "the front logs on again";
    settle(1500ms);
    EXPECT_EQ(login->loggedInCount(), 1);
    EXPECT_EQ(view().sequence().state(), State::Done);
}

TEST_F(LoginTest, SavedLoginFillsTheFormOnlyWhenCompleteAndFieldsTakeThirtyCharacters) {
    struct Saved {
        std::string user, password;
        QString expectedUser;
    };
    // A password of spaces counts as missing, so the second login is not offered and the form
    // shows the default user instead.
    const Saved cases[] = {{"saved01", "secret", "saved01"},
                           {"saved02", "   ", QString::fromLatin1(LoginView::kDefaultUser)}};
    for (const Saved& c : cases) {
        openLoginWindow();
        UserInformation info;
        info.setUsername(c.user);
        info.setPassword(c.password);
        APData::getInstance().setUserInfo(info);
        APData::getInstance().saveUserInfo();
        // The first window goes away before the second is opened, so the form shown next is filled
        // from the saved login and not left over from before.
        login.reset();
        openLoginWindow();
        EXPECT_EQ(view().userField()->text(), c.expectedUser) << c.user;
        login.reset();
    }
    openLoginWindow();
    // The form is held during the update check, and keys typed into a disabled field would be
    // lost.
    ASSERT_TRUE(waitUntil([&] { return updateCheckDone() && view().userField()->isEnabled(); }));
    // The field is already filled with a user name, whose characters would count towards the
    // limit.
    view().userField()->clear();
    // One character more than the limit, typed key by key as a user would: the last one must be
    // dropped.
    QTest::keyClicks(view().userField(), QString(31, 'x'));
    EXPECT_EQ(view().userField()->text().size(), LoginView::kMaxFieldLength);
}

}  // namespace
}  // namespace nuvela::test
