/*
 * Keeps the boundary as it was asked for and derives the geometry of all four children from it in
 * layoutSubviews, which runs at construction, on a resize and whenever the boundary is set. The
 * band paints the line and passes its mouse events up. The split view then starts a drag on a
 * press in the band, moves the boundary while dragging and ends the drag on release.
 */
#include "panels/FieldView.h"

#include "shell/kit/CocoaColor.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace nuvela {

namespace {

// The grab band over the boundary: it draws the line and lets presses and moves go on to
// the split view, which does the dragging.
class BoundaryBand : public QWidget {
public:
    explicit BoundaryBand(QWidget* parent) : QWidget(parent) {
        setCursor(Qt::SizeVerCursor);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The band starts kBandAbove over the boundary, so the line fills its rows 3 and 4, the
        // two pixels just above the boundary.
        painter.fillRect(QRect(0, FieldView::kBandAbove - FieldView::kLineHeight, width(), FieldView::kLineHeight),
                         CocoaColor::darkGrayColor());
    }
    // Qt hands an ignored mouse event to the parent with its position mapped there, so the
    // handlers below work in the split view's coordinates.
    void mousePressEvent(QMouseEvent* event) override { event->ignore(); }
    void mouseMoveEvent(QMouseEvent* event) override { event->ignore(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->ignore(); }
};

}  // namespace

FieldView::FieldView(QWidget* leftFields, QWidget* rightFields, QWidget* ticks, QWidget* parent)
    : QWidget(parent), mLeft(leftFields), mRight(rightFields), mTicks(ticks) {
    for (QWidget* view : {mLeft, mRight, mTicks}) view->setParent(this);
    mBand = new BoundaryBand(this);  // last, so it lies over the tables' edges
    layoutSubviews();
}

void FieldView::setBoundary(int y) {
    // The upper limit is left to boundary(): a request for 300 survives a shrink to 200 and
    // applies again once the view is tall enough.
    mBoundary = std::max(y, 0);
    layoutSubviews();
}

int FieldView::boundary() const { return std::clamp(mBoundary, 0, std::max(height(), 0)); }

void FieldView::layoutSubviews() {
    const int w = width();
    const int half = w / 2;
    const int b = boundary();
    mLeft->setGeometry(0, 0, half, b);
    // The right table takes the odd pixel: a width of 315 splits into 157 and 158.
    mRight->setGeometry(half, 0, w - half, b);
    mTicks->setGeometry(0, b, w, std::max(height() - b, 0));
    mBand->setGeometry(0, b - kBandAbove, w, kBandAbove + kBandBelow);
    mBand->raise();
}

void FieldView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void FieldView::mousePressEvent(QMouseEvent* event) {
    if (mDragging) {
        mDragging = false;  // a second press ends the drag
    } else if (event->button() == Qt::LeftButton && inBand(event->position().toPoint().y())) {
        mDragging = true;
    }
    event->accept();
}

void FieldView::mouseMoveEvent(QMouseEvent* event) {
    if (!mDragging) return;
    const int y = event->position().toPoint().y();
    // A move too near an edge is dropped, not clamped: at height 400 only y from 50 to 350 moves
    // the boundary.
    if (y < kEdgeRoom || height() - y < kEdgeRoom) return;
    setBoundary(y);
}

void FieldView::mouseReleaseEvent(QMouseEvent* event) {
    mDragging = false;
    event->accept();
}

}  // namespace nuvela
