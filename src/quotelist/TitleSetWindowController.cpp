#include "quotelist/TitleSetWindowController.h"

#include "platform/StringsTable.h"
#include "quotelist/DialogModalLoop.h"
#include "quotelist/DialogPlacement.h"
#include "quotelist/TitleSetView.h"
#include "shell/kit/APWindow.h"

#include <memory>

namespace nuvela {

bool TitleSetWindowController::runModal(QWidget* opener) {
    TitleSetWindowController controller;
    return controller.runModalForWindow(opener);
}

// At the top edge of the screen, where a titled window placed at the screen's height
// ends up: below it the window would open out of sight.
TitleSetWindowController::TitleSetWindowController()
    : APWindowController(std::make_unique<APWindow>(DialogPlacement::topCentred(kWidth, kHeight),
                                                    APWindow::kTitled | APWindow::kClosable)) {
    APWindow* w = window();
    w->setObjectName(QString::fromLatin1(kWindowName));
    w->setWindowTitle(QString::fromStdString(StringsTable::localized("setTitleViewTitle")));
    mView = new TitleSetView(QRect(0, 0, kWidth, kHeight), w);
}

TitleSetWindowController::~TitleSetWindowController() = default;

bool TitleSetWindowController::runModalForWindow(QWidget* opener) {
    DialogModalLoop(window()).run(opener);
    return mView->accepted();
}

}  // namespace nuvela
