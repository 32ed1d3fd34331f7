/*
 * Runs the order ticket. Choosing a market and product starts a quote request whose snapshot and
 * pushes fill four quote buttons; price, size and the open/close choice feed a maximum-size query
 * for each side. An order passes checks and confirmation before sendOrder, and its answer either
 * settles it or hands it to TradeUnknownOrderFollower, a single instance whose phase also decides
 * whether buy and sell are enabled. Quotes are matched by code index and trade answers by request
 * address, so late ones for a former choice are dropped. In close mode the ticket is prefilled
 * from TradeData and offers just the closing side.
 */
#include "tradeui/TradeOrderViewController.h"

#include "foundation/APUtils.h"
#include "foundation/ServerClock.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "foundation/catalogue/ProductCodeV3.h"
#include "platform/MainThread.h"
#include "platform/Timing.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/TQuoteReqPriceTable.h"
#include "quote/messages/TQuoteSetCodeV3.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "quote/session/NetClient.h"
#include "trade/TFindMaxConsign.h"
#include "trade/TUserOrder.h"
#include "trade/TradeBrokerType.h"
#include "trade/TradeData.h"
#include "tradeui/ColorButtonCell.h"
#include "tradeui/TradeAlert.h"
#include "tradeui/TradeClosePosition.h"
#include "tradeui/TradeNotifications.h"
#include "tradeui/TradeText.h"
#include "tradeui/TradeUnknownOrderFollower.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include <algorithm>

namespace nuvela {

namespace {

// Quote field ids of a push.
constexpr int32_t kHigh = 7;
constexpr int32_t kLow = 8;
constexpr int32_t kBidPrice = 14;
constexpr int32_t kBidVolume = 15;
constexpr int32_t kAskPrice = 16;
constexpr int32_t kAskVolume = 17;

const QColor kBidColour(Qt::blue);
const QColor kAskColour(125, 0, 0);
const QColor kHighColour(Qt::red);
const QColor kLowColour(0, 160, 0);  // a green that reads on the light window

QString text(const std::string& value) { return QString::fromStdString(value); }

// A missing key and a value of another type both give an empty string, so the caller has one case
// to handle.
std::string storedTextOrEmpty(const char* key) {
    const auto value = TradeData::getInstance().objectForKey(key);
    if (value && std::holds_alternative<std::string>(*value)) return std::get<std::string>(*value);
    return {};
}

bool isPositiveInteger(const QString& value) {
    // Nine digits at most keep toInt within 32 bits. "000" matches the pattern but fails the test
    // above zero; "-1" and "1.5" fail the pattern.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    return digits.match(value).hasMatch() && value.toInt() > 0;
}

bool isDecimal(const QString& value) {
    // The whole part is required, and a point needs a digit after it: "0.5" passes, ".5" and "12."
    // do not. Signs and inner spaces are refused too.
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,12}(\\.[0-9]{1,8})?$"));
    return decimal.match(value).hasMatch();
}

// A price an order can carry: a decimal above zero ("0", "0.00" are none).
bool isPrice(const QString& value) {
    // After isDecimal only digits and a point can be present, so one digit from 1 to 9 anywhere
    // proves the value is above zero, as in "0.05".
    static const QRegularExpression nonZeroDigit(QStringLiteral("[1-9]"));
    return isDecimal(value) && value.contains(nonZeroDigit);
}

// The price text in units of the last implied decimal; none when it is not a decimal.
std::optional<int64_t> scaledPrice(const QString& value, int dot) {
    // Works on the text rather than a floating-point number, so no rounding creeps in between the
    // field and the integer.
    if (!isDecimal(value)) return std::nullopt;
    const qsizetype point = value.indexOf(u'.');
    const QString whole = point < 0 ? value : value.left(point);
    QString fraction = point < 0 ? QString() : value.mid(point + 1);
    // Cuts or pads the decimals to exactly dot digits. With dot 2, "12.5" becomes "12" and "50",
    // thus 1250; "12.345" is cut to 1234, not rounded; "12" gives 1200.
    fraction = fraction.left(dot).leftJustified(dot, u'0');
    return (whole + fraction).toLongLong();
}

// The futures markets of the application catalogue, each with its futures products.
std::vector<MarketPtr> catalogueFutures() {
    std::vector<MarketPtr> markets;
    for (const MarketPtr& market : CodeTableV3::getInstance().codeTableArray()) {
        if (!market) continue;
        // The filtered list goes into a new market object that shares the products, so the
        // application catalogue keeps its own lists unchanged.
        auto futures = std::make_shared<MarketV3>();
        futures->setMarketName(market->MarketName());
        for (const ProductPtr& product : market->productCodeArray())
            if (product && product->productCodeType() == ProductCodeV3::kFutures)
                futures->productCodeArray().push_back(product);
        // A market without futures is left out, so the box does not offer one that has nothing to
        // choose.
        if (!futures->productCodeArray().empty()) markets.push_back(std::move(futures));
    }
    return markets;
}

}  // namespace

