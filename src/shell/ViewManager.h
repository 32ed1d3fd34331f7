#pragma once
// Owns the content pages of the main window and decides which one is on screen. Every
// page is created once when the main window is built; switching pages only shows one and
// hides the one before, so pages keep their state between visits. Keeps the history of
// first visits for the back button, shows and hides the trade panel under the page area,
// re-frames the pages when the window is resized and routes the page actions.
//
// GUI thread only. The connection front asks it for the page on screen once per quote
// event (on the GUI thread too), so a page gets events only while it is shown.
#include "quote/session/ViewDispatchTarget.h"
#include "shell/MainWindowActionDelegate.h"

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace nuvela {

class APACMView;
class APKLineView;
class APLightningView;
class APNewsView;
class APSplitView;
class APTradeView;
class APView;
class APWindow;
class DetailView;
class PriceTableView;
class SellBuyPriceView;
class TransactionStatisticsView;

class ViewManager : public ViewDispatchTarget {
public:
    static constexpr int kTitleBarHeight = 64;
    static constexpr int kTradeHeight = 260;
    static constexpr int kTradeShare = 280;  // what the pages give up while the panel shows

    static ViewManager& getInstance();

    // Builds every page in `frame` (the page area of `contentView`, below its title bar)
    // and puts the split view that hosts them into `contentView`. No page is shown yet.
    // A second call (a new main window) starts over with new pages.
    void initManager(const QRect& frame, APWindow* window, QWidget* contentView);

    // Shows the page of a view id (1-7, 9) or toggles the trade panel (8).
    void changeView(int32_t viewId);
    // Goes back one page in the history and asks it to refresh.
    void previousView();
    // Code 7 goes to the price table; every other code to the page on screen when it takes
    // page actions.
    void notifyAction(int32_t action, const MainWindowActionObject& object1, const MainWindowActionObject& object2);
    // Straight to one page: 1, 2, 3, 4 or 9; any other id sends it to those five in that order.
    void notifyAction(int32_t action, const MainWindowActionObject& object1, const MainWindowActionObject& object2,
                      int32_t whichView);
    // Return and Enter: price table -> time-sharing -> K-line -> time-sharing ..., then
    // announces the selected product. Does nothing without a selected product.
    void doEnterKeyAction();
    // Re-frames the split view and the pages for a new window size.
    void resetSize(const QSize& windowSize);
    void showTrade();
    void hideTrade();

    APWindow* window() const { return mWindow; }
    PriceTableView* priceTable() const;
    QWidget* currentView() const { return mCurrentView; }
    QWidget* pageOfView(int32_t viewId) const;  // null for 8 and unknown ids
    APTradeView* tradeView() const;
    bool isTradeShow() const { return mIsTradeShow; }
    QRect pageFrame() const { return mFrame; }
    std::vector<QWidget*> history() const;

    Vesk3EventListener* currentViewListener() override;
    // The page shown asks again for what it holds from history (DaySync); a hidden page
    // asks afresh when it is next shown (it missed the pushes too).
    void quoteConnectionRestored(int32_t productType) override;

private:
    ViewManager() = default;
    void createPages();
    void framePages();
    void show(QWidget* page);
    void notifyPage(QWidget* page, int32_t action, const MainWindowActionObject& object1,
                    const MainWindowActionObject& object2);

    QRect mFrame;
    QPointer<APWindow> mWindow;
    QPointer<APACMView> mAcm;
    QPointer<APKLineView> mKline;
    QPointer<APLightningView> mAcc;
    QPointer<PriceTableView> mPrice;
    QPointer<APNewsView> mNews;
    QPointer<DetailView> mDetail;
    QPointer<TransactionStatisticsView> mStatistics;
    QPointer<APTradeView> mTrade;
    QPointer<SellBuyPriceView> mSellbuy;
    QPointer<APView> mContentView;
    QPointer<QWidget> mCurrentView;
    QPointer<QWidget> mShown;  // the page visible in the host
    std::vector<QPointer<QWidget>> mPreviousViews;
    QPointer<APSplitView> mSplitView;
    QPointer<QWidget> mSView;
    bool mIsTradeShow = false;
};

}  // namespace nuvela
