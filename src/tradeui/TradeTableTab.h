#pragma once
// A query tab that shows its answer as a table: column k shows cell k of each reply row
// (rows keep every cell the broker sent, even past the last column), under the tab's
// built-in column titles, and a right-click menu of the tab's items. The first answer after
// creation, after reLoadData or after a new login builds the columns again; later answers
// only replace the rows. Each menu acts on a copy of the row selected when it opened, so an
// answer that replaces the rows meanwhile does not change what the item acts on.
// While the broker does not offer the tab's query the table is hidden: the tab's line says
// so, and no empty table can read as an empty answer.
// Each column is as wide as its widest cell and its title need (at least the tab's own
// width), measured on every answer: no amount is shown cut.
#include "trade/TradeReplyTable.h"
#include "tradeui/TradeQueryTab.h"

#include <QStringList>

#include <optional>
#include <vector>

class QMenu;

namespace nuvela {

class TradeOutLineView;
class TradeReplyModel;

struct TradeMenuItem {
    QString title;
    int tag = 0;
};

class TradeTableTab : public TradeQueryTab {
    Q_OBJECT
public:
    static constexpr int kRefreshTag = 1;
    static constexpr int kMargin = 20;  // the table keeps this much free on the left and the right

    void reLoadData() override;
    void clearForNewLogin() override;

    TradeOutLineView* outlineView() const { return mOutlineView; }
    TradeReplyModel* model() const { return mModel; }
    const TradeReplyTable& dataArray() const { return *mDataArray; }
    const std::optional<TradeReplyRow>& headArray() const { return mHeadArray; }
    // The menu item with this tag acts on the row (a copy of it).
    void cdClick(int tag, const TradeReplyRow& row);

protected:
    TradeTableTab(const QRect& frame, QWidget* parent);
    // Runs the parts of the set-up that ask the subclass (columns): call at the end of the
    // subclass's constructor.
    void initLayout();

    virtual QStringList builtInTitles() const = 0;
    // The least width of a column.
    virtual int columnWidth() const { return 70; }
    // The titles of the columns after an answer: the built-in ones unless a tab says otherwise.
    virtual QStringList titlesForAnswer() const { return builtInTitles(); }
    // The reply's own title row, or the built-in titles when it names none.
    QStringList titlesFromReply() const;
    virtual std::vector<TradeMenuItem> menuItems() const;
    // Whether the item can act on the row; the refresh item always can.
    virtual bool canAct(int tag, const TradeReplyRow& row) const;
    virtual void act(int tag, const TradeReplyRow& row);

    // Rebuilds the columns: the titles given, or the built-in ones.
    void initTable(const std::optional<QStringList>& titles = std::nullopt);
    void takeAnswer(TradeTableQuery& answered) override;
    void statusChanged() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenu(QMenu& menu, int selectedRow);
    void placeTable();
    // Every column as wide as its title and its widest cell shown need.
    void fitColumns();

    TradeOutLineView* mOutlineView;
    TradeReplyModel* mModel;
    std::shared_ptr<const TradeReplyTable> mDataArray = std::make_shared<const TradeReplyTable>();  // shared with the model
    std::optional<TradeReplyRow> mHeadArray;
};

}  // namespace nuvela
