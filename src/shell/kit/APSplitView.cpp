/*
 * Configures a vertical splitter that paints only an optional background colour and supplies its
 * own divider widgets, which read that colour back from it.
 */
#include "shell/kit/APSplitView.h"

#include "shell/kit/APSplitViewHandle.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace nuvela {

APSplitView::APSplitView(QWidget* parent) : QSplitter(Qt::Vertical, parent) {
    setHandleWidth(kDividerThickness);
    // Keeps a pane from being dragged down to nothing.
    setChildrenCollapsible(false);
}

APSplitView::APSplitView(const QRect& frame, QWidget* parent) : APSplitView(parent) { setGeometry(frame); }

void APSplitView::setBackgroundColor(std::optional<QColor> color) {
    mBackgroundColor = std::move(color);
    update();
    // Each divider paints the colour itself, so it is asked to repaint too.
    for (int i = 0; i < count(); ++i)
        if (QSplitterHandle* divider = handle(i)) divider->update();
}

// Qt owns the handle it asks for here (it becomes a child of the splitter).
QSplitterHandle* APSplitView::createHandle() { return new APSplitViewHandle(orientation(), this); }

void APSplitView::paintEvent(QPaintEvent* event) {
    if (!mBackgroundColor) return;
    QPainter painter(this);
    painter.fillRect(event->rect(), *mBackgroundColor);
}

// An ignored press would be passed on to the parent widget; accepting it ends it here.
void APSplitView::mousePressEvent(QMouseEvent* event) { event->accept(); }

}  // namespace nuvela
