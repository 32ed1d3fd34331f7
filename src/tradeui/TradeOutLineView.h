#pragma once
// The table of a query tab: an outline without levels (one row per reply row, nothing to
// expand or edit, whole rows selected one at a time) and its right-click menu. A right
// click over a row that is not selected selects exactly that row; over no row the
// selection stays. The menu is built afresh for each click by the tab's builder, which
// gets the selected row; with no row selected every item comes back disabled.
#include <QTreeView>

#include <functional>
#include <memory>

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

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    MenuBuilder mMenuBuilder;
};

}  // namespace nuvela
