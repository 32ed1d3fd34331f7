#pragma once
// The query container of the trade panel: a strip of five tabs (open orders, deals,
// positions, history, funds) near its bottom edge, and above it the tab chosen. All five
// tabs live as long as the container and keep their rows while hidden; only the chosen one
// is shown. Choosing a tab while a trade login is in force asks it to query. The panel's
// netRequest and reLoadData go to the tab shown. A new login ("Notification_Longon", or the
// panel seeing a new session) clears every tab.
#include "tradeui/TradeQueryTab.h"
#include "tradeui/TradeRequest.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QTabBar;

namespace nuvela {

class TradeConsignView;
class TradeDealView;
class TradeHoldView;
class TradeHistoryView;
class TradeMoneyView;

class TradeFindView : public QWidget, public TradeRequest {
    Q_OBJECT
public:
    static constexpr int kStripWidth = 400;
    static constexpr int kStripHeight = 40;
    static constexpr int kStripBottom = 50;     // from the bottom edge to the strip's top
    static constexpr int kTabBodyHeight = 28;
    static constexpr int kOrdersBottom = 100;   // the open-orders tab ends this far above the bottom
    static constexpr int kOthersBottom = 50;

    explicit TradeFindView(const QRect& frame, QWidget* parent = nullptr);

    void netRequest() override;
    void reLoadData() override;
    // Every tab forgets the former session.
    void clearForNewLogin();
    // Every tab forgets the former session and says that no account is logged in.
    void showLoggedOut();

    QTabBar* tabView() const { return mTabView; }
    const std::vector<TradeQueryTab*>& tabs() const { return mArray; }
    TradeQueryTab* shownTab() const { return mView; }
    TradeConsignView* consignView() const;
    TradeDealView* dealView() const;
    TradeHoldView* holdView() const;
    TradeHistoryView* historyView() const;
    TradeMoneyView* moneyView() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void initLayout();
    void tabSelected(int index);
    void placeTabs();

    QTabBar* mTabView;
    std::vector<TradeQueryTab*> mArray;  // in tab order, children of this view
    QPointer<TradeQueryTab> mView;
};

}  // namespace nuvela
