#pragma once
// The base of every window controller: owns its window and shows it.
#include <memory>

namespace nuvela {

class APWindow;

class APWindowController {
public:
    explicit APWindowController(std::unique_ptr<APWindow> window);
    virtual ~APWindowController();
    APWindowController(const APWindowController&) = delete;
    APWindowController& operator=(const APWindowController&) = delete;

    APWindow* window() const { return mWindow.get(); }
    // Shows the window in front; frameless windows that must not take focus set that
    // in their flags before.
    virtual void showWindow();
    void close();

private:
    std::unique_ptr<APWindow> mWindow;
};

}  // namespace nuvela
