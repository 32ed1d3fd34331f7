#pragma once
// The owner of a window that wants its keys: every key the window receives goes to
// apKeyDown, except Esc, which goes to apCancelOperation alone (one Esc, one cancel).
class QKeyEvent;

namespace nuvela {

class KeyDownDelegate {
public:
    virtual ~KeyDownDelegate() = default;
    virtual void apKeyDown(QKeyEvent* event) = 0;
    virtual void apCancelOperation() = 0;
};

}  // namespace nuvela
