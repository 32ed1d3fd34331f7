#pragma once
// The main window: frameless and resizable, over the screen's visible frame, black,
// dragged by its title strip only, at least 500 x 300. Its content is the MainView, which
// gets every key of the window.
#include "shell/kit/APWindowController.h"

#include <QRect>

namespace nuvela {

class MainView;

class MainWindowController : public APWindowController {
public:
    static constexpr int kMinimumWidth = 500;
    static constexpr int kMinimumHeight = 300;

    MainWindowController();
    ~MainWindowController() override;

    MainView* mainView() const { return mMainView; }
    static QRect visibleFrame();

private:
    MainView* mMainView;  // owned by the window
};

}  // namespace nuvela
