/*
 * Wraps one modal run of the selector: construct window and view, block until the window closes,
 * then ask the view how it ended.
 */
#include "quotelist/CodeSelectWinwdowController.h"

#include "platform/StringsTable.h"
#include "quotelist/CodeSelectView.h"
#include "quotelist/DialogModalLoop.h"
#include "quotelist/DialogPlacement.h"
#include "shell/kit/APWindow.h"

#include <memory>

namespace nuvela {

bool CodeSelectWinwdowController::runModal(QWidget* opener) {
    CodeSelectWinwdowController controller;
    return controller.runModalForWindow(opener);
}

CodeSelectWinwdowController::CodeSelectWinwdowController()
    : APWindowController(std::make_unique<APWindow>(DialogPlacement::centred(kWidth, kHeight),
                                                    APWindow::kTitled | APWindow::kClosable)) {
    APWindow* w = window();
    w->setObjectName(QString::fromLatin1(kWindowName));
    w->setWindowTitle(QString::fromStdString(StringsTable::localized("selectQuoter")));
    // The view lays itself out from this frame: 800 wide leaves its product search field 800 - 240
    // - 20 - 240 = 300.
    mView = new CodeSelectView(QRect(0, 0, kWidth, kHeight), w);
}

CodeSelectWinwdowController::~CodeSelectWinwdowController() = default;

bool CodeSelectWinwdowController::runModalForWindow(QWidget* opener) {
    DialogModalLoop(window()).run(opener);
    // The view sets this flag before it closes the window, so it is settled here.
    return mView->accepted();
}

}  // namespace nuvela
