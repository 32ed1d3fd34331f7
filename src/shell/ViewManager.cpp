/*
 * Keeps one instance of each page in a content view and swaps them by view id, with the trade
 * panel as the second pane of the same splitter. changeView() shows a page and records it, and
 * previousView() steps back through that record. Actions go to the current page, the price table
 * or a group of pages, and reach those that implement the delegate. mFrame holds the page area:
 * resizing and the trade panel change it first, then framePages() applies it. initManager() must
 * come before the rest.
 */
#include "shell/ViewManager.h"

#include "charts/APACMView.h"
#include "charts/APKLineView.h"
#include "charts/APLightningView.h"
#include "charts/APTradeView.h"
#include "charts/KLineView.h"
#include "charts/TLineView.h"
#include "charts/TLineSecView.h"
#include "foundation/catalogue/APData.h"
#include "panels/APNewsView.h"
#include "panels/DetailQuoteView.h"
#include "panels/SellBuyPriceView.h"
#include "panels/TransactionStatisticsView.h"
#include "platform/MainThread.h"
#include "quotelist/DetailView.h"
#include "quotelist/PriceTableView.h"
#include "shell/DaySync.h"
#include "shell/kit/APSplitView.h"
#include "shell/kit/APView.h"
#include "shell/kit/APWindow.h"

#include <QSplitterHandle>

#include <algorithm>
#include <utility>

