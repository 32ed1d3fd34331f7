#pragma once
// The detail-quote panel beside each chart: for the product selected in the main window,
// its name and code, two tables of the quote fields the user chose, and the newest deals
// of the day, kept live from the quote events its page hands it.
//
// How a page uses it: make a DetailQuoteView (which makes its controller) with the page as
// parent, place it in the page's right-hand column (kPanelWidth wide, the page's height),
// and pass it every quote event and every page action (Vesk3EventListener,
// MainWindowActionDelegate) after the chart. After an action the page sends the requests whose answers feed the panel: a
// snapshot (TQuoteReqPriceTable) and a subscription (TQuoteSetCodeV3) of the product, and
// the day's deals (TQuoteHisV3 of kind 0, items 0 to 0: the whole day, reference record
// first). The panel itself sends nothing.
//
// Actions 2, 3 and 5 reset the panel to the product now selected and load that product
// type's field list; any other action changes nothing. Events count only when they come
// from the client of the product's type and name the product's code index: a snapshot
// record replaces the current quote (also one sent again after a reconnect, and a whole
// quote pushed at the start of a trading day); a push
// changes the current quote only after a snapshot arrived, and, when it moved the volume
// and the day's deals have arrived, adds one deal made after the whole push was applied;
// an answer of the day's deals replaces the deal list (only a good one: a refused or failed
// answer leaves no deal list, so no push makes a deal until a good answer came).
//
// A new trading day empties the deal list and awaits the new day's; after a reconnect the
// list stays shown until the day's deals come again. While such an answer is awaited, the
// deals that pushes make wait and join behind it when they add volume, so the volume that
// traded while the panel did not see it never becomes one deal. Pushes are dated, and the
// trading day followed, by the product's windows (ProductQuote); a push makes its deal by
// the rule every page shares (PushDeal), and deals wait for the day's answer under the one
// limit every page shares (HeldDeals).
//
// The current quote (currentQuote()) is the page's (PartQuote): the chart page lends the
// panel the quote it follows, reads afresh on its actions and applies each event to once,
// so the panel and the chart beside it read one quote. A panel used on its own keeps a
// quote of its own and does all that itself.
//
// GUI thread only.
#include "foundation/catalogue/ProductCodeV3.h"
#include "marketday/DayTickList.h"
#include "marketday/HeldDeals.h"
#include "marketday/PageQuote.h"
#include "panels/record/FieldLayout.h"
#include "panels/record/TickRows.h"
#include "quote/messages/TCurrentHQ.h"
#include "shell/MainWindowActionDelegate.h"

#include <QFont>

#include <cstdint>
#include <memory>
#include <optional>

class QLabel;
class QMenu;
class QScrollArea;
class QWidget;

namespace nuvela {

class DetailQuoteView;
class FieldTableView;
class FrameCoalescer;
class FieldView;
class PulsateTableView;
class TQuoteHisV3;
class Vesk3Event;

class DetailQuoteViewController {
public:
    static constexpr int kPanelWidth = 316;
    static constexpr int kHeaderHeight = 28;  // the strip of name and code
    static constexpr int kFontSize = 16;
    static constexpr int kFirstColumnSet = 3;

    // Builds the panel's views inside `view`, which owns the controller.
    explicit DetailQuoteViewController(DetailQuoteView& view);
    ~DetailQuoteViewController();
    DetailQuoteViewController(const DetailQuoteViewController&) = delete;
    DetailQuoteViewController& operator=(const DetailQuoteViewController&) = delete;

    DetailQuoteView& view() const { return mView; }

    // ---- what the page forwards ------------------------------------------------------
    // From now on the panel reads its page's quote, which outlives it.
    void readPageQuote(PageQuote& page) { mQuote.readPage(page); }
    void onEvent(const std::shared_ptr<Vesk3Event>& event);
    void actionPerformed(int32_t action, const MainWindowActionObject& object1, const MainWindowActionObject& object2);
    void startTradingDay();
    void resyncAfterReconnect(int32_t productType);

    // ---- state -----------------------------------------------------------------------
    // The product's current quote; all zero until its snapshot arrived.
    const TCurrentHQ& currentQuote() const { return mQuote->quote(); }
    bool hasQuote() const { return mQuote->hasQuote(); }
    const ProductPtr& product() const { return mProduct; }
    const DayTickList& dayTicks() const { return mDayTicks; }
    bool awaitingDay() const { return mAwaitingDay; }
    const FieldLayout::Tables& fieldTables() const { return mFields; }
    const TableHeader::List& headersInMenu() const { return mHeadersInMenu; }
    int clickFieldCol() const { return mClickFieldCol; }
    int clickFieldRow() const { return mClickFieldRow; }
    // The field layout file did not decode and is kept as the user left it.
    bool fieldFileUnreadable() const { return mFieldFileUnreadable; }

