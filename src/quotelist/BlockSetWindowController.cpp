/*
 * Builds a window with its view, runs it in a blocking modal loop and takes the result from the
 * view afterwards.
 */
#include "quotelist/BlockSetWindowController.h"

#include "platform/StringsTable.h"
#include "quotelist/BlockSetView.h"
#include "quotelist/DialogModalLoop.h"
#include "quotelist/DialogPlacement.h"
#include "shell/kit/APWindow.h"

#include <memory>

namespace nuvela {

bool BlockSetWindowController::runModal(QWidget* opener) {
    // A controller is made for each call, so the view and its accepted flag start afresh.
    BlockSetWindowController controller;
    return controller.runModalForWindow(opener);
}

BlockSetWindowController::BlockSetWindowController()
    : APWindowController(std::make_unique<APWindow>(DialogPlacement::centred(kWidth, kHeight),
                                                    APWindow::kTitled | APWindow::kClosable)) {
    APWindow* w = window();
    w->setObjectName(QString::fromLatin1(kWindowName));
    w->setWindowTitle(QString::fromStdString(StringsTable::localized("blockSetViewTitle")));
    mView = new BlockSetView(QRect(0, 0, kWidth, kHeight), w);
}

BlockSetWindowController::~BlockSetWindowController() = default;

bool BlockSetWindowController::runModalForWindow(QWidget* opener) {
    DialogModalLoop(window()).run(opener);
    // Read only after the loop has returned. The view belongs to the window, which must therefore
    // outlive its closing.
    return mView->accepted();
}

}  // namespace nuvela
