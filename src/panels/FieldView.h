#pragma once
// The split view of the detail-quote panel: the two field tables side by side on top, each
// half the width, the tick table below, and a boundary between them that the user drags
// up or down. Its children, in order: the left field table's scroll view, the right one's,
// the tick table's scroll view and the boundary band.
//
// Coordinates are the widget's own, y growing downwards; the boundary is the y where the
// field tables end and the tick table begins. A press from 4 px above the boundary to 2 px
// below it starts a drag (a second press ends one); while dragging, the boundary follows
// the pointer but stays at least 50 px from the top and from the bottom.
#include <QWidget>

namespace nuvela {

class FieldView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEdgeRoom = 50;   // the boundary keeps this far from either edge when dragged
    static constexpr int kBandAbove = 5;   // a press must be less than this above the boundary
    static constexpr int kBandBelow = 3;   // or less than this below it
    static constexpr int kLineHeight = 2;  // the boundary line, drawn just above the boundary

    // The three content views become children 0, 1 and 2; the band is child 3.
    FieldView(QWidget* leftFields, QWidget* rightFields, QWidget* ticks, QWidget* parent = nullptr);

    QWidget* boundaryView() const { return mBand; }

    // Moves the boundary. It is kept within the view, so the tick table never gets a
    // negative height; a boundary asked for before the view has its size takes effect
    // once it has.
    void setBoundary(int y);
    int boundary() const;
    bool isDragging() const { return mDragging; }
    // A press at y lies in the band that grabs the boundary.
    bool inBand(int y) const { return y > boundary() - kBandAbove && y < boundary() + kBandBelow; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutSubviews();

    QWidget* mLeft;  // children owned by this widget
    QWidget* mRight;
    QWidget* mTicks;
    QWidget* mBand;
    int mBoundary = 0;  // as asked; boundary() is it within the view
    bool mDragging = false;
};

}  // namespace nuvela