    // ---- operations ------------------------------------------------------------------
    // Pushes were applied that the tables show once the frame is over.
    bool pushesPending() const;
    // Forgets product, deals and fields (the column set stays), and the quote when it is
    // the panel's own.
    void clearData();
    // Shows the selected product's name and code and loads its type's field list.
    void initFieldTableViewData();
    // Refills the value cells from the current quote.
    void disposeFieldTableViewData();
    // Rebuilds the tick rows that fit from the deal list.
    void disposePulsateTableViewData();
    // Appends a deal made from the current quote and rebuilds the tick rows.
    void addTAcceptDailyHQ();
    // 3, 4 or 5 columns in the tick table.
    void setPulsateTableViewColNumber(int columns);
    int pulsateColumnSet() const;
    // A context menu of the panel is about to open.
    void menuWillOpen(QMenu* menu);
    // The change-field item `tag` (an index into headersInMenu) was chosen.
    void changeField(int tag);
    void saveFieldSetting();
    void loadDefaultFieldSetting();
    // Places the strip and the split view in the view (after a resize).
    void layoutView();

    // ---- the views -------------------------------------------------------------------
    FieldTableView* fieldTableView1() const { return mFieldTableView1; }
    FieldTableView* fieldTableView2() const { return mFieldTableView2; }
    PulsateTableView* pulsateTableView() const { return mPulsateTableView; }
    QScrollArea* pulsateScrollView() const { return mPulsateScrollView; }
    QLabel* name() const { return mName; }
    QLabel* code() const { return mCode; }
    QMenu* fieldTableView1Menu() const { return mFieldTableView1Menu; }
    QMenu* fieldTableView2Menu() const { return mFieldTableView2Menu; }
    QMenu* changeFieldSubMenu1() const { return mChangeFieldSubMenu1; }
    QMenu* changeFieldSubMenu2() const { return mChangeFieldSubMenu2; }
    QMenu* pulsateMenu() const { return mPulsateMenu; }
    FieldView* fieldView() const { return mFieldView; }
    // The height of one field row and of one tick row's text.
    int fieldRowHeight() const;
    int textHeight() const;

private:
    void buildViews();
    QMenu* buildFieldMenu(QMenu*& changeFieldSubMenu);
    void fillChangeFieldMenu(QMenu* subMenu);
    void applyPush(const ProductQuote::Reading& push);
    // The newest deal a pushed deal follows: the newest held one while the day is awaited.
    std::optional<_tAcceptDailyHQ> newestDeal() const;
    // Fills the tables the pushes of this frame changed.
    void showPushes();
    void takeDayTicks(const TQuoteHisV3& answer);
    void setFieldList(const FieldLayout::List& headers);
    void layoutFieldArea();
    int64_t tickReferencePrice() const;

    DetailQuoteView& mView;  // owns this controller and every widget below
    QLabel* mName = nullptr;
    QLabel* mCode = nullptr;
    FieldTableView* mFieldTableView1 = nullptr;
    FieldTableView* mFieldTableView2 = nullptr;
    QScrollArea* mFieldScrollView1 = nullptr;
    QScrollArea* mFieldScrollView2 = nullptr;
    PulsateTableView* mPulsateTableView = nullptr;
    QScrollArea* mPulsateScrollView = nullptr;
    FieldView* mFieldView = nullptr;
    QMenu* mFieldTableView1Menu = nullptr;  // owned by their tables
    QMenu* mFieldTableView2Menu = nullptr;
    QMenu* mChangeFieldSubMenu1 = nullptr;
    QMenu* mChangeFieldSubMenu2 = nullptr;
    QMenu* mPulsateMenu = nullptr;
    QFont mFont;

    ProductPtr mProduct;
    PartQuote mQuote;  // the page's, which outlives the panel, or the panel's own
    DayTickList mDayTicks;
    TickRowCache mTickRows;  // the tick table's rows, kept from push to push
    bool mAwaitingDay = false;
    HeldDeals mHeldDeals;  // made while the day's deals are awaited
    FieldLayout::Tables mFields;
    TableHeader::List mHeadersInMenu;
    int mClickFieldCol = -1;
    int mClickFieldRow = -1;
    bool mFieldFileUnreadable = false;
    // Pushes are shown once a frame: whether the field values or the tick rows lag behind.
    FrameCoalescer* mPushRefresh = nullptr;  // owned by the view
    bool mFieldsBehind = false;
    bool mTicksBehind = false;
};

}  // namespace nuvela
