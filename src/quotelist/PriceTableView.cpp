/*
 * Shows a list of products as a table with live quotes and lets the user move through it and edit
 * it. The constructor builds the menu, table, columns and tabs, then loads a first list; later
 * lists come in through changeDataSource. Scrolling, resizing and new lists lead to requestWindow,
 * which asks for quotes near the visible rows; the answers return through onEvent, which files
 * them in the model by product type. mRowStartIndex and mPageRows define that window, so both must
 * be up to date before a request. Mouse and keys pass the chosen row's product to APData, which
 * the rest of the application reads.
 */
#include "quotelist/PriceTableView.h"

#include "shell/kit/LocalizedText.h"

#include "foundation/TableHeader.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "foundation/catalogue/MarketV3.h"
#include "foundation/catalogue/ProductListEditor.h"
#include "platform/MainThread.h"
#include "platform/StringsTable.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/TCurrentHQ.h"
#include "quote/messages/TQuotePriceTableRes.h"
#include "quote/messages/TQuoteReqPriceTable.h"
#include "quote/messages/TQuoteSetCodeV3.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "quote/session/NetClient.h"
#include "quotelist/BlockSetWindowController.h"
#include "quotelist/CodeSelectWinwdowController.h"
#include "quotelist/PriceTableDelegate.h"
#include "quotelist/PriceTableModel.h"
#include "quotelist/TitleSetWindowController.h"
#include "shell/kit/APTableHeaderCell.h"
#include "shell/kit/APTableHeaderView.h"
#include "shell/kit/APTableView.h"
#include "shell/kit/TableFontAndColor.h"
#include "shell/kit/TabsView.h"
#include "shell/kit/Toast.h"

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <array>

namespace nuvela {

namespace {


}  // namespace

PriceTableView::PriceTableView(const QRect& frame, QWidget* parent)
    : APView(frame, parent), mModel(std::make_unique<PriceTableModel>()) {
    setBackgroundColor(TableFontAndColor::share().backgroundColor());
    setFocusPolicy(Qt::StrongFocus);
    // The order of these steps matters: buildTable hands the menu to the table,
    // createTableViewColumns needs the table's header, and layoutChildren needs both table and
    // tabs. updatePageRows then reads the table height just set, and initDataSource sizes its
    // first request by the resulting mPageRows.
    setupRightMouseMenu();
    buildTable();
    createTableViewColumns();
    buildTabs();
    layoutChildren();
    updatePageRows();

    const int markets = static_cast<int>(CodeTableV3::getInstance().codeTableArray().size());
    // With an empty catalogue there is no market tab to show, so the page starts on the own list
    // and the menu item is switched to its delete wording.
    if (markets == 0) {
        mTabs->setSelected(kOwnListTab);
        mMySelfTab = true;
        setSelfItemForMarkets(false);
        initDataSource(APData::getInstance().arrayMyself());
        return;
    }
    // The second market when there is one, as traders are used to; else the only one.
    mMarketArrayIndex = markets >= 2 ? 1 : 0;
    // Tab 0 is the own list, so a market sits one tab to the right of its index: with two or more
    // markets, index 1 is chosen and tab 2 is selected; with a single market, index 0 and tab 1.
    mTabs->setSelected(mMarketArrayIndex + 1);
    initDataSource(marketProducts(mMarketArrayIndex));
}

// The model goes first; the table, still a child, lets go of it when told it is destroyed.
PriceTableView::~PriceTableView() { NetClient::getInstance().forgetPage(this); }

// ---- building ---------------------------------------------------------------------------

void PriceTableView::buildTable() {
    mTable = new APTableView(this);
    mTable->setModel(mModel.get());
    // The delegate keeps working with *mModel, so the model must exist first and must not be
    // replaced while the table lives.
    mTable->setItemDelegate(new PriceTableDelegate(*mModel, mTable));  // owned by the table
    mTable->setFrameShape(QFrame::NoFrame);
    mTable->setMenu(mMenu.get());
    QPalette palette = mTable->palette();
    palette.setColor(QPalette::Base, TableFontAndColor::share().backgroundColor());
    palette.setColor(QPalette::Window, TableFontAndColor::share().backgroundColor());
    mTable->setPalette(palette);
    // Rows must keep exactly kRowHeight, because updatePageRows divides the visible height by it
    // to learn how many rows fit.
    mTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    mTable->verticalHeader()->setDefaultSectionSize(kRowHeight);
    mTable->verticalHeader()->setMinimumSectionSize(kRowHeight);
    mTable->horizontalHeader()->setFixedHeight(kRowHeight);
    mTable->horizontalHeader()->setMinimumSectionSize(kColumnMinWidth);
    mTable->horizontalHeader()->setMaximumSectionSize(kColumnMaxWidth);
    mTable->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    // Cell text is not shortened with dots when it is too long; calcTableColumnWidth widens the
    // columns to fit instead, up to kColumnMaxWidth.
    mTable->setTextElideMode(Qt::ElideNone);
    mTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mTable->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The clicked index only has to be valid; displayACM takes its row from the selection, not
    // from this index.
    connect(mTable, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) displayACM();
    });
    // Mouse presses go to the viewport of a Qt item view, not to the view itself, so the filter
    // has to sit there. It sees a press before the view emits pressed, which is how
    // mousePressedRow can rely on mLeftPress.
    mTable->viewport()->installEventFilter(this);
    connect(mTable, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) { mousePressedRow(index); });
    connect(mTable->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { scrolled(); });
}

