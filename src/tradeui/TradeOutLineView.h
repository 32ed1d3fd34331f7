#pragma once
// The table of a query tab: an outline without levels (one row per reply row, nothing to
// expand or edit, whole rows selected one at a time) and its right-click menu. A right
// click over a row that is not selected selects exactly that row; over no row the
// selection stays. The menu is built afresh for each click by the tab's builder, which
// gets the selected row; with no row selected every item comes back disabled.
//
// Free-hand drawing, while acceptUserDrawing is on (off when made; the query tabs leave it
// off): a press starts a stroke at its point, each drag adds a point and redraws at once,
// and a red line 5 wide is drawn over the rows from the start through every point. The
// mouse events of a stroke go on to the parent, not to the table (no row is selected by
// them). While it is off the table takes the mouse as any table, and each redraw forgets
// the stroke.
//
// Keys: a typed letter or digit is left to the window, whose key handling opens the
// keyboard search with it, as over any page (the table does not jump to a row by it). The
// table's own keys (arrows, Page Up and Down, Home, End, Return and Enter) stay the
// table's, also where it cannot move further, so they never act on the page beside it.
// Function keys and Esc go on to the window as ever.
#include <QPoint>
#include <QTreeView>

#include <functional>
#include <memory>
#include <vector>

class QMenu;

namespace nuvela {

class TradeOutLineView : public QTreeView {
    Q_OBJECT
public:
    using MenuBuilder = std::function<void(QMenu& menu, int selectedRow)>;

    explicit TradeOutLineView(QWidget* parent = nullptr);

    void setMenuBuilder(MenuBuilder builder) { mMenuBuilder = std::move(builder); }
    // The menu for a right click at the point (viewport coordinates); -1 as row when none.
    std::unique_ptr<QMenu> menuForEvent(const QPoint& position);
    int selectedRow() const;

    static constexpr int kStrokeWidth = 5;
    bool acceptUserDrawing() const { return mAcceptUserDrawing; }
    void setAcceptUserDrawing(bool accept) { mAcceptUserDrawing = accept; }
    // The stroke's points after its start, in viewport coordinates.
    const std::vector<QPoint>& linePointArray() const { return mLinePointArray; }
    QPoint startPoint() const { return mStartPoint; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    MenuBuilder mMenuBuilder;
    bool mAcceptUserDrawing = false;
    std::vector<QPoint> mLinePointArray;
    QPoint mStartPoint;
};

}  // namespace nuvela
