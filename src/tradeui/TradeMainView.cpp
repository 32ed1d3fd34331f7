/*
 * Ties the pages of the trade panel, its login dialogs and the trade-return push to the session
 * held in TradeData. After a login dialog closes, clearAfterNewLogin drops what belongs to the
 * former session, followSession moves the subscription to the new client, and refreshAfterLogin
 * queries again. The client noted before the dialog and the weak mSessionClient tell a new login
 * from the old one. Pushed records reach the query page through mRefresh. The modal windows run
 * event loops of their own, so the panel checks after them that it still exists.
 */
#include "tradeui/TradeMainView.h"

#include "platform/MainThread.h"
#include "trade/TUserTradeLoginOut.h"
#include "trade/TradeData.h"
#include "tradeui/TradeAlert.h"
#include "tradeui/TradeBillViewController.h"
#include "tradeui/TradeConsignView.h"
#include "tradeui/TradeFindView.h"
#include "tradeui/TradeLoginWindowController.h"
#include "tradeui/TradeNotifications.h"
#include "tradeui/TradeOrderWindowController.h"
#include "tradeui/TradePasswordViewController.h"
#include "tradeui/TradeQueryRefresh.h"
#include "tradeui/TradeQueryTab.h"
#include "tradeui/TradeReturnSubscription.h"
#include "tradeui/TradeText.h"
#include "tradeui/TradeUnknownOrderFollower.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>

namespace nuvela {

TradeMainView::TradeMainView(const QRect& frame, QWidget* parent) : QWidget(parent) {
    // Qt holds back the resize event of a widget not yet shown, so resizeEvent first runs when
    // initLayout has made the children it uses.
    setGeometry(frame);
    // A light panel under the dark pages: its controls must not inherit the main window's
    // black window colour (black tabs with black titles).
    setPalette(style()->standardPalette());
    initLayout(frame);
}

TradeMainView::~TradeMainView() = default;

// Defined here because QPointer::data() needs the complete dialog class, which the header only
// declares.
TradeLoginWindowController* TradeMainView::loginWindow() const { return mLoginWindow.data(); }

void TradeMainView::initLayout(const QRect& frame) {
    const int w = frame.width();
    const int h = frame.height();
    mTabView = new QTabBar(this);
    mTabView->setGeometry(kTabX, kTabY, kTabWidth, kTabHeight);
    mTabView->setDrawBase(false);
    mTabView->setExpanding(false);
    mTabView->setStyleSheet(QStringLiteral(
        "QTabBar::tab { height: %1px; padding: 0px 10px; margin-right: 1px; color: #333333; background: #e8e8e8;"
        " border: 1px solid #b4b4b4; border-bottom: none; border-top-left-radius: 4px; border-top-right-radius: 4px; }"
        "QTabBar::tab:selected { background: white; color: black; }").arg(kTabBodyHeight));
    for (const char* key : {"transation", "changePassword", "statementCheck"}) mTabView->addTab(TradeText::of(key));
    mTabView->setCurrentIndex(0);

    // A page starts at 50 and ends 10 above the bottom edge: a height of 400 gives 340, from 50 to
    // 390. Below 60 the height is held at 0 instead of turning negative.
    mFindView = new TradeFindView(QRect(0, kPageTop, w, std::max(0, h - 60)), this);
    mPassView = new TradePasswordViewController(QRect(0, kPageTop, w, std::max(0, h - 60)), this);
    mBillView = new TradeBillViewController(QRect(0, kPageTop, w, std::max(0, h - 60)), this);
    // Must keep the order of the tabs added above, since tabSelected uses the tab index as the
    // index here.
    mArray = {mFindView, mPassView, mBillView};
    mPassView->hide();
    mBillView->hide();
    mView = mFindView;

    const auto button = [this](const char* key) {
        auto* pressable = new QPushButton(TradeText::of(key), this);
        pressable->setFocusPolicy(Qt::NoFocus);
        pressable->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; font-size: 12px; }"));
        return pressable;
    };
    mTradeBt = button("btTrade");
    mLoginBt = button("btLogin");
    placeButtons();
    connect(mTabView, &QTabBar::currentChanged, this, &TradeMainView::tabSelected);
    connect(mTradeBt, &QPushButton::clicked, this, &TradeMainView::trade);
    connect(mLoginBt, &QPushButton::clicked, this, &TradeMainView::tradeLogin);

