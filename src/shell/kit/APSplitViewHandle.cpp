/*
 * Fills the divider with the colour read from its split view at each paint, so no copy can go
 * stale; without a colour it draws nothing.
 */
#include "shell/kit/APSplitViewHandle.h"

#include "shell/kit/APSplitView.h"

#include <QPaintEvent>
#include <QPainter>

namespace nuvela {

APSplitViewHandle::APSplitViewHandle(Qt::Orientation orientation, APSplitView* parent)
    : QSplitterHandle(orientation, parent), mSplitView(parent) {}

void APSplitViewHandle::paintEvent(QPaintEvent* event) {
    if (!mSplitView->backgroundColor()) return;
    QPainter painter(this);
    painter.fillRect(event->rect(), *mSplitView->backgroundColor());
}

}  // namespace nuvela
