// The update check of the login window against a fake update server.
#include "StartupFixture.h"

#include "platform/Files.h"
#include "shell/LoginView.h"
#include "shell/kit/APButton.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

namespace nuvela::test {
namespace {

using namespace std::chrono_literals;

// The bundle's own version is 2026-12-01, so the dates in these tests count as newer or older than
// that day.
class UpdateCheckTest : public StartupFixture {
protected:
    // Valid only after openLoginWindow, which creates the window behind login.
    LoginView& view() { return *login->loginView(); }
    std::string image() const { return home->path() + "/Desktop/nuvela.dmg"; }
};

TEST_F(UpdateCheckTest, NewerBuildDownloadsToTheDesktopAndQuitsAfterTheAlert) {
    // Six days after the bundle's 2026-12-01, hence an update.
    update->setVersion("2026-12-07");
    openLoginWindow();
    bool terminated = false;
    // Records the request to quit, so the test can observe it and carry on.
    view().setTerminateHandler([&] { terminated = true; });
    ASSERT_TRUE(waitUntil([&] { return view().updateAlert() != nullptr; }));
    // By the time the alert is up the installer must be completely written, as the user is about
    // to be asked to leave the program.
    EXPECT_EQ(readWholeFile(image()), std::optional<std::string>(update->image));
    EXPECT_FALSE(view().loginButton()->isEnabled()) << "the form is never used";
    view().updateAlert()->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(waitUntil([&] { return terminated; }));
}

TEST_F(UpdateCheckTest, AnOlderImageOnTheDesktopIsReplaced) {
    update->setVersion("2026-12-07");
    // The folder is created here because the old image has to be in place before the check starts.
    ASSERT_TRUE(makeDirectories(home->path() + "/Desktop"));
    ASSERT_TRUE(writeFileAtomically(image(), "OLD"));
    openLoginWindow();
    view().setTerminateHandler([] {});
    ASSERT_TRUE(waitUntil([&] { return view().updateAlert() != nullptr; }));
    EXPECT_EQ(readWholeFile(image()), std::optional<std::string>(update->image));
}

// expectedImageRequests tells apart a check that rejected the version (0) from a download that was
// tried and failed (1).
struct NoUpdateCase {
    const char* name;
    std::string path;
    std::string version;
    int imageStatus;
    int expectedImageRequests;
};

class NoUpdateTest : public UpdateCheckTest, public ::testing::WithParamInterface<NoUpdateCase> {};

// Every way of not updating leaves the form usable and writes nothing.
TEST_P(NoUpdateTest, FormGoesOnAndNothingIsWritten) {
    const NoUpdateCase& c = GetParam();
    updatePath = c.path;
    // Set for "/missing" and "/elsewhere" as well: 2099-01-01 would start an update if the 404
    // were ignored or the redirect followed, so those cases cannot pass by accident.
    update->setVersion(c.version);
    update->setImageStatus(c.imageStatus);
    openLoginWindow();
    ASSERT_TRUE(waitUntil([&] { return updateCheckDone(); }));
    EXPECT_TRUE(view().loginButton()->isEnabled());
    EXPECT_TRUE(view().userField()->isEnabled());
    EXPECT_EQ(view().updateAlert(), nullptr);
    EXPECT_FALSE(fileExists(image()));
    // Catches a download that was started and then thrown away, which the missing file alone would
    // not reveal.
    EXPECT_EQ(update->imageRequests.load(), c.expectedImageRequests);
}

INSTANTIATE_TEST_SUITE_P(
    Update, NoUpdateTest,
    ::testing::Values(NoUpdateCase{"OlderRelease", "/version", "2026-11-30", 200, 0},
                      NoUpdateCase{"SameRelease", "/version", "2026-12-01", 200, 0},
                      NoUpdateCase{"NotADate", "/version", "soon", 200, 0},
                      NoUpdateCase{"CheckAnswers404", "/missing", "2099-01-01", 200, 0},
                      NoUpdateCase{"CheckRedirectsToAnotherHost", "/elsewhere", "2099-01-01", 200, 0},
                      NoUpdateCase{"InstallerAnswers500", "/version", "2099-01-01", 500, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A server that never answers: the window keeps handling events with the form disabled,
// and the bounded check gives the form back.
TEST_F(UpdateCheckTest, StalledServerDoesNotFreezeTheForm) {
    updatePath = "/stall";
    // Starts from the fixture's timing and shortens just the deadline, from 1500 to 800 ms. This
    // must precede openLoginWindow, which starts the check; TearDown resets it.
    Timing timing = Timing::current();
    timing.exchangeDeadline = 800ms;
    Timing::set(timing);
    openLoginWindow();
    bool timerRan = false;
    // The timer fires only if the event loop keeps turning. At 50 ms it is due well before the 800
    // ms deadline, so the check must still be running when it has fired.
    QTimer::singleShot(50, [&] { timerRan = true; });
    ASSERT_TRUE(waitUntil([&] { return timerRan; }, 2000));
    EXPECT_TRUE(view().updateCheckRunning());
    EXPECT_FALSE(view().loginButton()->isEnabled());
    // The deadline ends the check here, since the server would hold its answer for about five
    // seconds.
    ASSERT_TRUE(waitUntil([&] { return updateCheckDone(); }));
    EXPECT_TRUE(view().loginButton()->isEnabled());
}

}  // namespace
}  // namespace nuvela::test
