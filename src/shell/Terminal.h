#pragma once
// The program's run from the application object to the end of the event loop: the
// GUI-thread hook of the core code, the message parsers, the login window and the quit
// path that ends both quote clients and joins their threads while the GUI thread can
// still take their last posts.
#include <functional>

class QWidget;

namespace nuvela {

// `loginShown` (developer tools) sees the login window once it has been shown.
int runTerminal(int argc, char** argv, const std::function<void(QWidget& loginWindow)>& loginShown = {});

}  // namespace nuvela
