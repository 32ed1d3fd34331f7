#pragma once
// The price table page (view id 4): one row per product of the shown list, one column per
// shown quote field, above a strip of tabs: the own list, then one tab per market of the
// catalogue.
//
// It asks for quotes only around what is on screen: a window of two pages of rows centred
// on the top visible row, snapshot and subscription in one pair per product kind (futures
// on the futures client, stocks on the stock client), again on a new row list, when the
// top row has moved by more than half a page, when a resize changes how many rows fit,
// and on refresh. The connection front sends the last window again after a reconnect.
// Quotes and pushes are applied in place, filed under the kind of the client that
// delivered them; a pushed field that is a shown column flashes in a larger font for
// 0.05 s.
//
// The selected row drives the application's selected product (mouse, arrow keys, the
// toolbar's row buttons, double click); the right-click menu opens the column chooser,
// the own-list editor and the code selector, and adds to or deletes from the own list.
//
// GUI thread only: quote events reach it there through the connection front.
#include "quote/Vesk3EventListener.h"
#include "quotelist/PriceTablePaging.h"
#include "shell/MainWindowActionDelegate.h"
#include "shell/kit/APView.h"
#include "shell/kit/TabsViewActionDelegate.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;

namespace nuvela {

class APTableView;
class MarketV3;
class PriceTableModel;
class TabsView;

// How the page reaches the rest of the main window (the view manager sets it).
struct PriceTableNavigation {
    std::function<void(int32_t viewId)> changeView;
    std::function<void(int32_t action, const MainWindowActionObject& object1, const MainWindowActionObject& object2)>
        notifyAction;
};

class PriceTableView : public APView,
                       public Vesk3EventListener,
                       public MainWindowActionDelegate,
                       public TabsViewActionDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 25;
    static constexpr int kTabHeight = 20;
    static constexpr int kColumnWidth = 80;
    static constexpr int kColumnMinWidth = 60;
    static constexpr int kColumnMaxWidth = 300;
    static constexpr int kColumnPadding = 20;
    static constexpr int kOwnListTab = 0;

    explicit PriceTableView(const QRect& frame, QWidget* parent = nullptr);
    ~PriceTableView() override;

    void setNavigation(PriceTableNavigation navigation) { mNavigation = std::move(navigation); }

    // ---- rows and requests
    // Asks for the current window again.
    void refresh();
    // Shows another list from its first rows' quotes on (the top row is kept).
    void changeDataSource(std::vector<ProductPtr> products);
    // Snapshot and subscription for rows start .. start + length - 1 (cut to the list).
    void requestTablePrice(int start, int length);

    // ---- tabs, selection and keys
    void tabsViewActionPerformed(int selected) override;
    void doKeyUp();
    void doKeyDown();
    void up();    // doKeyUp, then announces the selected product
    void down();  // doKeyDown, then announces the selected product
    void displayACM();  // the time-sharing page for the selected row's product

    // ---- right-click menu
    void titleSetAction();
    void blockSetAction();
    void codeSelectRighAction();
    void addMyselfRightAction();
    void deleteMyselfRightAction();

    // ---- events
    void onEvent(std::shared_ptr<Vesk3Event> event) override;
    void actionPerformed(int32_t action, const MainWindowActionObject& object1,
                         const MainWindowActionObject& object2) override;

    // ---- state, for the main window and the tests
    APTableView* tableView() const { return mTable; }
    TabsView* tabView() const { return mTabs; }
    PriceTableModel& model() const { return *mModel; }
    QMenu* rightMouseMenu() const { return mMenu.get(); }
    bool isMySelfTab() const { return mMySelfTab; }
    int marketArrayIndex() const { return mMarketArrayIndex; }
    int pageRows() const { return mPageRows; }
    int rowStartIndex() const { return mRowStartIndex; }
    const std::vector<ProductPtr>& currentProducts() const;
    std::optional<int> selectedRow() const;        // the first selected row
    std::vector<int> selectedRows() const;         // in ascending order
    PriceTableWindow lastRequestedWindow() const { return mLastWindow; }
    int windowRequests() const { return mWindowRequests; }  // windows asked for so far

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTable();
    void buildTabs();
    void setupRightMouseMenu();
    void createTableViewColumns();
    void initDataSource(std::vector<ProductPtr> products);
    void requestWindow();
    void layoutChildren();
    void updatePageRows();
    void scrolled();
    void calcTableColumnWidth();
    void showMarket(int marketIndex);
    void showOwnList();
    void setSelfItemForMarkets(bool markets);
    void selectRowsAlone(const std::vector<int>& rows);
    void selectProductAtRow(int row);  // the row's product becomes the selected one
    void resetForeClosePrice();
    void mousePressedRow(const QModelIndex& index);
    std::vector<ProductPtr> marketProducts(int marketIndex) const;
    static std::optional<int32_t> productTypeOfClient(const Vesk3Event& event);
    // The modal dialogs of the menu; each returns once its window is closed, the first two
    // true when the user saved a change.
    bool runColumnChooser();
    bool runOwnListEditor();
    void runCodeSelector();

    std::unique_ptr<PriceTableModel> mModel;
    APTableView* mTable = nullptr;  // owned by this widget
    TabsView* mTabs = nullptr;      // owned by this widget
    std::unique_ptr<QMenu> mMenu;
    QAction* mSelfAction = nullptr;  // owned by the menu
    std::vector<std::shared_ptr<MarketV3>> mMarkets;
    PriceTableNavigation mNavigation;

    int mRowStartIndex = 0;
    int mOldRowStartIndex = 0;
    int mPageRows = 1;
    bool mMySelfTab = false;
    int mMarketArrayIndex = 0;
    PriceTableWindow mLastWindow;
    int mWindowRequests = 0;
    bool mLeftPress = false;  // the last press on the rows was with the left button
};

}  // namespace nuvela
