#pragma once
// The order ticket: the content of the order window. The trader picks a market and a
// product of the broker's tradable code table, sees the product's best bid and ask with
// their volumes and the day's high and low on four quote buttons (a press puts that price
// into the price field), enters quantity, open/close and price, and sends a buy or a sell
// after a confirmation; the broker's answer is shown as it came. The maximum order size is
// asked for buy and sell apart whenever a price or a choice changes. The price field starts
// empty and takes only a decimal above zero. A broker without a tradable code list (its
// code query is not offered) gets the catalogue's futures to choose from.
//
// Quotes: the snapshot and the push subscription go through the connection front under
// the ticket's own key; the ticket takes quote events while it lives and keeps only those
// of its product. Until the chosen product's quote comes the quote buttons stand blank, and
// the maximum fields until their answers come ("not offered" for a broker without that
// query). Trade answers come per request on the GUI thread; a ticket that is gone drops
// them. One order is in flight at a time: buy and sell stay disabled until its answer; a
// failed exchange is shown and never sent again.
//
// An order whose exchange timed out, was cut or brought nothing readable after it went out
// may stand at the broker, now or later: it is unknown until an order-list row shows it.
// It belongs to the account, not to the ticket (TradeUnknownOrderFollower follows it for the
// account and keeps looking after the window has closed, and over a new login to the same
// broker type and account): every ticket shows what is known of the unknown orders. The
// ticket that sent one says so under the failure text; until the broker's order list has
// answered, buy and sell stay disabled in every ticket. A list without it says that it has
// not been found yet and may still appear; buy and sell work again, but a new order, from
// this ticket or any later one, first asks one more confirmation that names every order
// still unknown. Going on knowingly forgets none of them. When a list shows one, the ticket
// open then shows its order number. The broker's answers to orders tell the account's order
// numbers, so that none of them is ever taken for an order sent later. A trader never sends a
// second order believing the first one failed.
//
// Close mode (the trade state's close flag set when the ticket is made): product, close
// and quantity come prefilled from the position, only the closing side's button is
// enabled, and no maximum size is asked.
#include "foundation/catalogue/MarketV3.h"
#include "quote/Vesk3EventListener.h"
#include "trade/TradeFlags.h"
#include "trade/TradeSessionId.h"
#include "trade/TradeUnknownOrderHolder.h"
#include "tradeui/TradeRequestTracker.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace nuvela {

class CustomButton;
class NetClient;
class TFindMaxConsign;
class TUserOrder;

class TradeOrderViewController : public QWidget, public Vesk3EventListener {
    Q_OBJECT
public:
    static constexpr int kWidth = 378;
    static constexpr int kHeight = 452;

    // Where the last order stands.
    enum class OrderState {
        Idle,         // no order, or its outcome is known: buy and sell may be pressed
        InFlight,     // sent, its answer awaited
        Checking,     // an order's answer never came: the order list is being asked, no order may go
        NotFoundYet,  // an order is unknown, no list showed it yet: a new order asks first
    };

    // Quote requests go through the front given (the program's when null).
    explicit TradeOrderViewController(QWidget* parent = nullptr, NetClient* front = nullptr);
    ~TradeOrderViewController() override;

    // Quote events of the connection front (GUI thread).
    void onEvent(std::shared_ptr<Vesk3Event> event) override;

    // Selects the product whose code is the text, with its market, and locks both choices.
    void searchFromCodetable(const std::string& code);
    void marketChosen(int index);
    void productChosen(int index);
    // The buttons' actions.
    void quoteButtonPressed(CustomButton* button);
    void order(TradeBSFlag side);
    // Asks the maximum buy and sell sizes (not in close mode; not without a price).
    void netRequestMax();
    // The question before an order is sent, from its fixed parts and the order's texts.
    static QString confirmationText(const QString& code, TradeBSFlag side, const QString& openClose,
                                    const QString& price, const QString& quantity);

    ProductPtr currentProduct() const { return mCurrentProduct; }
    bool isCloseMode() const { return mCloseMode; }
    bool isOrderInFlight() const { return mOrderInFlight != nullptr; }
    OrderState orderState() const;
    // The account's orders whose outcome is unknown, oldest first.
    const std::vector<TradeUnknownOrderHolder::Held>& unknownOrders() const;
    // Order lists asked since the latest such order's answer failed to come.
    int checkCount() const;
    bool keepsOpen() const { return mCheck; }

