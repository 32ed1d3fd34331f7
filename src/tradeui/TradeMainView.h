#pragma once
// The trade panel under the page area: a strip of three tabs (queries, password change,
// statement) over the page of the chosen tab, and two buttons at the bottom right, the
// order button and the login button. The login button runs a new trade login dialog
// application-modal; when it ends with a login in force and the first tab chosen, the
// query container is shown and asked to query. The order button asks for a login first;
// when its window closes with the login still in force and the first tab chosen, the query
// tab shown asks once more.
// The state of the login lives in TradeData, never here. White, top-left origin. When a
// login dialog ends with no login in force (a re-login failed, or was cancelled while it
// ran), the query tabs drop the former session's rows and say that no account is logged in.
// After each new broker login the panel subscribes to the trade-return push of that login;
// each record refreshes the query tab shown (one query at a time). The logout and the next
// login end the subscription. When an order whose outcome was unknown shows up in the
// broker's order list, the open-orders tab asks again and notes it at its foot, with the time
// it was seen; the logout ends the following of such an order.
#include "tradeui/TradeRequestTracker.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QPushButton;
class QTabBar;

namespace nuvela {

class TradeBillViewController;
class TradeFindView;
class TradeLoginWindowController;
class TradePasswordViewController;
class TradeQueryRefresh;
class TradeReturnSubscription;
class Vesk3Client;

class TradeMainView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTabX = 10;
    static constexpr int kTabY = 10;
    static constexpr int kTabWidth = 230;
    static constexpr int kTabHeight = 40;
    static constexpr int kTabBodyHeight = 28;  // the tabs themselves, at the top of the strip
    static constexpr int kPageTop = 50;
    static constexpr int kButtonWidth = 50;
    static constexpr int kButtonHeight = 20;
    static constexpr int kOrderRight = 140;  // from the right edge
    static constexpr int kLoginRight = 80;
    static constexpr int kButtonBottom = 30;  // from the bottom edge

    explicit TradeMainView(const QRect& frame, QWidget* parent = nullptr);
    ~TradeMainView() override;

    // The login button: a new login dialog, run application-modal.
    void tradeLogin();
    // The order button.
    void trade();
    // Runs the login dialog (kept for later calls) unless a login is in force.
    void login();
    // Sends the logout; its answer is shown as it came.
    void loginOut();
    // A text in an alert, as it is.
    void flush(const QString& text);

    QTabBar* tabView() const { return mTabView; }
    QWidget* shownPage() const { return mView; }
    const std::vector<QWidget*>& pages() const { return mArray; }
    TradeFindView* findView() const { return mFindView; }
    TradePasswordViewController* passView() const { return mPassView; }
    TradeBillViewController* billView() const { return mBillView; }
    TradeReturnSubscription* tradeReturns() const { return mTradeReturns; }
    TradeQueryRefresh* queryRefresh() const { return mRefresh; }
    QPushButton* orderButton() const { return mTradeBt; }
    QPushButton* loginButton() const { return mLoginBt; }
    TradeLoginWindowController* loginWindow() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initLayout(const QRect& frame);
    void tabSelected(int index);
    void showPage(QWidget* page);
    void placeButtons();
    // After a modal window: the query container is shown and queried when a login is in
    // force and the first tab is chosen.
    void refreshAfterLogin(bool reload);
    // A login other than the one seen before: the statement goes and the trade-return
    // push of the new login starts. No login in force: the push ends.
    void followSession();
    // After a login dialog: a session other than the one before clears the query tabs; no
    // session in force shows the tabs logged out.
    void clearAfterNewLogin(const std::shared_ptr<Vesk3Client>& before);
    // The session's unknown order showed up in the order list (`note` says so on one line).
    void unknownOrderListed(const QString& said, const QString& note);

    std::vector<QWidget*> mArray;  // the pages in tab order, children of this view
    QPointer<QWidget> mView;
    QTabBar* mTabView;
    TradeFindView* mFindView;
    TradePasswordViewController* mPassView;
    TradeBillViewController* mBillView;
    TradeReturnSubscription* mTradeReturns;
    TradeQueryRefresh* mRefresh;
    std::weak_ptr<Vesk3Client> mSessionClient;  // the login followSession last saw
    QPushButton* mTradeBt;
    QPushButton* mLoginBt;
    QPointer<TradeLoginWindowController> mLoginWindow;
    TradeRequestTracker mRequests;
};

}  // namespace nuvela