void PriceTableView::buildTabs() {
    QStringList titles{localizedText("selfMarket")};
    // A null market still gets a tab, with an empty title. Skipping it would shift the tabs after
    // it and break the rule that tab number minus one is the market index.
    for (const MarketPtr& market : CodeTableV3::getInstance().codeTableArray()) {
        titles << QString::fromStdString(market ? market->MarketName() : std::string());
    }
    mTabs = new TabsView(QRect(0, height() - kTabHeight, width(), kTabHeight), titles, this);
    mTabs->setTabsViewActionDelegate(this);
}

void PriceTableView::setupRightMouseMenu() {
    mMenu = std::make_unique<QMenu>();
    connect(mMenu->addAction(localizedText("actionSetTitle")), &QAction::triggered, this, [this] { titleSetAction(); });
    connect(mMenu->addAction(localizedText("actionSetQuoter")), &QAction::triggered, this, [this] { blockSetAction(); });
    connect(mMenu->addAction(localizedText("actionAddQuoter")), &QAction::triggered, this,
            [this] { codeSelectRighAction(); });
    // One menu item serves both adding and deleting. Its handler looks at mMySelfTab when
    // triggered, not when connected, so code that changes mMySelfTab must also call
    // setSelfItemForMarkets or the wording and the effect drift apart.
    mSelfAction = mMenu->addAction(localizedText("actionAddSelfQuoter"));
    connect(mSelfAction, &QAction::triggered, this, [this] {
        if (mMySelfTab)
            deleteMyselfRightAction();
        else
            addMyselfRightAction();
    });
}

void PriceTableView::setSelfItemForMarkets(bool markets) {
    mSelfAction->setText(localizedText(markets ? "toolBtAddSelf" : "toolBtDelSelf"));
}

void PriceTableView::createTableViewColumns() {
    const TableFontAndColor& look = TableFontAndColor::share();
    const TableHeader::List columns = TableHeader::getInstance().arrayShowHeaders();
    // The model takes the columns first, so that the table has a section for each index when the
    // widths are set below.
    mModel->setColumns(columns);
    APTableHeaderView* header = mTable->headerView();
    // Cells of the earlier column set are dropped first; otherwise those beyond the end of a
    // shorter new set would remain.
    header->removeAllHeaderCells();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        APTableHeaderCell cell(QString::fromStdString(columns[i].title()));
        cell.setTextColor(look.generalColor());
        cell.setFont(look.tableFont());
        cell.setHeaderBackgroundColor(look.backgroundColor());
        cell.setAlignment(i == 0 ? Qt::AlignLeft : Qt::AlignRight);
        header->setHeaderCell(static_cast<int>(i), cell);
        // This is only a starting width; calcTableColumnWidth replaces it once there are texts to
        // measure.
        mTable->setColumnWidth(static_cast<int>(i), kColumnWidth);
    }
}

// ---- geometry -----------------------------------------------------------------------------

