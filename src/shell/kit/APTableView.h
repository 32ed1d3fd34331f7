#pragma once
// The table of every list: rows selected whole, a header of APTableHeaderCells, no row
// numbers. A right-click first selects the row under the pointer (unless it already
// belongs to the selection) and then shows the table's menu, or, with nothing selected,
// a copy of it with every item disabled. Keys go to the window, not to the table: the
// window's owner moves the selection itself.
#include <QMenu>
#include <QPointer>
#include <QTableView>

#include <memory>

namespace nuvela {

class APTableHeaderView;

class APTableView : public QTableView {
    Q_OBJECT
public:
    explicit APTableView(QWidget* parent = nullptr);
    APTableView(const QRect& frame, QWidget* parent);
    ~APTableView() override;

    APTableHeaderView* headerView() const { return mHeader.get(); }
    QMenu* menu() const { return mMenu; }
    void setMenu(QMenu* menu) { mMenu = menu; }  // not owned

    // Selects as a right-click at pos (viewport coordinates) does and answers the menu to
    // show: the table's own, its disabled copy, or none when the table has no menu.
    QMenu* menuForEvent(const QPoint& pos);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QMenu* disabledCopyOfMenu();

    std::unique_ptr<APTableHeaderView> mHeader;
    QPointer<QMenu> mMenu;
    std::unique_ptr<QMenu> mDisabledMenu;
};

}  // namespace nuvela
