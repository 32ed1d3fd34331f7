// The modal run keeps the application's events flowing: work that a worker thread posts
// to the GUI thread (as quote pushes are delivered) runs while a dialog is open.
#include "DialogTestSupport.h"

#include "platform/MainThread.h"
#include "quotelist/BlockSetWindowController.h"
#include "quotelist/CodeSelectWinwdowController.h"
#include "quotelist/TitleSetWindowController.h"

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

}  // namespace
}  // namespace nuvela::test