    mTradeReturns = new TradeReturnSubscription(this);
    mRefresh = new TradeQueryRefresh(
        [this] {
            // Asked when the refresh runs, not when the record came: the login may have ended in
            // between.
            if (TradeData::getInstance().isLogin()) mFindView->netRequest();
        },
        [this] {
            // With no query tab shown there is nothing to wait for, which counts as not busy.
            const TradeQueryTab* shown = mFindView->shownTab();
            return shown && shown->isBusy();
        },
        this);
    connect(mTradeReturns, &TradeReturnSubscription::recordArrived, this, [this] { mRefresh->request(); });
    connect(&TradeNotifications::getInstance(), &TradeNotifications::longon, this, &TradeMainView::followSession);
    connect(&TradeUnknownOrderFollower::getInstance(), &TradeUnknownOrderFollower::listed, this,
            &TradeMainView::unknownOrderListed);
}

void TradeMainView::unknownOrderListed(const QString&, const QString& note) {
    // Shown or not, the open-orders tab lists the order from now on, and says that it did.
    TradeConsignView* orders = mFindView->consignView();
    orders->setNote(note);
    // The note is set even without a login; only the query needs one.
    if (TradeData::getInstance().isLogin()) orders->netRequest();
}

void TradeMainView::followSession() {
    const TradeData& state = TradeData::getInstance();
    const std::shared_ptr<Vesk3Client> client = state.client();
    if (!state.isLogin() || !client) {
        mTradeReturns->stop();
        mRefresh->cancel();
        mSessionClient.reset();
        return;
    }
    // Both the longon notification and the end of the login dialog lead here, so one login can be
    // seen twice. The second call stops at this test and neither clears the statement nor restarts
    // the push.
    if (mSessionClient.lock() == client) return;  // the login seen before
    // Held weakly, so the panel does not keep a client alive after its session.
    mSessionClient = client;
    mBillView->clearForNewLogin();
    mRefresh->cancel();
    mTradeReturns->start(client);
}

// In a panel of 800 by 400 the order button is at x 660 and the login button at 720, both at y
// 370, with 10 between them. That is over the lowest strip of the page, hence the raise.
void TradeMainView::placeButtons() {
    mTradeBt->setGeometry(width() - kOrderRight, height() - kButtonBottom, kButtonWidth, kButtonHeight);
    mLoginBt->setGeometry(width() - kLoginRight, height() - kButtonBottom, kButtonWidth, kButtonHeight);
    mTradeBt->raise();
    mLoginBt->raise();
}

void TradeMainView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    mFindView->setGeometry(0, kPageTop, width(), std::max(0, height() - 60));
    mBillView->resize(width(), std::max(0, height() - 60));
    placeButtons();
}

void TradeMainView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    // The strip's base line, across the panel under the tabs.
    painter.setPen(QColor(0xb4, 0xb4, 0xb4));
    // At y 38 (10 + 28), the lower edge of the tabs, not of the 40 high strip that holds them.
    painter.drawLine(0, kTabY + kTabBodyHeight, width(), kTabY + kTabBodyHeight);
}

void TradeMainView::showPage(QWidget* page) {
    if (mView && mView != page) mView->hide();
    mView = page;
    if (page) page->show();
    placeButtons();
}

void TradeMainView::tabSelected(int index) {
    // QTabBar reports -1 when it has no current tab.
    if (index < 0 || index >= static_cast<int>(mArray.size())) return;
    showPage(mArray[index]);
}

void TradeMainView::refreshAfterLogin(bool reload) {
    if (!TradeData::getInstance().isLogin() || mTabView->currentIndex() != 0) return;
    showPage(mFindView);
    mFindView->netRequest();
    if (reload) mFindView->reLoadData();
}