void PriceTableView::layoutChildren() {
    // The tab strip keeps its full height and the table gets the rest: a page 500 high gives the
    // table 480 and puts the tabs at y 480. A page lower than the strip gives a table of height 0,
    // not a negative one.
    const int tableHeight = std::max(height() - kTabHeight, 0);
    mTable->setGeometry(0, 0, width(), tableHeight);
    mTabs->setGeometry(0, tableHeight, width(), kTabHeight);
}

void PriceTableView::updatePageRows() {
    // The rows that fit below the column titles, from the table's own size: its viewport
    // may not be laid out yet while the page is hidden.
    const QScrollBar* horizontal = mTable->horizontalScrollBar();
    // A hidden scroll bar takes no room. For a table 525 high with no bar and the 25 high title
    // row, 500 pixels are left, room for 20 rows of 25.
    const int scrollBar = horizontal->isVisible() ? horizontal->height() : 0;
    const int visible = mTable->height() - mTable->horizontalHeader()->height() - scrollBar;
    mPageRows = PriceTablePaging::pageRows(visible, kRowHeight);
}

void PriceTableView::resizeEvent(QResizeEvent* event) {
    APView::resizeEvent(event);
    layoutChildren();
    const int before = mPageRows;
    updatePageRows();
    // A resize that leaves the number of fitting rows unchanged asks for nothing, so dragging the
    // window edge does not send a request for each pixel.
    if (mPageRows != before) requestWindow();
}

void PriceTableView::scrolled() {
    // rowAt gives -1 when no row lies at the top edge, as in an empty table; that counts as row 0.
    const int top = std::max(mTable->rowAt(0), 0);
    if (top == mRowStartIndex) return;
    mRowStartIndex = top;
    // mRowStartIndex follows each scroll, while mOldRowStartIndex stays where a scroll last led to
    // a request. Small steps therefore add up: with 20 rows a page, moving from 0 by threes asks
    // for nothing at row 9 but does at row 12, which is more than half a page away.
    if (!PriceTablePaging::movedFarEnough(mRowStartIndex, mOldRowStartIndex, mPageRows)) return;
    mOldRowStartIndex = mRowStartIndex;
    requestWindow();
}

// ---- rows and requests ----------------------------------------------------------------------

const std::vector<ProductPtr>& PriceTableView::currentProducts() const { return mModel->records().rows(); }

std::vector<ProductPtr> PriceTableView::marketProducts(int marketIndex) const {
    const auto& markets = CodeTableV3::getInstance().codeTableArray();
    // An index outside the catalogue or a null market yields an empty list, so callers can show
    // the result without checking it.
    if (marketIndex < 0 || marketIndex >= static_cast<int>(markets.size()) || !markets[marketIndex]) return {};
    return markets[static_cast<std::size_t>(marketIndex)]->productCodeArray();
}

void PriceTableView::initDataSource(std::vector<ProductPtr> products) {
    // Counted before the list is moved away on the next line. With 20 rows a page, 100 products
    // get 40 placeholders and 35 products get 35.
    const int placeholders = std::min(2 * mPageRows, static_cast<int>(products.size()));
    mModel->setRows(std::move(products), placeholders);
    requestWindow();
}

void PriceTableView::changeDataSource(std::vector<ProductPtr> products) {
    assertGuiThread();
    // A new list starts at its top: a row kept from the list before may lie past its end.
    // The start row is reset first, so the table's own scroll back to the top asks for
    // nothing more.
    mRowStartIndex = 0;
    mOldRowStartIndex = 0;
    // No placeholders here, unlike in initDataSource: pushes for the new rows are ignored until
    // the snapshot has brought their quotes. The rows must be in the model before requestWindow,
    // which reads their count.
    mModel->setRows(std::move(products), 0);
    mTable->scrollToTop();
    requestWindow();
}

void PriceTableView::refresh() {
    assertGuiThread();
    requestWindow();
}

void PriceTableView::requestWindow() {
    const PriceTableWindow window =
        PriceTablePaging::window(mRowStartIndex, mPageRows, mModel->records().rowCount());
    requestTablePrice(window.start, window.length);
}

