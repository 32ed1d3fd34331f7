#pragma once
// The tick table of the detail-quote panel: a title row, then one row per recent deal,
// newest at the bottom, painted on black. It shows three, five or four columns: time,
// price and volume, then either the opened and closed volume or the deal's nature. The
// price is red above the previous close, yellow at it and green below; the arrow after
// the volume is red when the deal was nearer the ask, green nearer the bid.
#include "panels/record/TickRows.h"

#include <QFont>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>


namespace nuvela {

class PulsateTableView : public QWidget {
    Q_OBJECT
public:
    enum Column { kTime, kPrice, kVolume, kOpened, kClosed, kNature };
    static constexpr int kTimeColumnWidth = 80;

    explicit PulsateTableView(QWidget* parent = nullptr);

    // 3: time, price, volume; 5: and opened, closed; 4: and nature. Others are ignored.
    void setColumnSet(int columns);
    int columnSet() const { return mColumnSet; }
    std::vector<Column> columns() const;
    std::vector<int> columnWidths() const;

    void setTitles(QStringList titles);  // one per Column, in Column order
    // Copied into the rows held, whose memory is reused: a push that changes the newest row
    // allocates nothing here.
    void setRows(const std::vector<TickRow>& rows);
    const std::vector<TickRow>& rows() const { return mRows; }
    void setCellFont(const QFont& font);
    int rowHeight() const;  // the text height and a little air
    // The texts of one shown cell (row 0 is the title row), as painted; empty outside.
    QString cellText(int row, Column column) const;

    QMenu* menu() const { return mMenu; }
    void setMenu(QMenu* menu) { mMenu = menu; }  // not owned
    // Called after each change of height, so the rows can be rebuilt to fit.
    void setHeightChanged(std::function<void()> callback) { mHeightChanged = std::move(callback); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void paintRow(QPainter& painter, int row, int top);

    int mColumnSet = 3;
    QStringList mTitles;
    std::vector<TickRow> mRows;
    QFont mFont;
    QPointer<QMenu> mMenu;
    std::function<void()> mHeightChanged;
};

}  // namespace nuvela
