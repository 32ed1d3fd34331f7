/*
 * Hosts the five query tabs above a strip and routes requests to the one shown. The strip's index,
 * the labels and mArray share one order, and the typed accessors depend on it too. Choosing a tab
 * hides the former one, asks the new one to query if a login is in force, and shows it. Refreshes
 * reach only the shown tab, while clearing and logging out reach all five, so no hidden tab keeps
 * rows of a former session.
 */
#include "tradeui/TradeFindView.h"

#include "trade/TradeData.h"
#include "tradeui/TradeConsignView.h"
#include "tradeui/TradeDealView.h"
#include "tradeui/TradeHistoryView.h"
#include "tradeui/TradeHoldView.h"
#include "tradeui/TradeMoneyView.h"
#include "tradeui/TradeNotifications.h"
#include "tradeui/TradeTabStrip.h"
#include "tradeui/TradeText.h"

namespace nuvela {

TradeFindView::TradeFindView(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    initLayout();
    // Connected after initLayout(), so the tabs exist by the time a login can clear them.
    connect(&TradeNotifications::getInstance(), &TradeNotifications::longon, this, &TradeFindView::clearForNewLogin);
}

void TradeFindView::initLayout() {
    const int w = width();
    const int h = height();
    mTabView = makeTradeTabStrip(this, kTabBodyHeight);
    for (const char* key : {"commitSeach", "tradeSeach", "holdSeach", "hisTradeSeach", "moneySeach"})
        mTabView->addTab(TradeText::of(key));
    // Same order as the labels above. The max keeps a small panel from giving a negative height:
    // 80 - 100 becomes 0.
    mArray = {new TradeConsignView(QRect(0, 0, w, std::max(0, h - kOrdersBottom)), this),
              new TradeDealView(QRect(0, 0, w, std::max(0, h - kOthersBottom)), this),
              new TradeHoldView(QRect(0, 0, w, std::max(0, h - kOthersBottom)), this),
              new TradeHistoryView(QRect(0, 0, w, std::max(0, h - kOthersBottom)), this),
              new TradeMoneyView(QRect(0, 0, w, std::max(0, h - kOthersBottom)), this)};
    // Child widgets appear together with their parent unless hidden, so all but the first are
    // hidden here.
    for (std::size_t i = 1; i < mArray.size(); ++i) mArray[i]->hide();
    mView = mArray[0];
    mTabView->setCurrentIndex(0);
    placeTabs();
    // Connected last: adding the first tab already changes the current index, and an earlier
    // connection would run tabSelected() while mArray is still empty.
    connect(mTabView, &QTabBar::currentChanged, this, &TradeFindView::tabSelected);
}

// At a height of 500 the strip sits at 450 and ends at 490; the orders tab is 400 high and the
// others 450. The hidden tabs are resized too, so they fit when chosen.
void TradeFindView::placeTabs() {
    mTabView->setGeometry(0, height() - kStripBottom, kStripWidth, kStripHeight);
    for (std::size_t i = 0; i < mArray.size(); ++i)
        mArray[i]->setGeometry(0, 0, width(), std::max(0, height() - (i == 0 ? kOrdersBottom : kOthersBottom)));
}

void TradeFindView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeTabs();
}

void TradeFindView::tabSelected(int index) {
    // QTabBar reports -1 when it has no current tab.
    if (index < 0 || index >= static_cast<int>(mArray.size())) return;
    TradeQueryTab* chosen = mArray[static_cast<std::size_t>(index)];
    if (mView && mView != chosen) mView->hide();
    if (TradeData::getInstance().isLogin()) chosen->netRequest();
    mView = chosen;
    chosen->show();
}

void TradeFindView::netRequest() {
    // mView is a QPointer and turns null if the tab is destroyed, hence the test.
    if (mView) mView->netRequest();
}

void TradeFindView::reLoadData() {
    if (mView) mView->reLoadData();
}

void TradeFindView::clearForNewLogin() {
    for (TradeQueryTab* tab : mArray) tab->clearForNewLogin();
}

void TradeFindView::showLoggedOut() {
    for (TradeQueryTab* tab : mArray) tab->showLoggedOut();
}

// These casts are unchecked and hold only because initLayout() creates the tabs in this order;
// reordering mArray means changing the indices here.
TradeConsignView* TradeFindView::consignView() const { return static_cast<TradeConsignView*>(mArray[0]); }
TradeDealView* TradeFindView::dealView() const { return static_cast<TradeDealView*>(mArray[1]); }
TradeHoldView* TradeFindView::holdView() const { return static_cast<TradeHoldView*>(mArray[2]); }
TradeHistoryView* TradeFindView::historyView() const { return static_cast<TradeHistoryView*>(mArray[3]); }
TradeMoneyView* TradeFindView::moneyView() const { return static_cast<TradeMoneyView*>(mArray[4]); }

}  // namespace nuvela
