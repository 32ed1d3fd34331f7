/*
 * Carries a reply from the query to the table: takeAnswer() stores its title row and rows, gives
 * the rows to the model and fits the columns again. The rows sit in a shared table that is
 * replaced whole and not altered in place, so the model and this tab can hold the same one. A menu
 * is built when asked for, from menuItems(), and its choices end in cdClick().
 */
#include "tradeui/TradeTableTab.h"

#include "trade/TradeTableQuery.h"
#include "tradeui/TradeColumnFit.h"
#include "tradeui/TradeOutLineView.h"
#include "tradeui/TradeReplyModel.h"

#include <QHeaderView>
#include <QMenu>
#include <QStyle>

#include <algorithm>

namespace nuvela {

TradeTableTab::TradeTableTab(const QRect& frame, QWidget* parent) : TradeQueryTab(frame, parent) {
    mOutlineView = new TradeOutLineView(this);
    mModel = new TradeReplyModel(this);
    mOutlineView->setModel(mModel);
    placeTable();
    mOutlineView->setMenuBuilder([this](QMenu& menu, int selectedRow) { buildMenu(menu, selectedRow); });
}

void TradeTableTab::initLayout() {
    initTable();
    placeSpinner();
}

void TradeTableTab::resizeEvent(QResizeEvent* event) {
    TradeQueryTab::resizeEvent(event);
    placeTable();
}

void TradeTableTab::placeTable() {
    // A width of 360 gives a table 320 wide; below 40 the width stays at 0 instead of going
    // negative.
    mOutlineView->setGeometry(kMargin, 0, std::max(0, width() - 2 * kMargin), contentHeight());
    mOutlineView->setVisible(!isNotOffered());
}

void TradeTableTab::statusChanged() {
    if (isNotOffered()) {
        // The rows are dropped as well as hidden, so old ones do not come back into view when the
        // table is shown again.
        mDataArray = std::make_shared<const TradeReplyTable>();
        mModel->setRows(mDataArray);
    }
    placeTable();
}

void TradeTableTab::initTable(const std::optional<QStringList>& titles) {
    mModel->setTitles(titles ? *titles : builtInTitles());
    fitColumns();
}

void TradeTableTab::fitColumns() {
    const int columns = mModel->columnCount();
    // Rows that read as empty (before their answer) take no room.
    const std::vector<int> cells = mModel->isReloaded()
                                       ? TradeColumnFit::widestCells(*mDataArray, columns, mOutlineView->font())
                                       : std::vector<int>(static_cast<std::size_t>(columns), 0);
    // A cell's text stands inside the item's margins (the focus frame's and one pixel, each
    // side), with a few pixels to spare for rounding.
    const int margin = mOutlineView->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, mOutlineView) + 1;
    constexpr int kSpare = 4;
    QHeaderView* header = mOutlineView->header();
    for (int column = 0; column < columns; ++column) {
        const int cell = cells[static_cast<std::size_t>(column)];
        // With a style margin of 2, margin is 3, and a cell 80 wide needs 80 + 6 + 4 = 90, which
        // beats a least width of 70. An empty column adds no margins and falls back to its title
        // and least width.
        const int needed = cell > 0 ? cell + 2 * margin + kSpare : 0;
        header->resizeSection(column, std::max({columnWidth(), header->sectionSizeHint(column), needed}));
    }
}

// Titles "a", "", "b", "" give three columns: the gap in the middle stays, since column k must
// still match cell k.
QStringList TradeTableTab::titlesFromReply() const {
    if (!mHeadArray || mHeadArray->empty()) return builtInTitles();
    QStringList titles;
    for (std::string_view title : *mHeadArray)
        titles << QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
    // A row written "a;b;|" ends in an empty cell: no column without a title at the end.
    while (!titles.isEmpty() && titles.last().isEmpty()) titles.removeLast();
    return titles.isEmpty() ? builtInTitles() : titles;
}

std::vector<TradeMenuItem> TradeTableTab::menuItems() const {
    return {TradeMenuItem{QStringLiteral("刷新"), kRefreshTag}};
}

bool TradeTableTab::canAct(int tag, const TradeReplyRow&) const { return tag == kRefreshTag; }

void TradeTableTab::act(int, const TradeReplyRow&) { netRequest(); }

void TradeTableTab::cdClick(int tag, const TradeReplyRow& row) {
    // Refresh is handled before canAct(), so an override that knows only its own tags cannot block
    // it.
    if (tag == kRefreshTag) {
        netRequest();
        return;
    }
    if (canAct(tag, row)) act(tag, row);
}

void TradeTableTab::buildMenu(QMenu& menu, int selectedRow) {
    // A copy: the rows may be replaced while the menu is open.
    const bool shown = mIsReload && selectedRow >= 0 && static_cast<std::size_t>(selectedRow) < mDataArray->size();
    // Without a valid row an empty one stands in, and only refresh stays enabled.
    const TradeReplyRow row = shown ? (*mDataArray)[static_cast<std::size_t>(selectedRow)] : TradeReplyRow{};
    for (const TradeMenuItem& item : menuItems()) {
        QAction* action = menu.addAction(item.title);
        action->setEnabled(item.tag == kRefreshTag || (shown && canAct(item.tag, row)));
        connect(action, &QAction::triggered, this, [this, tag = item.tag, row] { cdClick(tag, row); });
    }
}

void TradeTableTab::takeAnswer(TradeTableQuery& answered) {
    // Has to come before titlesForAnswer(), as an override may use titlesFromReply(), which reads
    // it.
    mHeadArray = answered.respTitle();
    mDataArray = std::make_shared<const TradeReplyTable>(answered.takeRespData());
    const QStringList titles = titlesForAnswer();
    if (!mIsReload || titles != mModel->titles()) initTable(titles);
    mIsReload = true;
    mModel->setRows(mDataArray);
    mModel->setReloaded(true);
    // Runs after setReloaded(true), because until then fitColumns() counts every cell as zero
    // wide.
    fitColumns();
}

void TradeTableTab::reLoadData() {
    TradeQueryTab::reLoadData();
    mModel->setReloaded(false);
}

void TradeTableTab::clearForNewLogin() {
    TradeQueryTab::clearForNewLogin();
    mDataArray = std::make_shared<const TradeReplyTable>();
    mHeadArray.reset();
    mModel->setRows(mDataArray);
    mModel->setReloaded(false);
    // Comes last, so the built-in titles are fitted with no old rows or reply titles left.
    initTable();
}

}  // namespace nuvela