// The order of steps matters. The controls must exist before fillMarkets fills them, the markets
// must be loaded before closePrefill searches them, and the window is registered with the front
// before a prefilled product asks for quotes.
TradeOrderViewController::TradeOrderViewController(QWidget* parent, NetClient* front)
    : QWidget(parent), mFront(front ? *front : NetClient::getInstance()) {
    setObjectName(QStringLiteral("TradeOrderViewController"));
    setFixedSize(kWidth, kHeight);
    buildControls();
    fillMarkets();
    initLayout();
    mFront.addQuoteWindow(this);
    // In close mode netRequestMax sends nothing, so whether the broker offers the maximum query is
    // asked for an ordinary ticket only.
    if (TradeData::getInstance().isTradePing()) {
        closePrefill();
    } else if (!TradeBrokerType::offers(TradeData::getInstance().clientType(), TFindMaxConsign())) {
        showMaxNotOffered();
    }
    // An order of an earlier window may still be unknown: this one shows it and asks about it.
    TradeUnknownOrderFollower& unknown = TradeUnknownOrderFollower::getInstance();
    connect(&unknown, &TradeUnknownOrderFollower::changed, this, &TradeOrderViewController::showUnknown);
    connect(&unknown, &TradeUnknownOrderFollower::listed, this, &TradeOrderViewController::unknownListed);
    unknown.followSession();
    // Comes after closePrefill, which enables the closing side: while an unknown order is being
    // checked, this call switches that side off again. It also shows a state that was reached
    // before the signals were connected.
    showUnknown();
}

// The front was given this window's address and the trade callbacks capture it, so both have to
// let go before the members are destroyed.
TradeOrderViewController::~TradeOrderViewController() {
    mFront.removeQuoteWindow(this);
    mFront.forgetPage(this);
    mRequests.forgetAll();
}

