// The modal run keeps the application's events flowing: work that a worker thread posts
// to the GUI thread (as quote pushes are delivered) runs while a dialog is open.
#include "DialogTestSupport.h"

#include "platform/MainThread.h"
#include "quotelist/BlockSetWindowController.h"
#include "quotelist/CodeSelectWinwdowController.h"
#include "quotelist/TitleSetWindowController.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <thread>

namespace nuvela::test {
namespace {

class DialogModalLoopTest : public DialogTest {};

TEST_F(DialogModalLoopTest, WorkPostedFromAnotherThreadRunsWhileEachDialogIsOpen) {
    struct Dialog {
        const char* windowName;
        std::function<bool(QWidget*)> run;
    };
    const std::vector<Dialog> dialogs = {
        {BlockSetWindowController::kWindowName, &BlockSetWindowController::runModal},
        {CodeSelectWinwdowController::kWindowName, &CodeSelectWinwdowController::runModal},
        {TitleSetWindowController::kWindowName, &TitleSetWindowController::runModal},
    };
    QWidget opener;  // the page the dialog opens from
    opener.resize(400, 300);
    opener.show();
    for (const Dialog& dialog : dialogs) {
        bool delivered = false;
        whenWindowOpens(dialog.windowName, [&delivered](QWidget& window) {
            // The posted task ends the dialog; if the loop did not run it, the fallback
            // closes the window after a while and `delivered` stays false.
            QTimer::singleShot(5000, &window, [&window] { window.close(); });
            std::thread([&delivered, &window] {
                MainThread::post([&delivered, &window] {
                    delivered = true;
                    window.close();
                });
            }).join();
        });
        EXPECT_FALSE(dialog.run(&opener)) << dialog.windowName;
        EXPECT_TRUE(opened()) << dialog.windowName;
        EXPECT_TRUE(delivered) << dialog.windowName;
    }
}

// A closed dialog hands the keys back to the window it opened from, so its shortcuts and
// keys work without a click (no window would be active otherwise).
TEST_F(DialogModalLoopTest, EachDialogGivesTheKeysBackToTheWindowItOpenedFrom) {
    const std::vector<std::pair<const char*, std::function<bool(QWidget*)>>> dialogs = {
        {BlockSetWindowController::kWindowName, &BlockSetWindowController::runModal},
        {CodeSelectWinwdowController::kWindowName, &CodeSelectWinwdowController::runModal},
        {TitleSetWindowController::kWindowName, &TitleSetWindowController::runModal},
    };
    QWidget top;
    top.resize(400, 300);
    auto* opener = new QWidget(&top);  // the page inside the window
    opener->setFocusPolicy(Qt::StrongFocus);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
    opener->setFocus();
    for (const auto& [name, run] : dialogs) {
        whenWindowOpens(name, [](QWidget& window) { window.close(); });
        run(opener);
        ASSERT_TRUE(opened()) << name;
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &top) << name;
        EXPECT_EQ(QApplication::focusWidget(), opener) << name;
    }
}

}  // namespace
}  // namespace nuvela::test
