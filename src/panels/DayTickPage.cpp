#include "panels/DayTickPage.h"

#include "shell/kit/LocalizedText.h"
#include "shell/AskAgainAfterDayBefore.h"

#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/Period.h"
#include "marketday/PushDeal.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/StringsTable.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/TQuoteHisV3.h"
#include "quote/messages/TQuoteReqPriceTable.h"
#include "quote/messages/TQuoteSetCodeV3.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "quote/messages/WireCode.h"
#include "quote/session/NetClient.h"
#include "shell/kit/FrameCoalescer.h"

#include <QHideEvent>

namespace nuvela {

namespace {


}  // namespace

DayTickPage::DayTickPage(const QRect& frame, QWidget* parent) : APView(frame, parent) {
    setBackgroundColor(QColor(Qt::black));
    mPushRefresh = new FrameCoalescer([this] { showPushes(); }, this);
}

DayTickPage::~DayTickPage() { NetClient::getInstance().forgetPage(this); }

// ---- actions --------------------------------------------------------------------------------

void DayTickPage::actionPerformed(int32_t action, const MainWindowActionObject&, const MainWindowActionObject&) {
    assertGuiThread();
    if (action == kActionProductSelected || action == kActionProductSelectedAlso) {
        reload();
    } else if (action == kActionRefresh) {
        const DayTickLoad::State state = mLoad.state();
        const bool ended = state == DayTickLoad::State::Complete || state == DayTickLoad::State::Failed;
        if (ended || (state == DayTickLoad::State::Loading && mLeftMidLoad)) reload();
    }
}

// The product selected now, read afresh as a page opened now would.
void DayTickPage::reload() {
    mProduct = APData::getInstance().currentSelectProductCode();
    if (mProduct) {
        mQuote.follow(mProduct->productCodeType(), mProduct->CodeIndex(),
                      mProduct->period() ? SessionLayout(*mProduct->period()) : SessionLayout{});
        mQuote.restart();
    } else {
        mQuote.forget();
    }
    loadDay();
}

// The day of the product shown, from its first deal: the rows start over.
void DayTickPage::loadDay() {
    mPushRefresh->flush();
    ++mEpoch;
    mPending.reset();
    mLeftMidLoad = false;
    clearRows();
    if (!mProduct) {
        mLoad.reset();
        update();
        return;
    }
    mLoad.start();
    mAsOf = mQuote.asOf();
    mQuote.noteAsked(mAsOf);
    update();
    requestHisPrice();
    requestAutoPrice();
}

void DayTickPage::startTradingDay() {
    assertGuiThread();
    if (mProduct) loadDay();
}

void DayTickPage::resyncAfterReconnect(int32_t productType) {
    assertGuiThread();
    if (!mProduct || mProduct->productCodeType() != productType || mLeftMidLoad) return;
    if (mLoad.state() == DayTickLoad::State::Idle) return;
    loadDay();
}

// The next window of the day's deals, on the product's client.
void DayTickPage::requestHisPrice() {
    const DayTickLoad::Window window = mLoad.window();
    auto request = std::make_shared<TQuoteHisV3>();
    request->set_codeIndex(static_cast<int32_t>(mProduct->CodeIndex()));
    request->set_hisKind(TQuoteHisV3::kKindDeals);
    request->set_beginIndex(window.begin);
    request->set_endIndex(window.end);
    request->set_reqDate(mAsOf);
    mPending = PendingPage{request, mEpoch};
    mDayNotBegun.asked();
    if (!NetClient::getInstance().sendRequest(mProduct->productCodeType(), request, this)) {
        failLoad("no quote client", 0);
    }
}

void DayTickPage::requestAutoPrice() {
    if (!mProduct) return;
    NetClient& front = NetClient::getInstance();
    const int32_t type = mProduct->productCodeType();
    const auto code = static_cast<int32_t>(mProduct->CodeIndex());
    auto snapshot = std::make_shared<TQuoteReqPriceTable>();
    snapshot->addCode(code);
    front.sendRequest(type, snapshot, this);
    auto subscription = std::make_shared<TQuoteSetCodeV3>();
    subscription->addCode(code);
    front.sendRequest(type, subscription, this);
}

// A load that failed keeps no deal: the page says so until it is loaded again. A failure
// after a short page fails the load too: it never says that nothing follows.
void DayTickPage::failLoad(const char* why, int32_t code) {
    mPending.reset();
    mLoad.takeFailure();
    nlog("day deals of %s not loaded: %s (%d)", mProduct ? mProduct->Alias().c_str() : "-", why, code);
    clearRows();
    update();
}

void DayTickPage::showCompletedDay() {
    catchUpRows(mLoad.day().ticks());
    update();
}

// ---- events ---------------------------------------------------------------------------------

void DayTickPage::onEvent(std::shared_ptr<Vesk3Event> event) {
    assertGuiThread();
    if (!event || !mProduct) return;
    const auto context = event->getContext();
    const auto request = context ? context->getRequest() : nullptr;
    if (!request || !NetClient::getInstance().mayConcernProductType(*event, mProduct->productCodeType())) return;
    // Anything but a push is shown at once, after the pushes before it.
    if (!dynamic_cast<const TQuoteZipHQV3*>(request.get())) mPushRefresh->flush();
    if (const auto* page = dynamic_cast<const TQuoteHisV3*>(request.get())) {
        takePage(*page);
        return;
    }
    const ProductQuote::Reading reading = mQuote.take(*event);
    if (reading.isPush()) {
        // A window answered with the day before is asked again now that the server moved on.
        if (mDayNotBegun.pushed() && !reading.newTradingDay) requestHisPrice();
        applyPush(reading);
    } else if (reading.isSnapshot()) {
        // A whole quote pushed at a new trading day is a snapshot too.
        if (reading.newTradingDay) loadDay();
        update();
    }
}

// The deal the whole message made, if any (PushDeal): its volume, open interest and book
// together.
void DayTickPage::applyPush(const ProductQuote::Reading& push) {
    // The push's deal then waits for the new day's deals.
    if (push.newTradingDay) loadDay();
    const std::optional<_tAcceptDailyHQ> deal =
        PushDeal::of(mQuote.quote()._currentHQ(), push.volumeChanged, mLoad.newestDeal());
    if (deal && mLoad.addPushed(*deal)) mRowsBehind = true;
    // The table takes the new deals once a frame, however many pushes came in it.
    mPushRefresh->request();
}

bool DayTickPage::pushesPending() const { return mPushRefresh->pending(); }

int DayTickPage::pushRefreshes() const { return mPushRefresh->runs(); }

void DayTickPage::showPushes() {
    if (mRowsBehind) catchUpRows(mLoad.day().ticks());
    mRowsBehind = false;
    update();
}

void DayTickPage::takePage(const TQuoteHisV3& answer) {
    if (!mPending || mPending->epoch != mEpoch || mPending->request.lock().get() != &answer) return;
    mPending.reset();
    if (!answer.isSuccess()) return failLoad("exchange failed", answer.getErrorCode());
    if (answer._resp_resCode() != 0) return failLoad("refused", answer._resp_resCode());
    const int32_t code = wireCode(mProduct->CodeIndex());
    DayTickLoad::Next next = DayTickLoad::Next::Ignored;
    if (answer._resp_hisKind() != TQuoteHisV3::kKindDeals || answer._resp_codeIndex() != code) {
        next = mLoad.takeStrayPage();
    } else if (DayNotBegun::isDayBefore(mQuote, answer)) {
        // The server had not begun the day shown: the window is asked again, and the pushed
        // deals keep waiting for it.
        askAgainAfterDayBefore(*this, mDayNotBegun, [this] { requestHisPrice(); });
        return;
    } else {
        std::vector<_tAcceptDailyHQ> deals;
        deals.reserve(answer._resp_deals().size());
        for (const TAcceptDailyHQ& deal : answer._resp_deals()) deals.push_back(deal._data());
        next = mLoad.takePage(answer._resp_offset(), deals);
    }
    switch (next) {
    case DayTickLoad::Next::AskPage: requestHisPrice(); break;
    case DayTickLoad::Next::Completed: showCompletedDay(); break;
    case DayTickLoad::Next::Failed:
        failLoad("pages did not follow on", answer._resp_offset());
        break;
    case DayTickLoad::Next::Ignored: break;
    }
}

// ---- shown and hidden -----------------------------------------------------------------------

void DayTickPage::hideEvent(QHideEvent* event) {
    APView::hideEvent(event);
    if (event->spontaneous()) return;  // a minimised window: the page still gets its events
    if (mLoad.state() == DayTickLoad::State::Loading) mLeftMidLoad = true;
    NetClient::getInstance().forgetPage(this);  // a snapshot re-sent for a hidden page would reach another
}

QString DayTickPage::waitingTitle(const QString& loadingText) const {
    switch (mLoad.state()) {
    case DayTickLoad::State::Failed: return localizedTextOrKey("dayTickLoadFailed");
    case DayTickLoad::State::Complete: return localizedTextOrKey("dayTickNoDeals");
    default: return loadingText;
    }
}

}  // namespace nuvela