void PriceTableView::requestTablePrice(int start, int length) {
    const PriceTableRecords& records = mModel->records();
    if (records.rowCount() == 0) return;
    const int first = std::max(start, 0);
    // The window is cut at the end of the list: start 90 and length 40 in a list of 100 rows leave
    // 10 rows.
    const int count = std::min(length, records.rowCount() - first);
    if (count <= 0) return;

    constexpr std::array<int32_t, 2> kTypes{ProductCodeV3::kFutures, ProductCodeV3::kStocks};
    // Both arrays are indexed by the product type itself, which relies on kFutures and kStocks
    // being 0 and 1. The type check in the loop keeps other values from reaching the index.
    std::array<std::shared_ptr<TQuoteReqPriceTable>, 2> snapshots{std::make_shared<TQuoteReqPriceTable>(),
                                                                  std::make_shared<TQuoteReqPriceTable>()};
    std::array<std::shared_ptr<TQuoteSetCodeV3>, 2> subscriptions{std::make_shared<TQuoteSetCodeV3>(),
                                                                  std::make_shared<TQuoteSetCodeV3>()};
    for (int row = first; row < first + count; ++row) {
        const ProductPtr product = records.productAt(row);
        if (!product) continue;
        const int32_t type = product->productCodeType();
        if (type != ProductCodeV3::kFutures && type != ProductCodeV3::kStocks) continue;  // no server serves it
        const auto code = static_cast<int32_t>(product->CodeIndex());
        snapshots[static_cast<std::size_t>(type)]->addCode(code);
        subscriptions[static_cast<std::size_t>(type)]->addCode(code);
    }

    // The window replaces the one before, also in what a reconnect sends again.
    NetClient& front = NetClient::getInstance();
    // This must come before the new requests are sent, since it drops what the front holds for
    // this page and would otherwise drop them too.
    front.forgetPage(this);
    for (const int32_t type : kTypes) {
        const auto kind = static_cast<std::size_t>(type);
        // A kind with no product in the window sends nothing, so a list of futures alone causes
        // two messages and a mixed one four.
        if (snapshots[kind]->codes().empty()) continue;
        front.sendRequest(type, snapshots[kind], this);
        front.sendRequest(type, subscriptions[kind], this);
    }
    mLastWindow = {first, count};
    // Counts windows, not messages: it rises by one however many requests were sent above.
    ++mWindowRequests;
}

// Fits each column to its title and to the texts of the current request window, not of the whole
// list, which keeps the cost independent of the list's length.
void PriceTableView::calcTableColumnWidth() {
    const PriceTableRecords& records = mModel->records();
    const PriceTableWindow window = PriceTablePaging::window(mRowStartIndex, mPageRows, records.rowCount());
    APTableHeaderView* header = mTable->headerView();
    for (int column = 0; column < mModel->columnCount(); ++column) {
        const bool names = mModel->isNameColumn(column);
        int widest = std::max(kColumnMinWidth, header->headerCell(column).cellSize().width());
        for (int row = window.start; row < window.start + window.length; ++row) {
            // Name columns are measured even for rows without a quote, since the name comes with
            // the product; other columns have nothing to measure there.
            if (!names && !records.recordAt(row)) continue;
            const QFontMetrics metrics(mModel->cellFont(row, column));
            widest = std::max(widest, metrics.horizontalAdvance(mModel->cellText(row, column)));
        }
        // The padding is added before the limits apply: a widest text of 90 gives 110, and one of
        // 290 gives 300 instead of 310. As widest starts at 60 or more, a column measured here is
        // at least 80 wide.
        mTable->setColumnWidth(column, std::clamp(widest + kColumnPadding, kColumnMinWidth, kColumnMaxWidth));
    }
}

// ---- events -------------------------------------------------------------------------------------

std::optional<int32_t> PriceTableView::productTypeOfClient(const Vesk3Event& event) {
    const auto context = event.getContext();
    const auto client = context ? context->getClient() : nullptr;
    // Without this check a null client could equal a client the front does not have at the moment,
    // and the event would be taken for that kind.
    if (!client) return std::nullopt;
    const NetClient& front = NetClient::getInstance();
    if (client == front.netClient()) return ProductCodeV3::kFutures;
    if (client == front.netStockClient()) return ProductCodeV3::kStocks;
    return std::nullopt;  // a client the front no longer holds
}

