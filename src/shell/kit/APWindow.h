#pragma once
// The top-level window of every screen of the program. A style mask without the titled
// bit gives a frameless window; such a window drags itself when the user presses and moves
// over its background: anywhere for the login window, only in the title strip for the
// main window. Esc goes to the key-down delegate's apCancelOperation, every other key to
// its apKeyDown.
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <optional>

namespace nuvela {

class KeyDownDelegate;

class APWindow : public QWidget {
    Q_OBJECT
public:
    // Style mask bits of the design.
    static constexpr int kBorderless = 0;
    static constexpr int kTitled = 1;
    static constexpr int kClosable = 2;
    static constexpr int kMiniaturizable = 4;
    static constexpr int kResizable = 8;

    // The window's content occupies contentRect (screen coordinates, top-left origin).
    APWindow(const QRect& contentRect, int styleMask);

    int styleMask() const { return mStyleMask; }
    KeyDownDelegate* keyDownDelegate() const { return mKeyDownDelegate; }
    void setKeyDownDelegate(KeyDownDelegate* delegate) { mKeyDownDelegate = delegate; }

    // Where a press on the background starts a drag: nowhere (the default), anywhere, or
    // only in the strip of that height at the top.
    void setMovableByWindowBackground(bool movable);
    void setDragStripHeight(int height);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool startsDrag(const QPoint& localPosition) const;

    int mStyleMask;
    KeyDownDelegate* mKeyDownDelegate = nullptr;
    bool mMovableByBackground = false;
    int mDragStripHeight = 0;
    std::optional<QPoint> mDragOffset;  // press position relative to the window's origin
};

}  // namespace nuvela
