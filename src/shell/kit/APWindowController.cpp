/*
 * Forwards showing and closing to the owned window; both do nothing when it is null.
 */
#include "shell/kit/APWindowController.h"

#include "shell/kit/APWindow.h"

namespace nuvela {

APWindowController::APWindowController(std::unique_ptr<APWindow> window) : mWindow(std::move(window)) {}

APWindowController::~APWindowController() = default;

void APWindowController::showWindow() {
    if (!mWindow) return;
    mWindow->show();
    mWindow->raise();
    // Activation would take the focus despite the attribute, so such a window is only shown and
    // raised.
    if (!mWindow->testAttribute(Qt::WA_ShowWithoutActivating)) mWindow->activateWindow();
}

void APWindowController::close() {
    if (mWindow) mWindow->close();
}

}  // namespace nuvela