// Handles snapshots, price table answers and pushes, told apart by the class of the request
// object; other classes are ignored. The type comes from the delivering client because a code
// index alone may name both a future and a stock.
void PriceTableView::onEvent(std::shared_ptr<Vesk3Event> event) {
    assertGuiThread();
    if (!event || !event->getContext()) return;
    const auto request = event->getContext()->getRequest();
    if (!request) return;
    const std::optional<int32_t> type = productTypeOfClient(*event);
    if (!type) return;
    if (const auto* snapshot = dynamic_cast<const TQuoteReqPriceTable*>(request.get())) {
        // Columns are measured again only when at least one quote was filed for the shown rows. A
        // push further down leaves the widths alone.
        if (mModel->storeRecords(*type, snapshot->currentHQArray())) calcTableColumnWidth();
    } else if (const auto* quotes = dynamic_cast<const TQuotePriceTableRes*>(request.get())) {
        if (mModel->storeRecords(*type, quotes->_hqs())) calcTableColumnWidth();
    } else if (const auto* push = dynamic_cast<const TQuoteZipHQV3*>(request.get())) {
        mModel->applyPush(*type, *push);
    }
}

void PriceTableView::actionPerformed(int32_t action, const MainWindowActionObject&,
                                     const MainWindowActionObject& object2) {
    assertGuiThread();
    if (action == kActionRefresh) {
        refresh();
        return;
    }
    if (action != kActionSelectInPriceTable) return;
    const ProductPtr* product = std::get_if<ProductPtr>(&object2);
    if (!product || !*product) return;
    const int market = (*product)->marketIndexInArray();
    if (market < 0 || market >= static_cast<int>(CodeTableV3::getInstance().codeTableArray().size())) return;
    mTabs->setSelected(market + 1);
    showMarket(market);
    int row = (*product)->productIndexInArray();
    // The product's own index is tried first and accepted only if that row holds the very same
    // object. Otherwise the row is looked up by type and code index, and if that gives -1 the
    // market stays shown with no row chosen.
    if (mModel->records().productAt(row) != *product) {
        row = mModel->records().rowOf((*product)->productCodeType(), static_cast<int32_t>((*product)->CodeIndex()));
    }
    if (row >= 0) selectRowsAlone({row});
}

// ---- tabs ---------------------------------------------------------------------------------------

void PriceTableView::tabsViewActionPerformed(int selected) {
    assertGuiThread();
    if (selected == kOwnListTab)
        showOwnList();
    else
        showMarket(selected - 1);
    // This moves only the highlight; the product held in APData stays as it was until a row is
    // clicked or a key is used.
    if (mModel->records().rowCount() > 0) selectRowsAlone({0});
}

void PriceTableView::showMarket(int marketIndex) {
    mMySelfTab = false;
    mMarketArrayIndex = marketIndex;
    setSelfItemForMarkets(true);
    // The list is copied from the catalogue, so later changes there show only after another
    // changeDataSource, as codeSelectRighAction does after inserting.
    changeDataSource(marketProducts(marketIndex));
}

void PriceTableView::showOwnList() {
    mMySelfTab = true;
    setSelfItemForMarkets(false);
    changeDataSource(APData::getInstance().arrayMyself());
}

// ---- selection and keys -------------------------------------------------------------------------

std::vector<int> PriceTableView::selectedRows() const {
    std::vector<int> rows;
    if (const QItemSelectionModel* selection = mTable->selectionModel()) {
        for (const QModelIndex& index : selection->selectedRows()) rows.push_back(index.row());
    }
    // Qt promises no order for selected rows, while callers, selectedRow among them, rely on the
    // last element being the lowest row on screen.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::optional<int> PriceTableView::selectedRow() const {
    const QItemSelectionModel* selection = mTable->selectionModel();
    if (!selection) return std::nullopt;
    // The row the user or the table moved to last, when it is selected; else the last one.
    const QModelIndex current = selection->currentIndex();
    // The current row can be unselected, for instance after a click that took it out of the
    // selection, so being current is not enough.
    if (current.isValid() && selection->isRowSelected(current.row(), {})) return current.row();
    const std::vector<int> rows = selectedRows();
    if (rows.empty()) return std::nullopt;
    return rows.back();
}

