#pragma once
// Which typed key opens the keyboard search: one ASCII letter or digit, typed without Ctrl,
// Alt or Meta. The main window opens the search with it; a widget with keys of its own (a
// trade panel's table) leaves such a key to the window instead of taking it.
#include <QString>

class QKeyEvent;

namespace nuvela {

class TypedSearchKey {
public:
    // The letter or digit the key opens the search with; empty when it opens none.
    static QString textOf(const QKeyEvent& event);
};

}  // namespace nuvela
