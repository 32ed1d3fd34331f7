#include "charts/ChartPage.h"

#include "charts/ChartPageStandIns.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/Period.h"
#include "platform/MainThread.h"
#include "quote/messages/TDateTime.h"
#include "quote/messages/TQuoteHisV3.h"
#include "quote/messages/TQuoteReqPriceTable.h"
#include "quote/messages/TQuoteSetCodeV3.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/session/NetClient.h"
#include "shell/AskAgainAfterDayBefore.h"

#include <QHideEvent>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace nuvela {

ChartPage::ChartPage(const QRect& frame, QWidget* parent, std::vector<int32_t> historyKinds, ChartPageParts parts)
    : APView(frame, parent),
      mHistoryKinds(std::move(historyKinds)),
      mDayNotBegun(mHistoryKinds.size()),
      mHistoryAsked(mHistoryKinds.size()) {
    setBackgroundColor(QColor(Qt::black));
    install(Side::Chart, parts.chart ? parts.chart(this) : ChartPagePart{});
    install(Side::Column, parts.column ? parts.column(this) : ChartPagePart{});
}

ChartPage::~ChartPage() {
    NetClient::getInstance().forgetPage(this);
    // The parts read the page's quote: they go before it.
    delete mChart.widget;
    delete mColumn.widget;
}

// ---- parts ----------------------------------------------------------------------------------

void ChartPage::installChart(ChartPagePart part) {
    assertGuiThread();
    install(Side::Chart, part);
}

void ChartPage::installColumn(ChartPagePart part) {
    assertGuiThread();
    install(Side::Column, part);
}

void ChartPage::install(Side side, ChartPagePart part) {
    if (!part) part = side == Side::Chart ? ChartPagePart(new EmptyChartFrame(this)) : ChartPagePart(new PlainColumn(this));
    Slot& slot = side == Side::Chart ? mChart : mColumn;
    QWidget* before = slot.widget;
    slot = Slot{part.widget(), part.events(), part.actions()};
    part.widget()->setParent(this);
    if (auto* reader = dynamic_cast<PageQuoteReader*>(part.widget())) reader->readPageQuote(mQuote);
    if (before && before != part.widget()) {
        // Later, not now: the part may be replaced from inside one of its own calls.
        before->hide();
        before->deleteLater();
    }
    placeParts();
    part.widget()->show();
    // Keys given to the page go to its chart.
    if (side == Side::Chart) setFocusProxy(part.widget());
}

void ChartPage::placeParts() {
    const int columnX = std::max(width() - kColumnWidth, 0);
    if (mChart.widget) mChart.widget->setGeometry(0, 0, columnX, height());
    if (mColumn.widget) mColumn.widget->setGeometry(columnX, 0, kColumnWidth, height());
}

void ChartPage::resizeEvent(QResizeEvent* event) {
    APView::resizeEvent(event);
    placeParts();
}

// ---- events and actions ---------------------------------------------------------------------

void ChartPage::onEvent(std::shared_ptr<Vesk3Event> event) {
    assertGuiThread();
    if (!event || isStaleHistory(*event) || heldDayBefore(*event)) return;
    // The one quote takes the event for the page and its parts. A new trading day is
    // started before the parts see the event that began it, so that event already counts
    // in the new day.
    const ProductQuote::Reading& reading = mQuote.take(event);
    const bool newDay = reading.newTradingDay;
    const bool pushed = reading.isPush();
    if (newDay) tellParts([](DaySync& part) { part.startTradingDay(); });
    if (mChart.widget) mChart.events->onEvent(event);
    if (mColumn.widget) mColumn.events->onEvent(std::move(event));
    if (newDay) {
        request();
    } else if (pushed) {
        askAgainAfterPush();
    }
}

// An answer to the page's newest request of its kind that holds the day before the page's
// (the server had not begun the page's day): the parts never see it and keep awaiting the
// day, which is asked again at once or with the next push (DayNotBegun).
bool ChartPage::heldDayBefore(const Vesk3Event& event) {
    const auto context = event.getContext();
    const auto* history = context ? dynamic_cast<const TQuoteHisV3*>(context->getRequest().get()) : nullptr;
    if (!history || !DayNotBegun::isDayBefore(mQuote.quote(), *history)) return false;
    for (std::size_t i = 0; i < mHistoryAsked.size(); ++i) {
        if (mHistoryAsked[i].lock().get() != history) continue;
        askAgainAfterDayBefore(*this, mDayNotBegun[i], [this, i] { askHistory(i); });
        return true;
    }
    return false;
}

void ChartPage::askAgainAfterPush() {
    for (std::size_t i = 0; i < mDayNotBegun.size(); ++i) {
        if (mDayNotBegun[i].pushed()) askHistory(i);
    }
}

bool ChartPage::isStaleHistory(const Vesk3Event& event) const {
    const auto context = event.getContext();
    const auto* history = context ? dynamic_cast<const TQuoteHisV3*>(context->getRequest().get()) : nullptr;
    if (!history) return false;
    if (std::find(mHistoryKinds.begin(), mHistoryKinds.end(), history->_hisKind()) == mHistoryKinds.end()) return false;
    return std::none_of(mHistoryAsked.begin(), mHistoryAsked.end(),
                        [history](const std::weak_ptr<const Vesk3Request>& asked) { return asked.lock().get() == history; });
}