// Replaces the selection by the given rows, skips those outside the table, and scrolls to the last
// one. It does not touch APData; callers that also want the product chosen call
// selectProductAtRow.
void PriceTableView::selectRowsAlone(const std::vector<int>& rows) {
    QItemSelectionModel* selection = mTable->selectionModel();
    if (!selection || rows.empty()) return;
    QItemSelection chosen;
    for (const int row : rows) {
        if (row < 0 || row >= mModel->rowCount()) continue;
        chosen.select(mModel->index(row, 0), mModel->index(row, std::max(mModel->columnCount() - 1, 0)));
    }
    if (chosen.isEmpty()) return;
    selection->select(chosen, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QModelIndex last = mModel->index(rows.back(), 0);
    // NoUpdate keeps the rows just selected, where another flag could reduce them to this one.
    // Being current, the last row is what selectedRow returns next: after rows 4, 5 and 6 are
    // selected it gives 6.
    selection->setCurrentIndex(last, QItemSelectionModel::NoUpdate);
    mTable->scrollTo(last);
}

void PriceTableView::selectProductAtRow(int row) {
    const ProductPtr product = mModel->records().productAt(row);
    if (!product) return;
    // The product is stored first because resetForeClosePrice reads it back from APData to find
    // its quote.
    APData::getInstance().setCurrentSelectProductCode(product);
    resetForeClosePrice();
}

bool PriceTableView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        mLeftPress = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    }
    return APView::eventFilter(watched, event);
}

void PriceTableView::mousePressedRow(const QModelIndex& index) {
    // A right-click selects its row for the menu without choosing the product.
    if (!index.isValid() || !mLeftPress) return;
    selectProductAtRow(index.row());
}

void PriceTableView::resetForeClosePrice() {
    APData& data = APData::getInstance();
    const ProductPtr& product = data.currentSelectProductCode();
    if (!product) return;
    const auto record =
        mModel->records().recordOf(product->productCodeType(), static_cast<int32_t>(product->CodeIndex()));
    // Without a held quote there is nothing to copy, and both values in APData stay unchanged.
    if (!record) return;
    data.setTableCurrentHQ(record);
    data.setFore_Close_Price(record->_currentHQ().Fore_Close_Price);
}

void PriceTableView::doKeyUp() {
    assertGuiThread();
    const std::optional<int> row = selectedRow();
    // Nothing happens without a selected row or on row 0; the selection does not wrap round to the
    // end.
    if (!row || *row < 1) return;
    selectProductAtRow(*row - 1);
    selectRowsAlone({*row - 1});
}

void PriceTableView::doKeyDown() {
    assertGuiThread();
    // No selection counts as row -1, so the first press chooses row 0. With 10 rows, row 8 moves
    // on to 9 and row 9 stops, being greater than 8; an empty list stops too, as -1 is greater
    // than -2.
    const int row = selectedRow().value_or(-1);
    if (row > mModel->rowCount() - 2) return;
    selectProductAtRow(row + 1);
    selectRowsAlone({row + 1});
}

void PriceTableView::up() {
    doKeyUp();
    // The announcement is sent even when the key moved nothing, as at the top row; it then carries
    // the product that was already selected.
    if (mNavigation.notifyAction)
        mNavigation.notifyAction(kActionProductSelected, {}, APData::getInstance().currentSelectProductCode());
}

void PriceTableView::down() {
    doKeyDown();
    if (mNavigation.notifyAction)
        mNavigation.notifyAction(kActionProductSelected, {}, APData::getInstance().currentSelectProductCode());
}

void PriceTableView::displayACM() {
    assertGuiThread();
    const std::optional<int> row = selectedRow();
    if (!row) return;
    const ProductPtr product = mModel->records().productAt(*row);
    if (!product) return;
    // The product is made the selected one before the view changes, so the page being opened can
    // already find it in APData. The local pointer is then announced, whatever changeView does to
    // the selection.
    selectProductAtRow(*row);
    if (mNavigation.changeView) mNavigation.changeView(kViewTimeSharing);
    if (mNavigation.notifyAction) mNavigation.notifyAction(kActionProductSelected, {}, product);
}

// ---- right-click menu ---------------------------------------------------------------------------

