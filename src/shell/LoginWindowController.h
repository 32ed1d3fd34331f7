#pragma once
// The login window: borderless, 713 x 374 in the middle of the screen, dragged by its
// background, its content the LoginView. When the start-up ends it opens the main window
// (once) and closes itself.
#include "shell/kit/APWindowController.h"

#include <QRect>

#include <memory>

namespace nuvela {

class LoginView;
class MainWindowController;

class LoginWindowController : public APWindowController {
public:
    static constexpr int kWidth = 713;
    static constexpr int kHeight = 374;

    LoginWindowController();
    ~LoginWindowController() override;

    LoginView* loginView() const { return mView; }
    MainWindowController* mainWindow() const { return mMain.get(); }
    // How often the start-up reported its end (the main window opens on the first).
    int loggedInCount() const { return mLoggedInCount; }

private:
    void openMainWindow();

    LoginView* mView;  // owned by the window
    std::unique_ptr<MainWindowController> mMain;
    int mLoggedInCount = 0;
};

}  // namespace nuvela