// Sets geometry, fonts and signal connections. The captions are left empty until initLayout writes
// them.
void TradeOrderViewController::buildControls() {
    const auto caption = [this](int y) {
        auto* label = new QLabel(this);
        label->setGeometry(12, y, 76, 26);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    const auto box = [this](int x, int y, int w, bool editable) {
        auto* choice = new QComboBox(this);
        choice->setGeometry(x, y, w, 26);
        choice->setEditable(editable);
        return choice;
    };
    mTradeAcc = caption(14);
    mUserBox = box(96, 14, 266, false);
    mProduct = caption(48);
    mMarketBox = box(96, 48, 128, false);
    mCodeBox = box(234, 48, 128, false);
    mOpenOffset = caption(82);
    mKpBox = box(96, 82, 128, false);
    mCzBox = box(234, 82, 128, false);
    mVol = caption(116);
    mNumBox = box(96, 116, 128, true);
    mZdbuyField = new QLabel(this);
    mZdbuyField->setGeometry(234, 116, 132, 26);
    mPriceLabel = caption(150);
    mPriceField = new QLineEdit(this);
    mPriceField->setGeometry(96, 150, 108, 26);
    mPriceField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mPriceUp = new QToolButton(this);
    mPriceUp->setGeometry(206, 150, 18, 13);
    mPriceUp->setArrowType(Qt::UpArrow);
    mPriceDown = new QToolButton(this);
    mPriceDown->setGeometry(206, 163, 18, 13);
    mPriceDown->setArrowType(Qt::DownArrow);
    mZdsellField = new QLabel(this);
    mZdsellField->setGeometry(234, 150, 132, 26);
    // These two labels show text taken from the broker's answers; as plain text, any markup in it
    // appears as characters.
    for (QLabel* shown : {mZdbuyField, mZdsellField}) shown->setTextFormat(Qt::PlainText);

    mCusBox = new QGroupBox(this);
    mCusBox->setGeometry(12, 188, 354, 104);
    const auto quote = [this](int x, int y, const char* title, const QColor& colour) {
        auto* button = new CustomButton(this);
        button->setGeometry(x, y, 120, 30);
        QFont big = button->font();
        big.setPixelSize(20);
        button->setFont(big);
        button->setText(QString::fromLatin1(title));
        button->cell().setTextColor(colour);
        connect(button, &QPushButton::clicked, this, [this, button] { quoteButtonPressed(button); });
        return button;
    };
    const int x0 = 40;
    const int y0 = 212;
    const int y1 = 256;
    // Blank until the chosen product's quote comes: no number stands before a quote.
    mBuyJiaBt = quote(x0, y0, "", kBidColour);
    mZtBt = quote(x0 + 160, y0, "", kHighColour);
    mSellJiaBt = quote(x0, y1, "", kAskColour);
    mDtBt = quote(x0 + 160, y1, "", kLowColour);

    mOp = caption(296);
    mCheckBt = new QCheckBox(this);
    mCheckBt->setGeometry(96, 296, 266, 26);
    // Up to four lines between the choices and the order buttons.
    mOrderStatus = new QLabel(this);
    // The order buttons begin at kHeight - 60; the label ends 2 pixels above them, at kHeight -
    // 62, whatever kHeight is.
    mOrderStatus->setGeometry(12, 324, 354, kHeight - 20 - 40 - 324 - 2);
    mOrderStatus->setTextFormat(Qt::PlainText);
    mOrderStatus->setWordWrap(true);
    mOrderStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = mOrderStatus->font();
    small.setPixelSize(12);
    mOrderStatus->setFont(small);

    const auto side = [this](int x) {
        auto* button = new QPushButton(this);
        button->setGeometry(x, kHeight - 20 - 40, 140, 40);
        QFont big = button->font();
        big.setPixelSize(18);
        button->setFont(big);
        // Enter in a field of the ticket must never press buy or sell.
        button->setAutoDefault(false);
        return button;
    };
    mBuyBt = side(40);
    mSellBt = side(195);
    // The colours apply to enabled buttons only, so a side that is switched off keeps the usual
    // grey look and can be told apart.
    mBuyBt->setStyleSheet(QStringLiteral("QPushButton:enabled { color: #c00000; }"));
    mSellBt->setStyleSheet(QStringLiteral("QPushButton:enabled { color: #007000; }"));

    connect(mBuyBt, &QPushButton::clicked, this, [this] { order(kTradeBuy); });
    connect(mSellBt, &QPushButton::clicked, this, [this] { order(kTradeSell); });
    // mCheck is read in orderAnswered: when it is on, the ticket stays open after the broker's
    // reply instead of asking the trade windows to close.
    connect(mCheckBt, &QCheckBox::toggled, this, [this](bool on) { mCheck = on; });
    connect(mPriceUp, &QToolButton::clicked, this, [this] { stepPrice(1); });
    connect(mPriceDown, &QToolButton::clicked, this, [this] { stepPrice(-1); });
    // activated is emitted for a choice by the user, not for setCurrentIndex. Code that selects a
    // market itself, such as searchFromCodetable, therefore has to call marketChosen too.
    connect(mMarketBox, &QComboBox::activated, this, &TradeOrderViewController::marketChosen);
    connect(mCodeBox, &QComboBox::activated, this, &TradeOrderViewController::productChosen);
    // editingFinished comes on Enter or when the field loses focus, so the broker is not asked at
    // each keystroke. setText does not emit it, which is why quoteButtonPressed and stepPrice call
    // netRequestMax themselves.
    connect(mPriceField, &QLineEdit::editingFinished, this, &TradeOrderViewController::netRequestMax);
    connect(mNumBox->lineEdit(), &QLineEdit::editingFinished, this, &TradeOrderViewController::netRequestMax);
    connect(mKpBox, &QComboBox::activated, this, [this](int) { netRequestMax(); });
}

void TradeOrderViewController::fillMarkets() {
    TradeData& state = TradeData::getInstance();
    mCheck = false;
    mPriceField->clear();  // no price until the trader gives one
    mUserBox->addItem(text(state.tradeUser()));
    mUserBox->setCurrentIndex(0);
    for (const char* key : {"typeTitleOpen", "typeTitleOffset", "typeTitleOffsetToday"}) mKpBox->addItem(TradeText::of(key));
    mKpBox->setCurrentIndex(0);
    mCzBox->addItem(TradeText::of("typeTitleExecuteRealTime"));
    mCzBox->setCurrentIndex(0);
    for (const char* lots : {"1", "2", "3", "5", "10", "20"}) mNumBox->addItem(QString::fromLatin1(lots));
    mNumBox->setCurrentIndex(0);
    // Filled before the box, because the handlers use a box index directly as an index into this
    // array.
    mMaketInfoArray = state.tradeCodeTable();
    // A broker that lists no tradable codes still takes orders: the catalogue's futures stand in.
    if (mMaketInfoArray.empty()) mMaketInfoArray = catalogueFutures();
    // An unset market still gets a blank line. Skipping it would shift the later lines against
    // mMaketInfoArray, and a choice would then open the wrong market.
    for (const MarketPtr& market : mMaketInfoArray) mMarketBox->addItem(market ? text(market->MarketName()) : QString());
    // Nothing is preselected: no product is current, and no quote is asked for, until a market is
    // chosen or closePrefill finds one.
    mMarketBox->setCurrentIndex(-1);
}

void TradeOrderViewController::initLayout() {
    mTradeAcc->setText(TradeText::of("tradeUserName"));
    mProduct->setText(TradeText::of("product"));
    mOpenOffset->setText(TradeText::of("typeTitleOpenOffset"));
    mVol->setText(TradeText::of("vol"));
    mOp->setText(TradeText::of("operation"));
    mPriceLabel->setText(TradeText::of("price"));
    mCheckBt->setText(TradeText::of("btCheckNoClose"));
    mCusBox->setTitle(TradeText::of("timeOperate"));
    mBuyBt->setText(TradeText::of("btBuy"));
    mSellBt->setText(TradeText::of("btSell"));
    // Writes the two captions with no amounts. It has to precede the constructor's closePrefill
    // and showMaxNotOffered, which put other text into the same fields.
    showMaximum(QString(), QString());
}

// ---- product choice -----------------------------------------------------------------------

void TradeOrderViewController::marketChosen(int index) {
    // An index outside the list and the blank line of an unset market are both ignored, and the
    // current product stays as it was.
    if (index < 0 || index >= static_cast<int>(mMaketInfoArray.size()) || !mMaketInfoArray[index]) return;
    const QSignalBlocker quiet(mCodeBox);
    mCodeBox->clear();
    mCodeArray.clear();
    for (const ProductPtr& product : mMaketInfoArray[index]->productCodeArray()) {
        // Unset products are left out of the box and of mCodeArray alike, so one index serves
        // both: for products A, null, B, index 1 is B in each.
        if (!product) continue;
        mCodeBox->addItem(text(product->Alias()));
        mCodeArray.push_back(product);
    }
    if (mCodeArray.empty()) {
        // Without a product this only empties the ticket: netRequest returns at once, and
        // netRequestMax stops on the empty code box or earlier.
        productChanged(nullptr);
        return;
    }
    mCodeBox->setCurrentIndex(0);
    productChanged(mCodeArray.front());
}

void TradeOrderViewController::productChosen(int index) {
    if (index < 0 || index >= static_cast<int>(mCodeArray.size())) return;
    productChanged(mCodeArray[index]);
}

// Switches the ticket to another product, or to none when given null. The former product's answers
// are dropped first, then its values are cleared, and the new requests go last, so a late answer
// cannot fill the emptied fields.
void TradeOrderViewController::productChanged(ProductPtr product) {
    mCurrentProduct = std::move(product);
    // Nothing of the former product stays: its quote, its price and its maximum sizes, and
    // the answers still on their way for it.
    mFront.forgetPage(this);
    mRequests.forget(mMaxBuy);
    mRequests.forget(mMaxSell);
    mMaxBuy = nullptr;
    mMaxSell = nullptr;
    for (QString* value : {&mBuyPrice, &mBuyVol, &mSellPrice, &mSellVol, &mLastPrice, &mHighPrice, &mLowPrice})
        value->clear();
    // With the price strings just cleared, flush blanks the four quote buttons.
    flush();
    mPriceField->clear();
    // In close mode the two fields carry the held volume instead of maximum sizes, so they are not
    // rewritten here.
    if (!mCloseMode) {
        if (mMaxNotOffered)
            showMaxNotOffered();
        else
            showMaximum(QString(), QString());
    }
    netRequest();
    // The price field was just emptied, so no query leaves at this point; the maximum sizes are
    // asked for once a price is given.
    netRequestMax();
}

void TradeOrderViewController::showMaxNotOffered() {
    // Once set, the flag keeps netRequestMax from asking again and makes productChanged repeat the
    // notice instead of blank amounts.
    mMaxNotOffered = true;
    const QString notOffered = TradeText::of("maxNotOffered");
    showMaximum(notOffered, notOffered);
}

void TradeOrderViewController::showMaximum(const QString& buy, const QString& sell) {
    // The two-argument form of arg fills both places in one pass, so a "%1" or "%2" inside an
    // inserted text is left as it is.
    mZdbuyField->setText(QStringLiteral("%1：%2").arg(TradeText::of("maxBuy"), buy));
    mZdsellField->setText(QStringLiteral("%1：%2").arg(TradeText::of("maxSell"), sell));
}

// Selects the first product whose alias equals the code and locks both boxes on it. If none
// matches, no product is current, the boxes stay open to choice, and order refuses to go on while
// the code box is empty.
void TradeOrderViewController::searchFromCodetable(const std::string& code) {
    mCurrentProduct = nullptr;
    for (std::size_t m = 0; m < mMaketInfoArray.size(); ++m) {
        if (!mMaketInfoArray[m]) continue;
        const auto& products = mMaketInfoArray[m]->productCodeArray();
        for (std::size_t p = 0; p < products.size(); ++p) {
            if (!products[p] || products[p]->Alias() != code) continue;
            mMarketBox->setCurrentIndex(static_cast<int>(m));
            // Setting the index in code does not call the handler, so the product list is built by
            // a direct call. That also makes the market's first set product current.
            marketChosen(static_cast<int>(m));
            // The box lists the market's products that are set; find the one by its code.
            const int shown = mCodeBox->findText(text(code));
            if (shown >= 0) mCodeBox->setCurrentIndex(shown);
            mMarketBox->setEnabled(false);
            mCodeBox->setEnabled(false);
            // When the match is that first product, marketChosen has already switched to it; the
            // test avoids resetting the ticket and sending its quote requests twice.
            if (products[p] != mCurrentProduct) productChanged(products[p]);
            return;
        }
    }
}

// ---- quotes -------------------------------------------------------------------------------

void TradeOrderViewController::netRequest() {
    if (!mCurrentProduct) return;
    const int32_t type = mCurrentProduct->productCodeType();
    const auto code = static_cast<int32_t>(mCurrentProduct->CodeIndex());
    mFront.forgetPage(this);  // the last product's snapshot is not asked again after a reconnect
    auto snapshot = std::make_shared<TQuoteReqPriceTable>();
    snapshot->addCode(code);
    // The subscription follows only if the snapshot request was taken. The snapshot supplies the
    // starting values, and the pushes then change single fields of them.
    if (!mFront.sendRequest(type, snapshot, this)) return;
    auto subscription = std::make_shared<TQuoteSetCodeV3>();
    subscription->addCode(code);
    mFront.sendRequest(type, subscription, this);
}

// Uses mCurrentProduct unchecked. onEvent tests it before applySnapshot and applyPush can get
// here, and another caller would have to do the same.
QString TradeOrderViewController::priceText(int64_t value) const {
    return text(APUtils::getDotString(static_cast<int32_t>(value), static_cast<int>(mCurrentProduct->Dot())));
}

// Each event is offered to both methods. Each casts the context's request to its own type and
// returns when it is another, so no separate dispatch is needed.
void TradeOrderViewController::onEvent(std::shared_ptr<Vesk3Event> event) {
    assertGuiThread();
    if (!event || !mCurrentProduct) return;
    applySnapshot(*event);
    applyPush(*event);
}

void TradeOrderViewController::applySnapshot(const Vesk3Event& event) {
    const auto context = event.getContext();
    // A missing context becomes a null pointer, and so does a request of another type; one test
    // below covers both.
    const auto* snapshot = dynamic_cast<const TQuoteReqPriceTable*>(context ? context->getRequest().get() : nullptr);
    if (!snapshot || snapshot->currentHQArray().empty()) return;
    const _tCurrentHQ& quote = snapshot->currentHQArray().front()._currentHQ();
    // A snapshot asked for a former product can still arrive after a switch. Without this test its
    // prices would stand under the new product's name.
    if (quote.CodeIndex != static_cast<int64_t>(mCurrentProduct->CodeIndex())) return;
    mHighPrice = priceText(quote.High_Price);
    mLowPrice = priceText(quote.Low_Price);
    mLastPrice = priceText(quote.Last_Price);
    mBuyPrice = priceText(quote.bspv[1].buyPrice);
    mSellPrice = priceText(quote.bspv[1].sellPrice);
    mBuyVol = QString::number(static_cast<int32_t>(quote.bspv[1].buyVol));
    mSellVol = QString::number(static_cast<int32_t>(quote.bspv[1].sellVol));
    flush();
}

void TradeOrderViewController::applyPush(const Vesk3Event& event) {
    const auto context = event.getContext();
    const auto* push = dynamic_cast<const TQuoteZipHQV3*>(context ? context->getRequest().get() : nullptr);
    if (!push) return;
    // The buttons are redrawn once, after the whole push. When it brings a new bid price and bid
    // volume together, the button does not show the new price beside the old volume in between.
    bool matched = false;
    for (const TSingleHQV3& item : push->_hqs()) {
        // One push can carry items of several products; those of others are passed over without
        // ending the loop.
        if (item._codeIndex() != static_cast<int32_t>(mCurrentProduct->CodeIndex())) continue;
        matched = true;
        switch (item._hqType()) {
            case kBidPrice: mBuyPrice = priceText(item._value()); break;
            case kBidVolume: mBuyVol = QString::number(item._value()); break;
            case kAskPrice: mSellPrice = priceText(item._value()); break;
            case kAskVolume: mSellVol = QString::number(item._value()); break;
            case kHigh: mHighPrice = priceText(item._value()); break;
            case kLow: mLowPrice = priceText(item._value()); break;
            default: break;
        }
    }
    if (matched) flush();
}

void TradeOrderViewController::flush() {
    // No quote yet (a new product): the buttons stand empty, and a press on one does nothing.
    const auto withVolume = [](const QString& price, const QString& volume) {
        // Price "12.50" with volume "8" gives "12.50/8", and without a volume "12.50/0". Without a
        // price the text is empty even if a volume is known, which quoteButtonPressed takes as no
        // quote.
        return price.isEmpty() ? QString() : price + QLatin1Char('/') + (volume.isEmpty() ? QStringLiteral("0") : volume);
    };
    mBuyJiaBt->setText(withVolume(mBuyPrice, mBuyVol));
    mBuyJiaBt->cell().setTextColor(kBidColour);
    mSellJiaBt->setText(withVolume(mSellPrice, mSellVol));
    mSellJiaBt->cell().setTextColor(kAskColour);
    mZtBt->setText(mHighPrice);
    mZtBt->cell().setTextColor(kHighColour);
    mDtBt->setText(mLowPrice);
    mDtBt->cell().setTextColor(kLowColour);
}

// ---- entry --------------------------------------------------------------------------------

void TradeOrderViewController::quoteButtonPressed(CustomButton* button) {
    const QString title = button->text();
    if (title.isEmpty()) return;  // no quote of this product yet
    // Bid and ask buttons read like "12.50/8", and only the part before the slash may go into the
    // price field. High and low carry no volume and are taken whole.
    const bool withVolume = button == mBuyJiaBt || button == mSellJiaBt;
    mPriceField->setText(withVolume ? title.section(u'/', 0, 0) : title);
    netRequestMax();
}

void TradeOrderViewController::stepPrice(int steps) {
    if (!mCurrentProduct) return;
    const int dot = static_cast<int>(mCurrentProduct->Dot());
    // An empty field or one that is no decimal cannot be stepped and is left as typed. With Dot 2,
    // "12.5" is 1250, so one step up makes 1251.
    const auto price = scaledPrice(mPriceField->text().trimmed(), dot);
    if (!price) return;
    // Stepping down stops at zero. Such a price can stand in the field, but isPrice refuses it for
    // an order and for a maximum query.
    const int64_t moved = std::max<int64_t>(0, *price + steps);
    mPriceField->setText(text(APUtils::getDotString(moved, dot)));
    netRequestMax();
}

// The case numbers are the line positions set up in fillMarkets. With no line selected the result
// is 0.
TradeKPFlag TradeOrderViewController::kpFlag() const {
    switch (mKpBox->currentIndex()) {
        case 0: return kTradeOpen;
        case 1: return kTradeClose;
        case 2: return kTradeCloseToday;
        default: return 0;
    }
}

TradeOrderViewController::OrderState TradeOrderViewController::orderState() const {
    // This window's own waiting order outranks the follower's phase, which may concern orders of
    // other windows. Phase None falls through to Idle.
    if (mOrderInFlight) return OrderState::InFlight;
    switch (TradeUnknownOrderFollower::getInstance().phase()) {
        case TradeUnknownOrderHolder::Phase::Checking: return OrderState::Checking;
        case TradeUnknownOrderHolder::Phase::NotFoundYet: return OrderState::NotFoundYet;
        case TradeUnknownOrderHolder::Phase::None: break;
    }
    return OrderState::Idle;
}

const std::vector<TradeUnknownOrderHolder::Held>& TradeOrderViewController::unknownOrders() const {
    return TradeUnknownOrderFollower::getInstance().orders();
}

int TradeOrderViewController::checkCount() const { return TradeUnknownOrderFollower::getInstance().looks(); }

// Checks the state, product, size and price in turn, then asks for consent. A check that fails
// says why and leaves the fields as they are, so the trader can correct them and press again.
void TradeOrderViewController::order(TradeBSFlag side) {
    assertGuiThread();
    TradeUnknownOrderFollower& unknown = TradeUnknownOrderFollower::getInstance();
    unknown.followSession();
    // One order at a time, and none before the first list after one whose answer never came.
    const auto mayGo = [this] {
        const OrderState state = orderState();
        return state == OrderState::Idle || state == OrderState::NotFoundYet;
    };
    if (!mayGo()) return;
    const QString code = mCodeBox->currentText();
    if (code.isEmpty()) {
        TradeAlert::inform(this, TradeText::of("selectInfoTip"));
        return;
    }
    const QString quantity = mNumBox->currentText().trimmed();
    if (!isPositiveInteger(quantity)) {
        TradeAlert::inform(this, TradeText::of("wrongProductNum"));
        return;
    }
    const QString price = mPriceField->text().trimmed();
    if (!isPrice(price)) {
        TradeAlert::inform(this, TradeText::of("wrongOrderPrice"));
        return;
    }
    const QString confirmation = confirmationText(code, side, mKpBox->currentText(), price, quantity);
    // The window can be closed while a question is open. The pointer then turns null, and no
    // member may be touched afterwards.
    QPointer<TradeOrderViewController> self(this);
    // Earlier orders, of this window or another, may still appear: the trader goes on only
    // knowing them, and they are still looked for.
    if (!unknown.orders().empty()) {
        const bool goOn = TradeAlert::ask(this, unknown.confirmationText());
        if (!self || !goOn) return;
    }
    const bool yes = TradeAlert::ask(this, confirmation);
    // self is tested before mayGo, which reads members. The state is asked again because another
    // window's order may have become unknown while the question stood open.
    if (!self || !yes || !mayGo()) return;
    sendOrder(side);
}

QString TradeOrderViewController::confirmationText(const QString& code, TradeBSFlag side, const QString& openClose,
                                                   const QString& price, const QString& quantity) {
    // Joined piece by piece: no part is read as a format, so a "%2" in a code stays a "%2".
    const QString colon = QStringLiteral("：");
    const QChar newline(u'\n');
    return TradeText::of("yourOrdersTip") + code + newline +                                            //
           TradeText::of("buySellTip") + colon + TradeText::of(side == kTradeBuy ? "btBuy" : "btSell") + newline +  //
           TradeText::of("typeTitleOpenOffset") + colon + openClose + newline +                         //
           TradeText::of("price") + colon + price + newline +                                          //
           TradeText::of("vol") + colon + quantity + newline + newline +                               //
           TradeText::of("ordersCheck") + QStringLiteral("？");
}

void TradeOrderViewController::sendOrder(TradeBSFlag side) {
    TradeData& state = TradeData::getInstance();
    const TradeOrderTerms terms{mCodeBox->currentText().toStdString(), side, kpFlag(),
                                mNumBox->currentText().trimmed().toStdString(),
                                mPriceField->text().trimmed().toStdString()};
    // Taken before the order leaves: the broker's stamp on it can be no earlier (as far as
    // its clock agrees), and no number known by now is its.
    const auto sentAt = ServerClock::getInstance().running();
    const TradeKnownOrderNumbers::Mark mark = TradeUnknownOrderFollower::getInstance().sendMark();
    // Kept with the order so that becomeUnknown files it under the login it was sent with, even if
    // the login has changed by then. With no session in force a default id is used.
    const TradeSessionId account = state.sessionInForce().value_or(TradeSessionId{});
    auto request = std::make_shared<TUserOrder>();
    request->setReqUser(state.tradeUser());
    request->setReqPassword(state.tradePassword());
    request->setReqPrice(terms.price);
    request->setReqAmount(terms.volume);
    request->setReqCode(terms.code);
    request->setReqKP(terms.openClose);
    request->setReqBS(side);
    // The exchange counts as failed if either the context or the answer itself says so;
    // orderAnswered gets the two as one flag.
    const bool sent = mRequests.send<TUserOrder>(
        state.client(), request, [this](TUserOrder& answered, Vesk3Context& context) {
            orderAnswered(answered, context.isTransportFailed() || answered.transportFailed(answered.respContext()));
        });
    // Nothing was handed over, so no order is marked as in flight and both buttons keep their
    // state for another try.
    if (!sent) {
        TradeAlert::inform(this, TradeText::of("noLogin"));
        return;
    }
    // The address serves as the order's identity: orderAnswered compares it with the answered
    // request, and a set value means an order is waiting. The terms, time, account and mark are
    // stored beside it in case its fate becomes unknown.
    mOrderInFlight = request.get();
    mSentTerms = terms;
    mSentAt = sentAt;
    mSentAccount = account;
    mSentMark = mark;
    // Both sides go off while the answer is awaited. orderState refuses a second order as well, so
    // the rule does not hang on the buttons alone.
    mBuyBt->setEnabled(false);
    mSellBt->setEnabled(false);
    showOrderStatus(TradeText::of("orderSentWaiting"), true);
}

void TradeOrderViewController::showOrderStatus(const QString& text, bool settled) {
    // Each new line first counts as an ordinary message. showUnknown and unknownListed set the
    // mark after calling this; set before, it would be lost.
    mShowsUnknown = false;
    mOrderStatus->setText(text);
    // Red while the outcome is open or the order failed; dark once the broker's list said.
    mOrderStatus->setStyleSheet(settled ? QStringLiteral("color: #202020;") : QStringLiteral("color: #8a0000;"));
}

void TradeOrderViewController::enableSides() {
    // An ordinary ticket gets both sides. In close mode a side is enabled only if it equals
    // mCloseSide, so a position closed by selling leaves buy off. The follower's phase is not
    // looked at here; showUnknown does that.
    mBuyBt->setEnabled(!mCloseMode || mCloseSide == kTradeBuy);
    mSellBt->setEnabled(!mCloseMode || mCloseSide == kTradeSell);
}

// Sorts the outcome three ways. An order that may have arrived, or whose reply is empty, becomes
// unknown; one that did not reach the broker is reported and the ticket stays open; a readable
// reply is shown, and the windows may then be asked to close.
void TradeOrderViewController::orderAnswered(TUserOrder& answered, bool transportFailed) {
    if (&answered != mOrderInFlight) return;
    // Cleared before anything else, since showUnknown, unknownListed and orderState take a set
    // value as an order still waiting and would ignore the follower's news.
    mOrderInFlight = nullptr;
    const TradeTransportFailure failure = answered.transportFailure();
    const QString networkError = QString::fromLatin1(RequestTrade::kNetworkError);
    // If the order may have arrived, reporting a plain failure could lead the trader to send it a
    // second time.
    if (transportFailed && mayHaveReachedBroker(failure)) {
        becomeUnknown(networkError);
        return;
    }
    // A missing reply and one made of white space alone both end up empty here.
    const QString reply = text(answered.respContext().value_or("")).trimmed();
    if (!transportFailed && reply.isEmpty()) {
        // The broker said something no one can read: the order may stand all the same.
        becomeUnknown(TradeText::of("brokerAnswerUnreadable"));
        return;
    }
    QPointer<TradeOrderViewController> self(this);
    enableSides();
    if (transportFailed) {
        // Nothing reached the broker (when the transport knows why): no order stands.
        QString said = networkError;
        // Unreachable adds its cause and that the order was not sent, NotSent adds only the
        // latter, and other failures keep the network text alone.
        if (failure == TradeTransportFailure::Unreachable)
            said += QLatin1Char('\n') + TradeText::ofFailure(failure) + QStringLiteral("，") + TradeText::of("orderNotSent");
        else if (failure == TradeTransportFailure::NotSent)
            said += QLatin1Char('\n') + TradeText::of("orderNotSent");
        showOrderStatus(said);
        TradeAlert::inform(this, said);
        return;  // a failed exchange leaves the ticket open: the trader decides what to do next
    }
    // The number it names is this order's, never an unknown one's.
    TradeUnknownOrderFollower::getInstance().orderAnswered(answered.respContext().value_or(""));
    // The waiting text has to be removed here: with no unknown orders showUnknown clears only a
    // line of its own. With some, it writes their text and may switch the sides off again.
    showOrderStatus(QString());
    showUnknown();  // orders unknown before this one still are
    TradeAlert::inform(this, TradeText::ofAnswer(answered.respContext()));
    // self comes first because mCheck is a member, and the window may have been closed while the
    // message was shown.
    if (!self || mCheck) return;
    TradeNotifications::getInstance().post(QString::fromLatin1(TradeNotifications::kWindowClose));
}

// ---- an order whose answer never came -----------------------------------------------------

void TradeOrderViewController::becomeUnknown(const QString& cause) {
    TradeUnknownOrderFollower& unknown = TradeUnknownOrderFollower::getInstance();
    unknown.orderBecameUnknown(TradeUnknownOrder(mSentTerms, mSentAt, mSentMark), mSentAccount, cause);
    // The window stays: what the list shows is said in it.
    TradeAlert::inform(this, unknown.said());
}

void TradeOrderViewController::showUnknown() {
    if (mOrderInFlight) return;  // its own order's line stands until the answer
    const TradeUnknownOrderFollower& unknown = TradeUnknownOrderFollower::getInstance();
    switch (unknown.phase()) {
        case TradeUnknownOrderHolder::Phase::None:
            // Wipes only a line about unknown orders. A message of this window's own, such as a
            // network failure, stays readable.
            if (mShowsUnknown) showOrderStatus(QString());
            enableSides();
            return;
        case TradeUnknownOrderHolder::Phase::Checking:
            // No order may go until the broker's list says.
            mBuyBt->setEnabled(false);
            mSellBt->setEnabled(false);
            break;
        case TradeUnknownOrderHolder::Phase::NotFoundYet:
            // Orders may go again although earlier ones are still missing; order then puts the
            // follower's question to the trader before the usual confirmation.
            enableSides();
            break;
    }
    showOrderStatus(unknown.said());
    mShowsUnknown = true;
}

void TradeOrderViewController::unknownListed(const QString& said) {
    if (mOrderInFlight) return;
    // Dark once the list showed every order; red while some are still unknown.
    const bool settled = TradeUnknownOrderFollower::getInstance().phase() == TradeUnknownOrderHolder::Phase::None;
    // While orders remain unknown the buttons are left as they stand, since showUnknown sets them
    // from the phase.
    if (settled) enableSides();
    showOrderStatus(said, settled);
    // False for a settled result, so that a later showUnknown with no unknown orders does not wipe
    // the text just shown.
    mShowsUnknown = !settled;
}

// ---- maximum order size -------------------------------------------------------------------

void TradeOrderViewController::netRequestMax() {
    if (mCloseMode || mMaxNotOffered) return;
    const QString code = mCodeBox->currentText();
    if (code.isEmpty()) return;
    TradeData& state = TradeData::getInstance();
    // Earlier questions were about another price or choice. Dropping them, and the addresses that
    // maxAnswered compares, keeps their answers out of the fields.
    mRequests.forget(mMaxBuy);
    mRequests.forget(mMaxSell);
    mMaxBuy = nullptr;
    mMaxSell = nullptr;
    // Without a price there is no maximum to ask: the fields stay empty until one is given.
    if (!isPrice(mPriceField->text().trimmed())) {
        showMaximum(QString(), QString());
        return;
    }
    for (const TradeBSFlag side : {kTradeBuy, kTradeSell}) {
        auto query = std::make_shared<TFindMaxConsign>();
        query->setReqCode(code.toStdString());
        query->setReqUser(state.tradeUser());
        query->setReqPassword(state.tradePassword());
        query->setReqPrice(mPriceField->text().trimmed().toStdString());
        query->setReqKP(kpFlag());
        query->setReqBS(side);
        // A refused send ends the round: this side's pointer stays null, and if it was the buy
        // side, sell is not asked either.
        if (!mRequests.send<TFindMaxConsign>(state.client(), query,
                                             [this](TFindMaxConsign& answered, Vesk3Context&) { maxAnswered(answered); }))
            return;
        (side == kTradeBuy ? mMaxBuy : mMaxSell) = query.get();
    }
}

void TradeOrderViewController::maxAnswered(TFindMaxConsign& answered) {
    // The two questions differ only by address; an answer matching neither pointer changes
    // nothing.
    const bool buy = &answered == mMaxBuy;
    if (!buy && &answered != mMaxSell) return;  // an earlier question's answer
    (buy ? mMaxBuy : mMaxSell) = nullptr;
    // The result holds for both sides, so the other open question is dropped too; its answer would
    // otherwise write over the notice.
    if (answered.isNotOffered()) {  // no failure: the broker has no such query
        mRequests.forget(mMaxBuy);
        mRequests.forget(mMaxSell);
        mMaxBuy = nullptr;
        mMaxSell = nullptr;
        showMaxNotOffered();
        return;
    }
    QLabel* field = buy ? mZdbuyField : mZdsellField;
    const QString caption = TradeText::of(buy ? "maxBuy" : "maxSell");
    // A success without text leaves the amount blank, while a failure puts its message where the
    // number would stand.
    const QString amount =
        answered.respIsSucess() ? text(answered.respContext().value_or("")) : TradeText::of("seachMaxFailed");
    field->setText(QStringLiteral("%1：%2").arg(caption, amount));
}

// ---- close mode ---------------------------------------------------------------------------

void TradeOrderViewController::closePrefill() {
    // Set before the search, because that leads through productChanged to netRequestMax. With the
    // flag on, both leave the two maximum fields alone and no size query is sent.
    mCloseMode = true;
    const std::string code = storedTextOrEmpty(TradeClosePosition::kCode);
    const std::string kp = storedTextOrEmpty(TradeClosePosition::kOpenClose);
    const std::string side = storedTextOrEmpty(TradeClosePosition::kSide);
    const std::string quantity = storedTextOrEmpty(TradeClosePosition::kQuantity);
    searchFromCodetable(code);
    if (text(kp) == TradeText::of("typeTitleOffset")) {
        mKpBox->setCurrentIndex(1);
        mKpBox->setEnabled(false);
    }
    // Entered as free text, because a held quantity such as 7 need not be among the preset sizes.
    // It stays editable, so part of the position can be closed, and order checks it like typed
    // input.
    mNumBox->setEditText(text(quantity));
    // The field that otherwise shows the maximum to buy carries the held volume here, and its
    // neighbour is emptied.
    mZdbuyField->setText(QStringLiteral("%1:%2").arg(TradeText::of("typeTitleAllHoldVol"), text(quantity)));
    mZdsellField->setText(QString());
    // Only a side named outright closes; anything else leaves both buttons off.
    if (text(side) == TradeText::of("btBuy"))
        mCloseSide = kTradeBuy;
    else if (text(side) == TradeText::of("btSell"))
        mCloseSide = kTradeSell;
    else
        mCloseSide = 0;
    // Has to follow the choice of mCloseSide, which it reads.
    enableSides();
}

}  // namespace nuvela