void PriceTableView::titleSetAction() {
    assertGuiThread();
    if (!runColumnChooser()) return;  // the columns stay as they are
    createTableViewColumns();
    // Must follow createTableViewColumns, which sets all columns back to kColumnWidth.
    calcTableColumnWidth();
}

void PriceTableView::blockSetAction() {
    assertGuiThread();
    // On a market tab the rows shown do not depend on the own list, so no reload is needed;
    // showOwnList takes the edited list when its tab is opened.
    if (runOwnListEditor() && mMySelfTab) changeDataSource(APData::getInstance().arrayMyself());
}

void PriceTableView::codeSelectRighAction() {
    assertGuiThread();
    APData& data = APData::getInstance();
    data.codeSelectArray().clear();  // a cancelled selector must not hand back an earlier choice
    runCodeSelector();
    const std::vector<ProductPtr> chosen = data.codeSelectArray();
    if (chosen.empty()) return;
    const std::optional<int> selected = selectedRow();
    // New products go below the selected row, or to the top when none is selected.
    const int position = selected ? *selected + 1 : 0;
    std::vector<int> inserted;
    if (mMySelfTab) {
        std::vector<ProductPtr>& own = data.arrayMyself();
        const int at = std::min(position, static_cast<int>(own.size()));
        // insertNew edits the stored own list in place; an empty result counts as nothing
        // inserted. With five entries and row 4 selected, at is 5, and two insertions give rows 5
        // and 6.
        const int count = ProductListEditor::insertNew(own, at, chosen).value_or(0);
        for (int i = 0; i < count; ++i) inserted.push_back(at + i);
        if (count > 0) data.saveMyselfCodeFile();
        changeDataSource(own);
    } else {
        // Unlike in the own list, the inserted rows are those the catalogue reports and are not
        // assumed to be consecutive.
        for (const int32_t row : CodeTableV3::getInstance().addProductCodeV3ArrayInMarketV3(
                 std::min(position, mModel->rowCount()), mMarketArrayIndex, chosen)) {
            inserted.push_back(row);
        }
        changeDataSource(marketProducts(mMarketArrayIndex));
    }
    // Selecting has to wait until changeDataSource has put the longer list into the model, since
    // selectRowsAlone drops rows beyond the current row count.
    if (!inserted.empty()) selectRowsAlone(inserted);
}

void PriceTableView::addMyselfRightAction() {
    assertGuiThread();
    if (mMySelfTab) return;
    const std::optional<int> row = selectedRow();
    if (!row) return;
    const ProductPtr product = mModel->records().productAt(*row);
    if (!product) return;
    APData& data = APData::getInstance();
    if (ProductListEditor::holds(data.arrayMyself(), *product)) {
        Toast::makeText(localizedText("msgAddExistSelf"));
        return;
    }
    // The product goes to the end of the own list. The table is not reloaded, because this runs
    // only while a market is shown.
    data.arrayMyself().push_back(product);
    data.saveMyselfCodeFile();
    Toast::makeText(localizedText("msgAddSelfSucceed"));
}

void PriceTableView::deleteMyselfRightAction() {
    assertGuiThread();
    if (!mMySelfTab) return;
    const std::optional<int> row = selectedRow();
    if (!row) return;
    const ProductPtr product = mModel->records().productAt(*row);
    std::vector<ProductPtr>& own = APData::getInstance().arrayMyself();
    // The row's own entry: the list may have been edited since the rows were taken from it.
    const auto entry = std::find(own.begin(), own.end(), product);
    // The search compares pointers, so an equal product held as another object does not match, and
    // nothing is erased or saved.
    if (entry == own.end()) return;
    own.erase(entry);
    APData::getInstance().saveMyselfCodeFile();
    // The table works on its own copy of the rows, so the erased entry disappears only with this
    // reload, which also returns to the top and asks for quotes again.
    changeDataSource(own);
}

bool PriceTableView::runColumnChooser() { return TitleSetWindowController::runModal(this); }
bool PriceTableView::runOwnListEditor() { return BlockSetWindowController::runModal(this); }
void PriceTableView::runCodeSelector() {
    // Closed without a choice, the selector leaves the selection empty: nothing is added.
    if (!CodeSelectWinwdowController::runModal(this)) APData::getInstance().codeSelectArray().clear();
}

}  // namespace nuvela