void ChartPage::tellParts(const std::function<void(DaySync&)>& tell) {
    for (const Slot* slot : {&mChart, &mColumn}) {
        if (auto* part = dynamic_cast<DaySync*>(slot->widget.data())) tell(*part);
    }
}

void ChartPage::startTradingDay() {
    assertGuiThread();
    tellParts([](DaySync& part) { part.startTradingDay(); });
    request();
}

void ChartPage::resyncAfterReconnect(int32_t productType) {
    assertGuiThread();
    const ProductPtr product = APData::getInstance().currentSelectProductCode();
    if (!product || product->productCodeType() != productType || mMissedData) return;
    tellParts([productType](DaySync& part) { part.resyncAfterReconnect(productType); });
    request();
}

void ChartPage::actionPerformed(int32_t action, const MainWindowActionObject& object1,
                                const MainWindowActionObject& object2) {
    assertGuiThread();
    mRefreshPending = false;  // the action reloads the page itself
    const bool reloads = action == kActionKLinePeriod || action == kActionProductSelected || action == kActionRefresh;
    // The parts read the page's quote as they take the action: it is read afresh first.
    if (reloads) follow(true);
    if (mChart.widget) mChart.actions->actionPerformed(action, object1, object2);
    forwardToColumn(action, object1, object2);
    if (reloads) request();
}

void ChartPage::forwardToColumn(int32_t action, const MainWindowActionObject& object1,
                                const MainWindowActionObject& object2) {
    if (mColumn.widget) mColumn.actions->actionPerformed(action, object1, object2);
}

// The snapshot, the page's history kinds of today and the subscription, in that order, on
// the client of the product's type. A product no client serves gets nothing.
void ChartPage::request() {
    const ProductPtr product = APData::getInstance().currentSelectProductCode();
    if (!product) return;
    NetClient& front = NetClient::getInstance();
    const int32_t type = product->productCodeType();
    const auto code = static_cast<int32_t>(product->CodeIndex());

    follow(false);

    auto snapshot = std::make_shared<TQuoteReqPriceTable>();
    snapshot->addCode(code);
    if (!front.sendRequest(type, snapshot, this)) return;
    for (std::size_t i = 0; i < mHistoryKinds.size(); ++i) askHistory(i);
    auto subscription = std::make_shared<TQuoteSetCodeV3>();
    subscription->addCode(code);
    front.sendRequest(type, subscription, this);
    mMissedData = false;
}

// The whole day of the page's history kind `index`, for today's trading day even when the
// server's clock lags; an answer to an earlier request of the kind no longer counts.
void ChartPage::askHistory(std::size_t index) {
    const ProductPtr product = APData::getInstance().currentSelectProductCode();
    if (!product) return;
    const TDateTime day = mQuote.quote().asOf();
    mQuote.quote().noteAsked(day);
    auto history = std::make_shared<TQuoteHisV3>();
    history->set_codeIndex(static_cast<int32_t>(product->CodeIndex()));
    history->set_hisKind(mHistoryKinds[index]);
    history->set_beginIndex(0);
    history->set_endIndex(0);
    history->set_reqDate(day);
    mHistoryAsked[index] = history;
    mDayNotBegun[index].asked();
    NetClient::getInstance().sendRequest(product->productCodeType(), history, this);
}

// The product selected now; `afresh` forgets what its events told so far.
void ChartPage::follow(bool afresh) {
    const ProductPtr product = APData::getInstance().currentSelectProductCode();
    ProductQuote& quote = mQuote.quote();
    if (!product) {
        quote.forget();
        return;
    }
    quote.follow(product->productCodeType(), product->CodeIndex(),
                 product->period() ? SessionLayout(*product->period()) : SessionLayout{});
    if (afresh) quote.restart();
}

// ---- shown and hidden -----------------------------------------------------------------------

void ChartPage::hideEvent(QHideEvent* event) {
    APView::hideEvent(event);
    if (event->spontaneous()) return;  // a minimised window: the page still gets its events
    mMissedData = true;
    mRefreshPending = false;
    NetClient::getInstance().forgetPage(this);  // a snapshot re-sent for a hidden page would reach another
}

void ChartPage::showEvent(QShowEvent* event) {
    APView::showEvent(event);
    if (event->spontaneous() || !mMissedData) return;
    // The view manager shows a page and then sends it its action; only a page that got no
    // action once the call that showed it has returned asks on its own.
    mRefreshPending = true;
    QTimer::singleShot(0, this, [this] { refreshIfStill(); });
}

void ChartPage::refreshIfStill() {
    if (!mRefreshPending || !isVisible()) return;
    mRefreshPending = false;
    if (!APData::getInstance().currentSelectProductCode()) return;
    actionPerformed(kActionRefresh, {}, {});
}

}  // namespace nuvela