    QComboBox* userBox() const { return mUserBox; }
    QComboBox* marketBox() const { return mMarketBox; }
    QComboBox* codeBox() const { return mCodeBox; }
    QComboBox* kpBox() const { return mKpBox; }
    QComboBox* numBox() const { return mNumBox; }
    QComboBox* czBox() const { return mCzBox; }
    QLineEdit* priceField() const { return mPriceField; }
    QCheckBox* checkBt() const { return mCheckBt; }
    QLabel* zdbuyField() const { return mZdbuyField; }
    QLabel* zdsellField() const { return mZdsellField; }
    // Under the choices: where the last order stands, when there is something to say.
    QLabel* orderStatusLine() const { return mOrderStatus; }
    QPushButton* buyBt() const { return mBuyBt; }
    QPushButton* sellBt() const { return mSellBt; }
    CustomButton* buyJiaBt() const { return mBuyJiaBt; }
    CustomButton* sellJiaBt() const { return mSellJiaBt; }
    CustomButton* ztBt() const { return mZtBt; }
    CustomButton* dtBt() const { return mDtBt; }

private:
    void buildControls();
    void initLayout();
    void fillMarkets();
    void closePrefill();
    void netRequest();
    // Another product (or none) is chosen: the former one's quote, price, maximum sizes and
    // outstanding answers go, and the new one's are asked.
    void productChanged(ProductPtr product);
    void showMaximum(const QString& buy, const QString& sell);
    void flush();
    void applySnapshot(const Vesk3Event& event);
    void applyPush(const Vesk3Event& event);
    void stepPrice(int steps);
    TradeKPFlag kpFlag() const;
    void sendOrder(TradeBSFlag side);
    void orderAnswered(TUserOrder& order, bool transportFailed);
    // The order's answer did not come (`cause` says why), but the order may stand: it is
    // the session's unknown order from now on.
    void becomeUnknown(const QString& cause);
    // Shows what is known of the session's unknown order, and lets orders go as it allows.
    void showUnknown();
    // A list showed the unknown order (`said` tells it).
    void unknownListed(const QString& said);
    void showOrderStatus(const QString& text, bool settled = false);
    void maxAnswered(TFindMaxConsign& query);
    void showMaxNotOffered();
    void enableSides();
    QString priceText(int64_t value) const;

    NetClient& mFront;
    QComboBox* mUserBox;
    QComboBox* mMarketBox;
    QComboBox* mCodeBox;
    QComboBox* mKpBox;
    QComboBox* mNumBox;
    QComboBox* mCzBox;
    QLineEdit* mPriceField;
    QToolButton* mPriceUp;
    QToolButton* mPriceDown;
    QCheckBox* mCheckBt;
    QLabel* mZdbuyField;
    QLabel* mZdsellField;
    QLabel* mOrderStatus;
    QLabel* mTradeAcc;
    QLabel* mProduct;
    QLabel* mOpenOffset;
    QLabel* mVol;
    QLabel* mOp;
    QLabel* mPriceLabel;
    QGroupBox* mCusBox;
    QPushButton* mBuyBt;
    QPushButton* mSellBt;
    CustomButton* mBuyJiaBt;
    CustomButton* mSellJiaBt;
    CustomButton* mZtBt;
    CustomButton* mDtBt;

    std::vector<MarketPtr> mMaketInfoArray;
    std::vector<ProductPtr> mCodeArray;
    ProductPtr mCurrentProduct;
    bool mCheck = false;
    bool mCloseMode = false;
    TradeBSFlag mCloseSide = 0;
    // The shown product's quote; empty until its first quote came.
    QString mBuyPrice;
    QString mBuyVol;
    QString mSellPrice;
    QString mSellVol;
    QString mLastPrice;
    QString mHighPrice;
    QString mLowPrice;

    TradeRequestTracker mRequests;
    const TUserOrder* mOrderInFlight = nullptr;
    // The last order sent, when (by the quote server's clock, whose time the broker's
    // clock is measured against), to which broker type and account, and where that
    // account's order numbers stood then.
    TradeOrderTerms mSentTerms;
    TradeUnknownOrder::Clock::time_point mSentAt;
    TradeSessionId mSentAccount;
    TradeKnownOrderNumbers::Mark mSentMark = 0;
    bool mShowsUnknown = false;  // the status line says what is known of the unknown order
    bool mMaxNotOffered = false;  // the broker has no maximum-size query
    const TFindMaxConsign* mMaxBuy = nullptr;
    const TFindMaxConsign* mMaxSell = nullptr;
};

}  // namespace nuvela
