#include "charts/kline/KLineData.h"

#include "charts/kline/LiveBar.h"
#include "marketday/HistoryBars.h"
#include "marketday/WireClock.h"
#include "foundation/APKLine.h"
#include "foundation/catalogue/ProductCodeV3.h"
#include "platform/AppendArray.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/TQuoteHisV3.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "quote/messages/WireCode.h"

#include <algorithm>

namespace nuvela {

namespace {

bool isBarKind(int32_t kind) { return kind >= 2 && kind <= 4; }

}  // namespace

KLineProduct KLineProduct::of(const ProductCodeV3& product) {
    KLineProduct result;
    result.codeIndex = static_cast<int32_t>(product.CodeIndex());
    result.productType = product.productCodeType();
    if (product.period()) result.sessions = SessionLayout(*product.period());
    return result;
}

KLinePeriod KLinePeriod::of(const APKLine& row) {
    return {row.hisKindType(), row.timesBaseHisKindType(), row.klinePeriodType()};
}

KLineData::KLineData(KLineHistorySender& sender) : sender_(sender) {}

// ---- page actions -------------------------------------------------------------------------

void KLineData::periodChanged(const KLinePeriod& period, std::optional<KLineProduct> product) {
    clearPanes();
    period_ = period;
    store_.setRule(BarBucketRule::forPeriod(period.periodType));
    setProduct(std::move(product));
    readAfresh();
    startHistory();
}

void KLineData::productSelected(std::optional<KLineProduct> product) {
    clearPanes();
    setProduct(std::move(product));
    readAfresh();
    startHistory();
}

// The chart reads the product again as a chart opened now would: a page shown again after a
// new trading day began keeps nothing of the quote it had.
void KLineData::refresh() {
    clearPanes();
    readAfresh();
    startHistory();
}

void KLineData::readAfresh() { quote_.restart(); }

void KLineData::otherAction() {
    clearPanes();
    forgetHistory();
    pagingOpen_ = false;
}

// A product change forgets the quote of the product before.
void KLineData::setProduct(std::optional<KLineProduct> product) {
    if (product) {
        quote_.follow(product->productType, product->codeIndex, product->sessions);
    } else {
        quote_.forget();
    }
    product_ = std::move(product);
}

void KLineData::forgetHistory() {
    ++epoch_;
    outstanding_.reset();
    store_.clear();
    composed_.clear();
    historyStarted_ = false;
    counted_.reset();
    waitForUserMove_ = false;
    userMoved_ = false;
    paging_ = HistoryPaging(kOlderPageItems);
    reqBegin_ = -1;
    reqEnd_ = kFirstPageBars;
}

void KLineData::startHistory() {
    forgetHistory();
    pagingOpen_ = product_.has_value();
    requestPage();
}

void KLineData::resync() {
    if (!product_) return;
    if (!historyStarted_) {
        // The first page never came (it failed, or is lost with the connection): start over.
        clearPanes();
        startHistory();
        return;
    }
    // A page asked before is of the old connection: its answer, if any, is not waited for.
    outstanding_.reset();
    waitForUserMove_ = false;
    auto request = std::make_shared<TQuoteHisV3>();
    request->set_codeIndex(product_->codeIndex);
    request->set_hisKind(period_.hisKind);
    request->set_beginIndex(-1);
    request->set_endIndex(kFirstPageBars);
    outstanding_ = Outstanding{request, epoch_, wireCode(product_->codeIndex), period_.hisKind, kFirstPageBars,
                               false, true};
    if (!sender_.sendHistory(product_->productType, std::move(request))) {
        outstanding_.reset();
        waitForUserMove_ = true;
    }
}

// ---- requests -----------------------------------------------------------------------------

void KLineData::requestPage() {
    if (!product_ || outstanding_ || !pagingOpen_) return;
    auto request = std::make_shared<TQuoteHisV3>();
    request->set_codeIndex(product_->codeIndex);
    request->set_hisKind(period_.hisKind);
    request->set_beginIndex(reqBegin_);
    request->set_endIndex(reqEnd_);
    outstanding_ = Outstanding{request, epoch_, wireCode(product_->codeIndex), period_.hisKind, reqEnd_,
                               !historyStarted_};
    if (!sender_.sendHistory(product_->productType, std::move(request))) {
        outstanding_.reset();
        waitForUserMove_ = true;
    }
}

void KLineData::maybeRequestOlder(Trigger trigger) {
    if (trigger == Trigger::UserMove) {
        waitForUserMove_ = false;
    } else if (waitForUserMove_) {
        return;
    }
    // A page under way is completed at once; the next one waits until the user looks near
    // the oldest bars.
    if (historyStarted_ && !paging_.pageUnderway() && priceFirstIndex() >= kPageAheadBars) return;
    requestPage();
}

int32_t KLineData::priceFirstIndex() const { return panes_.price ? panes_.price->firstLineIndex() : 0; }

// ---- events -------------------------------------------------------------------------------

void KLineData::onEvent(const Vesk3Event& event) {
    const auto context = event.getContext();
    const auto request = context ? context->getRequest() : nullptr;
    if (!request) return;
    if (const auto* reply = dynamic_cast<const TQuoteHisV3*>(request.get())) {
        onHistoryReply(*reply);  // matched by the request itself
        return;
    }
    // Pushes and snapshots name only a code index, which a stock and a future can share:
    // the quote reads only those of the client that serves the product's type.
    readQuote(quote_.take(event));
}

bool KLineData::isAnswerToOutstanding(const TQuoteHisV3& reply) const {
    if (!outstanding_ || outstanding_->epoch != epoch_) return false;
    const auto asked = outstanding_->request.lock();
    return asked.get() == &reply;
}

void KLineData::onHistoryReply(const TQuoteHisV3& reply) {
    if (!isAnswerToOutstanding(reply)) return;  // another page's, or of a history gone
    const Outstanding asked = *outstanding_;
    outstanding_.reset();
    const bool intact = reply.isSuccess() && reply._resp_codeIndex() == asked.codeIndex &&
                        reply._resp_hisKind() == asked.kind && isBarKind(reply._resp_hisKind());
    if (!intact) {
        waitForUserMove_ = true;
        return;
    }
    takePage(asked, reply);
}

// The newest page's bars by the rule every page shares (HistoryBars), every bar the server
// sent that can belong there; older pages by the paging every page shares (HistoryPaging):
// only bars that join those held go in front of them, and a page that came short of them
// has its rest asked at once, before paging goes further back.
void KLineData::takePage(const Outstanding& asked, const TQuoteHisV3& reply) {
    if (asked.newestAgain) {
        mergeNewest(HistoryBars::of(reply).bars);
        return;
    }
    const bool wasOpen = pagingOpen_;
    bool changed = false;
    if (asked.firstPage) {
        const HistoryPage page = HistoryBars::of(reply);
        paging_.start(page, kFirstPageBars);
        store_.replace(page.bars);
        counted_ = countNewestDay();
        historyStarted_ = true;
        changed = !page.bars.empty();
    } else if (!store_.empty()) {
        const HistoryPaging::Taken taken = paging_.take(reply, store_.bars().front().time);
        changed = store_.prepend(taken.joined) > 0;
        if (!counted_) counted_ = countNewestDay();
    }
    followPaging();

    if (asked.firstPage) {
        if (changed) rebuild(false);
    } else if (changed || (wasOpen && !pagingOpen_ && store_.firstShown(true) > 0)) {
        // The end of paging also shows the oldest bucket that was held back.
        rebuild(userMoved_);
    }
    if (changed || pagingOpen_) maybeRequestOlder(Trigger::DataChange);
}

void KLineData::followPaging() {
    const auto next = paging_.next();
    pagingOpen_ = next.has_value();
    if (next) {
        reqBegin_ = next->begin;
        reqEnd_ = next->end;
    }
}

// The newest page asked again after a reconnect: it replaces the bars it covers (pushes
// may have left them short) and adds those the outage left out; older bars stay, and
// paging goes on from where it was.
void KLineData::mergeNewest(const std::vector<_tKLine>& page) {
    const std::size_t merged = store_.mergeNewest(page);
    counted_ = countNewestDay();
    if (merged == 0) {
        maybeRequestOlder(Trigger::DataChange);
        return;
    }
    rebuild(userMoved_);
    maybeRequestOlder(Trigger::DataChange);
}

void KLineData::onSnapshot(const std::vector<TCurrentHQ>& records) { readQuote(quote_.takeSnapshots(records)); }

void KLineData::onPush(const TQuoteZipHQV3& push) { readQuote(quote_.takePush(push)); }

void KLineData::readQuote(const ProductQuote::Reading& reading) {
    if (reading.isPush()) {
        livePush(reading);
    } else if (reading.isSnapshot()) {
        openDayFromQuote();
    }
}

// A whole quote of a later trading day than the bars reach, with deals already made (a
// server sends the new day's quote whole), opens the day's first bar as a push carrying
// them would: a page kept open shows the bar a page opened now reads from the history.
void KLineData::openDayFromQuote() {
    const _tCurrentHQ& quote = quote_->quote()._currentHQ();
    if (store_.empty() || !product_ || quote.Accept_Vol <= 0 || quote.Last_Price == 0 || quote.UpdateTime <= 0) return;
    const int64_t barsReach = counted_ ? counted_->day : barsDayOf(store_.newest());
    if (tradingDayOf(quote.UpdateTime) <= barsReach) return;
    ProductQuote::Reading whole;
    whole.kind = ProductQuote::Reading::Kind::Push;
    whole.newTradingDay = true;
    whole.time = quote.UpdateTime;
    whole.volumeChanged = true;
    whole.pushed = quote;
    livePush(whole);
}

int64_t KLineData::tradingDayOf(int64_t wireTime) const { return product_->sessions.tradingDay(wireTime); }

int64_t KLineData::barsDayOf(const _tKLine& bar) const {
    // A day bar is stamped at its trading day's midnight; a minute bar at its own time.
    return period_.hisKind == LiveBar::kDayBars ? WireClock::dayOf(bar.time) : tradingDayOf(bar.time);
}

// The day totals the bars hold of their newest trading day: a day bar holds them itself,
// minute bars add up to them once the store reaches back into the day before. A push made
// before the answer but read after it then adds nothing the bars already count, and one
// the page read before the bars came is not lost from them.
std::optional<KLineData::DayTotals> KLineData::countNewestDay() const {
    if (store_.empty() || !product_) return std::nullopt;
    const _tKLine& newest = store_.newest();
    DayTotals totals{barsDayOf(newest), 0, 0};
    if (period_.hisKind == LiveBar::kDayBars) return DayTotals{totals.day, newest.acceptVol, newest.acceptMoney};
    const std::vector<_tKLine>& bars = store_.bars();
    for (auto bar = bars.rbegin(); bar != bars.rend(); ++bar) {
        if (barsDayOf(*bar) != totals.day) return totals;
        totals.volume += bar->acceptVol;
        totals.money += bar->acceptMoney;
    }
    return std::nullopt;  // the day's beginning is not held: the quote says what the bars count
}

// Without a count from the bars, they count the quote's totals before the push when the
// quote is of the bars' day, and nothing of a later day the quote already began.
KLineData::DayTotals KLineData::countedByTheQuote(const _tCurrentHQ& before) const {
    const int64_t barsDay = barsDayOf(store_.newest());
    if (quote_->tradingDay() != barsDay) return {barsDay, 0, 0};
    return {barsDay, before.Accept_Vol, before.Accept_Money};
}

// How a push the quote read moves the newest bar: by what its day totals add to those the
// bars count. A push of a later trading day begins that day's count at 0, so the first bar
// of a new day takes its volume and turnover from the new day alone; a push whose volume is
// below what the bars count was made before their answer and moves nothing.
void KLineData::livePush(const ProductQuote::Reading& push) {
    if (!push.time || *push.time < push.before.UpdateTime || store_.empty()) return;
    DayTotals counted = counted_ ? *counted_ : countedByTheQuote(push.before);
    const int64_t pushDay = tradingDayOf(*push.time);
    if (pushDay < counted.day) return;
    const _tCurrentHQ& current = quote_->quote()._currentHQ();
    const bool opensTradingDay = pushDay > counted.day;
    if (opensTradingDay) {
        counted = {pushDay, 0, 0};
    } else if (push.pushed.Accept_Vol != 0 && current.Accept_Vol < counted.volume) {
        return;
    }
    _tCurrentHQ before = push.before;
    before.Accept_Vol = counted.volume;
    before.Accept_Money = counted.money;
    counted.volume = std::max(counted.volume, current.Accept_Vol);
    counted.money = std::max(counted.money, current.Accept_Money);
    counted_ = counted;
    const LiveBarChange change = LiveBar::apply(period_.hisKind, product_->sessions, store_.newest(), *push.time,
                                                before, current, push.pushed, opensTradingDay);
    switch (change.kind) {
        case LiveBarChange::Kind::None: return;
        case LiveBarChange::Kind::Changed:
            if (change.bar == store_.newest()) return;  // a field the bars do not show
            store_.replaceNewest(change.bar);
            break;
        case LiveBarChange::Kind::Opened: store_.appendNewest(change.bar); break;
    }
    showNewestChange();
}

// The newest composed bar again from its members: the same bucket as the panes' newest bar
// replaces it, a new bucket is appended.
void KLineData::showNewestChange() {
    if (composed_.empty()) {
        rebuild(true);
        return;
    }
    const _tKLine newest = store_.composeNewest();
    const BarBucketRule& rule = store_.composer().rule();
    if (rule.keyOf(newest.time) == rule.keyOf(composed_.back().time)) {
        composed_.back() = newest;
        updateLastInPanes(newest);
    } else {
        composed_.push_back(newest);
        addToPanes(std::span(&composed_.back(), 1));
    }
}

// ---- the panes ----------------------------------------------------------------------------

void KLineData::rebuild(bool keepFirstVisible) {
    std::optional<int64_t> firstTime;
    if (keepFirstVisible && panes_.price && !composed_.empty()) {
        const auto first = std::clamp<int64_t>(panes_.price->firstLineIndex(), 0,
                                               static_cast<int64_t>(composed_.size()) - 1);
        firstTime = composed_[static_cast<std::size_t>(first)].time;
    }
    composed_ = store_.compose(pagingOpen_);
    keepRoomAhead(composed_);  // for the bars pushes open: the first of them copies nothing
    clearPanes();
    if (composed_.empty()) return;
    addToPanes(composed_);
    if (!firstTime || !panes_.price) return;
    const auto at = std::lower_bound(composed_.begin(), composed_.end(), *firstTime,
                                     [](const _tKLine& bar, int64_t time) { return bar.time < time; });
    const auto index = static_cast<int32_t>(std::min<std::ptrdiff_t>(at - composed_.begin(),
                                                                     static_cast<std::ptrdiff_t>(composed_.size()) - 1));
    const int32_t delta = index - panes_.price->firstLineIndex();
    if (delta != 0) scrollPanes(delta);
}

void KLineData::zoom(int32_t step) {
    userMoved_ = true;
    for (KLinePane* pane : {panes_.indicator, panes_.price, panes_.volume}) {
        if (pane) pane->changeLineNum(step);
    }
    maybeRequestOlder(Trigger::UserMove);
}

void KLineData::scroll(int32_t direction) {
    userMoved_ = true;
    if (panes_.price) {
        const int32_t first = panes_.price->firstLineIndex();
        if (direction >= 1 && first < panes_.price->dataNum() - 4) scrollPanes(1);
        if (direction < 0 && first > 0) scrollPanes(-1);
    }
    maybeRequestOlder(Trigger::UserMove);
}

void KLineData::clearPanes() {
    for (KLinePane* pane : {panes_.price, panes_.volume, panes_.indicator}) {
        if (pane) pane->clearData();
    }
}

void KLineData::addToPanes(std::span<const _tKLine> bars) { appendToPanes(panes_, bars); }

void KLineData::updateLastInPanes(const _tKLine& bar) {
    for (KLinePane* pane : {panes_.price, panes_.indicator, panes_.volume}) {
        if (pane) pane->updateLastData(bar);
    }
}

void KLineData::scrollPanes(int32_t delta) {
    for (KLinePane* pane : {panes_.price, panes_.indicator, panes_.volume}) {
        if (pane) pane->setFirstIndex(delta);
    }
}

}  // namespace nuvela
