#pragma once
// One of the two field tables of the detail-quote panel: rows of a field name (cyan, on
// the left) and its value (in the colour of its cell, on the right), painted on black.
// A right-click notes the row under the pointer (-1 below the last row) and opens the
// table's context menu.
#include <QColor>
#include <QFont>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>


namespace nuvela {

struct FieldTableRow {
    QString name;
    QString value;
    QColor valueColor;
};

class FieldTableView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNameColumnWidth = 75;

    explicit FieldTableView(QWidget* parent = nullptr);

    void setRows(std::vector<FieldTableRow> rows);
    const std::vector<FieldTableRow>& rows() const { return mRows; }
    void setRowHeight(int height);
    int rowHeight() const { return mRowHeight; }
    void setCellFont(const QFont& font);
    // Rows under which a red line separates groups of fields (the stock layout: asks, bids,
    // general fields); none by default.
    void setSeparatorRows(std::vector<int> rows);
    const std::vector<int>& separatorRows() const { return mSeparatorRows; }

    QMenu* menu() const { return mMenu; }
    void setMenu(QMenu* menu) { mMenu = menu; }  // not owned
    // The row of the last right-click; -1 below the rows or before any.
    int clickedRow() const { return mClickedRow; }
    // The row at a point of the table, -1 below the rows.
    int rowAt(int y) const;
    // Notes the row at the point and answers the menu to show there (no menu shown).
    QMenu* prepareMenuAt(const QPoint& pos);

    // A name of exactly two characters spreads over the width of a longer one.
    static QString displayName(const QString& title);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::vector<FieldTableRow> mRows;
    int mRowHeight = 20;
    QFont mFont;
    std::vector<int> mSeparatorRows;
    QPointer<QMenu> mMenu;
    int mClickedRow = -1;
};

}  // namespace nuvela
