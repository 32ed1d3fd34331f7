/*
 * Builds a top-level window from a style mask, hands its keys to a delegate and lets the user drag
 * it by its background. A drag lives in mDragOffset: the press sets it, moves read it and the left
 * button's release clears it. Events that none of this applies to go on to QWidget.
 */
#include "shell/kit/APWindow.h"

#include "shell/kit/KeyDownDelegate.h"

#include <QKeyEvent>
#include <algorithm>
#include <QMouseEvent>

namespace nuvela {

namespace {

Qt::WindowFlags flagsForStyleMask(int styleMask) {
    // Without the titled bit the other bits have no effect on the flags.
    if (!(styleMask & APWindow::kTitled)) return Qt::Window | Qt::FramelessWindowHint;
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (styleMask & APWindow::kClosable) flags |= Qt::WindowCloseButtonHint;
    if (styleMask & APWindow::kMiniaturizable) flags |= Qt::WindowMinimizeButtonHint;
    if (styleMask & APWindow::kResizable) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

}  // namespace

APWindow::APWindow(const QRect& contentRect, int styleMask)
    : QWidget(nullptr, flagsForStyleMask(styleMask)), mStyleMask(styleMask) {
    setGeometry(contentRect);
    // Leaving out the maximize button does not stop resizing by the frame's edges; a fixed size
    // does.
    if (!(styleMask & kResizable) && (styleMask & kTitled)) setFixedSize(contentRect.size());
}

void APWindow::setMovableByWindowBackground(bool movable) { mMovableByBackground = movable; }

void APWindow::setDragStripHeight(int height) { mDragStripHeight = std::max(0, height); }

void APWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        if (mKeyDownDelegate) {
            // The base handler ignores the event, so it runs first and the accept below has the
            // last word. Without a delegate the event keeps the base's answer.
            mKeyDownDelegate->apCancelOperation();
            event->accept();
        }
        return;
    }
    if (mKeyDownDelegate) {
        mKeyDownDelegate->apKeyDown(event);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool APWindow::startsDrag(const QPoint& localPosition) const {
    if (mMovableByBackground) return true;
    // The strip is half-open: height 30 covers y 0 to 29, and height 0 covers nothing.
    return mDragStripHeight > 0 && localPosition.y() >= 0 && localPosition.y() < mDragStripHeight;
}

// Presses that no child took (labels, images and plain views leave them) arrive here.
void APWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && startsDrag(event->position().toPoint())) {
        // Measured from the frame's corner because move() places the frame. A press at (500, 310)
        // on a window at (400, 300) keeps (100, 10), so a pointer at (520, 330) moves the window
        // to (420, 320).
        mDragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void APWindow::mouseMoveEvent(QMouseEvent* event) {
    if (mDragOffset && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - *mDragOffset);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void APWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (mDragOffset && event->button() == Qt::LeftButton) {
        mDragOffset.reset();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace nuvela