namespace nuvela {

namespace {

// Each chart page holds the detail-quote panel in its right-hand column.
ChartPageParts withDetailQuotePanel(ChartPagePartFactory chart = {}) {
    return {std::move(chart), [](QWidget* page) -> ChartPagePart { return new DetailQuoteView(page); }};
}

}  // namespace

// Created on first use and not deleted, so the callbacks that capture `this` stay valid for the
// whole run.
ViewManager& ViewManager::getInstance() {
    static ViewManager* instance = new ViewManager();
    return *instance;
}

void ViewManager::initManager(const QRect& frame, APWindow* window, QWidget* contentView) {
    assertGuiThread();
    mFrame = frame;
    mWindow = window;
    mIsTradeShow = false;
    mPreviousViews.clear();
    mShown = nullptr;

    mSplitView = new APSplitView(frame, contentView);  // owned by the main view
    mSplitView->setBackgroundColor(QColor(Qt::gray));
    mSplitView->setChildrenCollapsible(false);
    mContentView = new APView(QRect(0, 0, frame.width(), frame.height()), nullptr);
    mSplitView->addWidget(mContentView);
    // The pages live in the content view's coordinates, so the top becomes 0 while the height
    // stays; the splitter has already taken the original frame.
    mFrame.moveTop(0);

    createPages();
    // The price table is current and first in the history before any page is shown, so actions
    // sent before the first changeView() go to it.
    mCurrentView = mPrice.data();
    mPreviousViews.emplace_back(mPrice.data());
    mSView = contentView;
    mSplitView->show();
}

void ViewManager::createPages() {
    mAcm = new APACMView(mFrame, mContentView,
                         withDetailQuotePanel([](QWidget* page) -> ChartPagePart { return new TLineView(page); }));
    mAcc = new APLightningView(mFrame, mContentView,
                               withDetailQuotePanel([](QWidget* page) -> ChartPagePart { return new TLineSecView(page); }));
    mKline = new APKLineView(mFrame, mContentView,
                             withDetailQuotePanel([](QWidget* page) -> ChartPagePart { return new KLineView(page); }));
    mPrice = new PriceTableView(mFrame, mContentView);
    mPrice->setNavigation({[this](int32_t viewId) { changeView(viewId); },
                           [this](int32_t action, const MainWindowActionObject& object1,
                                  const MainWindowActionObject& object2) { notifyAction(action, object1, object2); }});
    mNews = new APNewsView(mFrame, mContentView);
    mDetail = new DetailView(mFrame, mContentView);
    mStatistics = new TransactionStatisticsView(mFrame, mContentView);
    mSellbuy = new SellBuyPriceView(mFrame, mContentView);
    // Qt shows child widgets together with their parent unless they were hidden explicitly, so
    // without this loop all pages would appear at once.
    for (QWidget* page : std::initializer_list<QWidget*>{mAcm, mAcc, mKline, mPrice, mNews, mDetail,
                                                         mStatistics, mSellbuy}) {
        page->hide();
    }
    mTrade = new APTradeView(QRect(mFrame.x(), mFrame.y(), mFrame.width(), kTradeHeight), nullptr);
    mTrade->setCloseHandler([this] { hideTrade(); });
    // Added after the content view, the trade panel is pane 1 and the divider before it is handle
    // 1. The splitter also becomes its parent.
    mSplitView->addWidget(mTrade);
    mTrade->hide();
    // The divider cannot be dragged: the pages keep the height the manager gives them.
    if (QSplitterHandle* handle = mSplitView->handle(1)) handle->setEnabled(false);
}

// The trade toggle has no page, so it gives null just like an unknown id.
QWidget* ViewManager::pageOfView(int32_t viewId) const {
    switch (viewId) {
    case kViewTimeSharing: return mAcm;
    case kViewKLine: return mKline;
    case kViewTick: return mAcc;
    case kViewPriceTable: return mPrice;
    case kViewNews: return mNews;
    case kViewDataDetail: return mDetail;
    case kViewStatistics: return mStatistics;
    case kViewSellBuy: return mSellbuy;
    default: return nullptr;
    }
}

PriceTableView* ViewManager::priceTable() const { return mPrice; }
APTradeView* ViewManager::tradeView() const { return mTrade; }

std::vector<QWidget*> ViewManager::history() const {
    std::vector<QWidget*> pages;
    for (const auto& page : mPreviousViews) pages.push_back(page);
    return pages;
}

void ViewManager::show(QWidget* page) {
    if (mShown) mShown->hide();
    mShown = page;
    mCurrentView = page;
    page->setGeometry(mFrame);
    page->show();
    // The page on screen takes the keys (a chart page hands them to its chart), so arrows
    // act on what is shown rather than on a hidden table.
    page->setFocus(Qt::OtherFocusReason);
}

void ViewManager::changeView(int32_t viewId) {
    assertGuiThread();
    // The toggle changes neither the current page nor the history.
    if (viewId == kViewTradeToggle) {
        mIsTradeShow ? hideTrade() : showTrade();
        return;
    }
    QWidget* page = pageOfView(viewId);
    if (!page) return;  // no page has that id: the page on screen stays
    show(page);
    // A page enters the history once and keeps its place: price table, K-line, then price table
    // again leaves [price table, K-line].
    if (std::find(mPreviousViews.begin(), mPreviousViews.end(), page) == mPreviousViews.end()) {
        mPreviousViews.emplace_back(page);
    }
}

// With [price table, K-line, news] this shows the K-line page and leaves [price table, K-line].
// The first entry is not removed, and the refresh comes after show() so that it reaches the page
// now on screen.
void ViewManager::previousView() {
    assertGuiThread();
    if (mPreviousViews.size() < 2) return;
    QWidget* page = mPreviousViews[mPreviousViews.size() - 2];
    if (!page) return;
    show(page);
    mPreviousViews.pop_back();
    notifyAction(kActionRefresh, {}, {});
}

void ViewManager::notifyPage(QWidget* page, int32_t action, const MainWindowActionObject& object1,
                             const MainWindowActionObject& object2) {
    // The cast goes sideways from QWidget to an interface the page may also inherit. A null page,
    // or one without the interface, is skipped.
    if (auto* delegate = dynamic_cast<MainWindowActionDelegate*>(page)) {
        delegate->actionPerformed(action, object1, object2);
    }
}

void ViewManager::notifyAction(int32_t action, const MainWindowActionObject& object1,
                               const MainWindowActionObject& object2) {
    assertGuiThread();
    // A selection for the price table reaches it even while another page is on screen.
    notifyPage(action == kActionSelectInPriceTable ? mPrice.data() : mCurrentView.data(), action, object1, object2);
}

void ViewManager::notifyAction(int32_t action, const MainWindowActionObject& object1,
                               const MainWindowActionObject& object2, int32_t whichView) {
    assertGuiThread();
    switch (whichView) {
    case kViewTimeSharing:
    case kViewKLine:
    case kViewTick:
    case kViewPriceTable:
    case kViewSellBuy:
        notifyPage(pageOfView(whichView), action, object1, object2);
        return;
    // Any other id, including those of the news, detail and statistics pages, sends the action to
    // all five pages of this group.
    default:
        for (int32_t id : {kViewTimeSharing, kViewKLine, kViewTick, kViewPriceTable, kViewSellBuy}) {
            notifyPage(pageOfView(id), action, object1, object2);
        }
    }
}

// Enter leads from the price table to time sharing, then back and forth between time sharing and
// K-line. The page is switched before the action is sent, so the new page receives the product; on
// other pages there is no switch, but the current page still gets it.
void ViewManager::doEnterKeyAction() {
    assertGuiThread();
    ProductPtr product = APData::getInstance().currentSelectProductCode();
    if (!product) return;
    if (mCurrentView == mPrice) {
        changeView(kViewTimeSharing);
    } else if (mCurrentView == mAcm) {
        changeView(kViewKLine);
    } else if (mCurrentView == mKline) {
        changeView(kViewTimeSharing);
    }
    notifyAction(kActionProductSelected, {}, product);
}

// Hidden pages are sized too, so they already fit when they are shown.
void ViewManager::framePages() {
    for (QWidget* page : std::initializer_list<QWidget*>{mAcm, mAcc, mKline, mPrice, mNews, mDetail,
                                                         mStatistics, mSellbuy}) {
        if (page) page->setGeometry(mFrame);
    }
    if (mContentView) mContentView->resize(mFrame.size());
    if (mSplitView) {
        QList<int> sizes{mFrame.height()};
        if (mIsTradeShow) sizes.append(kTradeHeight);
        mSplitView->setSizes(sizes);
    }
}

void ViewManager::resetSize(const QSize& windowSize) {
    assertGuiThread();
    if (!mSplitView) return;
    const int splitHeight = windowSize.height() - kTitleBarHeight;
    // If the title bar took 30 and the trade share were 200, a window 800 high would give the
    // splitter 770 and the pages 570 with the panel open, 770 with it closed.
    const int pageHeight = splitHeight - (mIsTradeShow ? kTradeShare : 0);
    mFrame.setSize(QSize(windowSize.width(), pageHeight));
    mSplitView->setGeometry(mSplitView->x(), mSplitView->y(), windowSize.width(), splitHeight);
    framePages();
}

void ViewManager::showTrade() {
    assertGuiThread();
    // The guard keeps the share from being subtracted twice; hideTrade() adds the same amount
    // back, so the two calls balance.
    if (mIsTradeShow || !mTrade) return;
    mIsTradeShow = true;
    mFrame.setHeight(mFrame.height() - kTradeShare);
    mTrade->show();
    framePages();
}

// Called by the toggle and by the panel's own close handler.
void ViewManager::hideTrade() {
    assertGuiThread();
    if (!mIsTradeShow || !mTrade) return;
    mIsTradeShow = false;
    mFrame.setHeight(mFrame.height() + kTradeShare);
    mTrade->hide();
    framePages();
}

void ViewManager::quoteConnectionRestored(int32_t productType) {
    assertGuiThread();
    // Pages that do not implement DaySync are left alone.
    if (auto* page = dynamic_cast<DaySync*>(mCurrentView.data())) page->resyncAfterReconnect(productType);
}

// Null when the current page does not take quote events. The result is out of date after the next
// page switch.
Vesk3EventListener* ViewManager::currentViewListener() {
    return dynamic_cast<Vesk3EventListener*>(mCurrentView.data());
}

}  // namespace nuvela