void TradeMainView::tradeLogin() {
    assertGuiThread();
    // deleteLater instead of delete, so a call of the old dialog still on the stack can return
    // first.
    if (mLoginWindow) mLoginWindow->deleteLater();  // the new dialog takes its place
    mLoginWindow = new TradeLoginWindowController(this);
    QPointer<TradeMainView> self(this);
    mLoginWindow->setWindowModality(Qt::ApplicationModal);
    // Holding the old client also keeps its address from being reused, so comparing pointers
    // afterwards reliably tells a new login.
    const auto before = TradeData::getInstance().client();
    mLoginWindow->exec();
    if (!self) return;
    // Clearing comes before the refresh, so the new session's rows go into emptied tabs. If the
    // dialog was cancelled before a login was sent, the client is unchanged and nothing is
    // cleared.
    clearAfterNewLogin(before);
    followSession();
    refreshAfterLogin(true);
}

void TradeMainView::clearAfterNewLogin(const std::shared_ptr<Vesk3Client>& before) {
    // A login without the remember box posts no notification: the panel sees the new session itself.
    const TradeData& state = TradeData::getInstance();
    if (state.isLogin() && state.client() != before) mFindView->clearForNewLogin();
    if (state.isLogin()) return;
    // No login in force (a failed re-login ended the former one): nothing of a former
    // session stays on screen as if it were current, and the tabs say that no one is logged in.
    mFindView->showLoggedOut();
    // With no client before the dialog, the statement is left as it is. After a successful login
    // followSession clears it instead.
    if (before) mBillView->clearForNewLogin();
}

void TradeMainView::login() {
    assertGuiThread();
    QPointer<TradeMainView> self(this);
    if (!TradeData::getInstance().isLogin()) {
        // Unlike tradeLogin, this reuses the dialog, so the account typed earlier is still there;
        // the password is not, as endSession empties it.
        if (!mLoginWindow) mLoginWindow = new TradeLoginWindowController(this);
        mLoginWindow->setWindowModality(Qt::ApplicationModal);
        const auto before = TradeData::getInstance().client();
        mLoginWindow->exec();
        if (!self) return;
        clearAfterNewLogin(before);
        followSession();
    }
    refreshAfterLogin(false);
}

void TradeMainView::trade() {
    assertGuiThread();
    if (!TradeData::getInstance().isLogin()) {
        TradeAlert::inform(this, TradeText::of("loginFirst"));
        return;
    }
    // A new window for every opening; it may go with the panel while it runs.
    QPointer<TradeMainView> self(this);
    QPointer<TradeOrderWindowController> window = new TradeOrderWindowController(this);
    window->exec();
    // If the window has already gone with the panel, the QPointer is null and the delete does
    // nothing, so this may stand before the test of self.
    delete window.data();
    if (!self) return;
    // What the order changed shows at once: the query tab shown asks again, once.
    if (TradeData::getInstance().isLogin() && mTabView->currentIndex() == 0) mFindView->netRequest();
}

void TradeMainView::loginOut() {
    assertGuiThread();
    TradeData& state = TradeData::getInstance();
    // Push and pending refresh are stopped before the logout is sent, so a late record does not
    // start a query while the session is closing.
    mTradeReturns->stop();  // the push ends with the login
    mRefresh->cancel();
    TradeUnknownOrderFollower::getInstance().sessionEnded();  // and so does an unknown order of it
    auto logout = std::make_shared<TUserTradeLoginOut>();
    logout->setReqUser(state.tradeUser());
    logout->setReqPassWord(state.tradePassword());
    mRequests.send<TUserTradeLoginOut>(state.client(), logout, [this](TUserTradeLoginOut& answered, Vesk3Context&) {
        flush(TradeText::ofAnswer(answered.respContext()));
    });
}

void TradeMainView::flush(const QString& text) { TradeAlert::inform(this, text); }

}  // namespace nuvela
