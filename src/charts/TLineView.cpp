// The intraday chart: its minutes, pushes, drawing and the cross-hair.
#include "charts/TLineView.h"

#include "charts/kit/ChartDrawing.h"
#include "charts/kit/ChartTimeText.h"
#include "charts/kit/LeftDetView.h"
#include "foundation/catalogue/Period.h"
#include "marketday/HeldDeals.h"
#include "platform/MainThread.h"
#include "quote/messages/TQuoteHisV3.h"
#include "shell/kit/CocoaColor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace nuvela {

namespace {

// As many pushes wait for the day's minutes as deals wait for the day's deals.
constexpr std::size_t kMaxHeldPushes = HeldDeals::kCap;

}  // namespace

TLineView::TLineView(QWidget* parent) : DayChartView(parent) {}

TLineView::~TLineView() = default;

// ---- actions and events -------------------------------------------------------------------

void TLineView::actionPerformed(int32_t, const MainWindowActionObject&, const MainWindowActionObject& object2) {
    assertGuiThread();
    // The page asks for the product selected now, whatever the action, and the chart
    // reads it as a chart opened now would.
    chooseProduct(productOfAction(object2));
    readAfresh();
    mSnapshot.reset();
    mMinutes.clear();
    mKeySlot.reset();
    awaitDay(true);
    dataChanged();
}

void TLineView::chooseProduct(const ProductPtr& chosen) {
    if (chosen == product()) return;
    takeProduct(chosen);
    mMinutes.setLayout(chosen && chosen->period() ? SessionLayout(*chosen->period()) : SessionLayout{});
    mSnapshot.reset();
}

void TLineView::awaitDay(bool showBusy) {
    mHeldPushes.clear();
    awaitHistory(showBusy);
}

// The new day's minutes are asked by the page; its previous close comes with them.
void TLineView::startTradingDay() {
    assertGuiThread();
    mMinutes.clear();
    mKeySlot.reset();
    awaitDay(true);
    dataChanged();
}

void TLineView::awaitReload() { awaitDay(false); }  // the minutes shown stay until the answer

// The first minute-history answer for the product after an action; a later one (an older
// request's) would replace the day with what the chart already shows.
void TLineView::onHistory(const TQuoteHisV3& history) {
    if (!takeAwaitedAnswer(history, TQuoteHisV3::kKindMinutes)) return;
    const std::deque<HeldPush> held = std::move(mHeldPushes);
    mHeldPushes.clear();
    if (answerHoldsTheDay(history, TQuoteHisV3::kKindMinutes)) {
        const std::vector<TAcceptMinHQ>& answer = history._resp_minutes();
        std::vector<_tAcceptMinHQ> records;
        records.reserve(answer.size());
        for (const TAcceptMinHQ& record : answer) records.push_back(record._data());
        mMinutes.loadHistory(records, history._resp_offset());
        if (!mMinutes.empty()) anchorQuote(mMinutes.minutes().back().time);
        // What the pushes brought while the answer was on its way: those older than its
        // newest minute change nothing.
        for (const HeldPush& push : held) {
            _tCurrentHQ fields;
            fields.Last_Price = push.lastPrice;
            fields.Account_Price = push.averagePrice;
            fields.bspv[1].buyPrice = push.bidPrice;
            fields.bspv[1].sellPrice = push.askPrice;
            fields.Accept_Vol = push.volume;
            fields.Hold_Vol = push.openInterest;
            mMinutes.applyPush(push.time, fields);
        }
    }
    dataChanged();
}

void TLineView::noteSnapshot(const _tCurrentHQ& snapshot) { mSnapshot = snapshot; }

void TLineView::onPush(const ProductQuote::Reading& push) {
    if (!push.time) return;  // a push that cannot be dated is not placed
    const _tCurrentHQ& fields = push.pushed;
    if (mSnapshot && fields.Fore_Close_Price != 0) mSnapshot->Fore_Close_Price = fields.Fore_Close_Price;
    if (awaitingHistory()) {
        // The newest pushes matter most: past the limit the oldest one goes.
        if (mHeldPushes.size() >= kMaxHeldPushes) mHeldPushes.pop_front();
        mHeldPushes.push_back({*push.time, fields.Last_Price, fields.Account_Price, fields.bspv[1].buyPrice,
                               fields.bspv[1].sellPrice, fields.Accept_Vol, fields.Hold_Vol});
    }
    placePush(*push.time, fields);
}

void TLineView::placePush(int64_t time, const _tCurrentHQ& fields) {
    const IntradayMinutes::Placement placed = mMinutes.applyPush(time, fields);
    if (placed == IntradayMinutes::Placement::Ignored) return;
    // A new trading day: yesterday's previous close is no reference any more (the base
    // price, the close of the day before, is until a snapshot of the new day arrives).
    if (placed == IntradayMinutes::Placement::StartedDay) mSnapshot.reset();
    dataChanged();
}

// ---- drawing ------------------------------------------------------------------------------

void TLineView::paintChart(ChartPainter& painter) {
    prepareIfNeeded(painter);
    mScene.paint(painter);
    paintCrossHair(painter);
}

const IntradayScene& TLineView::scene() { return mScene; }

void TLineView::prepareIfNeeded(const ChartPainter& painter) {
    if (!sceneDirty()) return;
    const QString name = localized("idTrendDayTime");
    const QString title = product() ? QString::fromStdString(product()->Name()) + "--" + name : name;
    mScene.prepare(mMinutes, QSizeF(size()), title, product() ? product()->Dot() : 0, painter);
    sceneLaidOut();
}

std::optional<int32_t> TLineView::crossSlot() const {
    if (detailBox()->isHidden() || mMinutes.empty()) return std::nullopt;
    if (mKeySlot) return std::clamp(*mKeySlot, 0, mMinutes.count() - 1);
    if (!pointer()) return std::nullopt;
    return IntradayScene::slotNear(pointer()->x(), width(), mMinutes.slotCount(), mMinutes.count());
}

int64_t TLineView::referencePrice() const {
    if (mSnapshot && mSnapshot->Fore_Close_Price != 0) return mSnapshot->Fore_Close_Price;
    if (const int64_t listed = quoteListReference(); listed != 0) return listed;
    return mMinutes.basePrice();  // record 0 of the history is the previous close
}

// The box shows the minute under the cross-hair with the volume traded in that minute.
void TLineView::feedDetailBox() {
    const std::optional<int32_t> slot = crossSlot();
    if (!slot) return;
    _tAcceptMinHQ record = mMinutes.minutes()[static_cast<std::size_t>(*slot)];
    record.acceptVol = mMinutes.minuteVolume(*slot);
    detailBox()->setKlineData(record, referencePrice());
    detailBox()->update();
}

void TLineView::paintCrossHair(ChartPainter& painter) {
    const std::optional<int32_t> slot = crossSlot();
    if (!slot) return;
    const QColor white = CocoaColor::whiteColor();
    const qreal x = mScene.xOf(*slot);
    const qreal top = mScene.priceTop();
    const qreal bottom = mScene.volumeBottom();
    drawLine(painter, QPointF(x, top), QPointF(x, bottom), white);
    const qreal pointY = mScene.pricePoints().size() > *slot ? mScene.pricePoints()[*slot].y() : top;
    const qreal y = std::clamp(pointer() && !mKeySlot ? pointer()->y() : pointY, top, bottom);
    drawLine(painter, QPointF(mScene.left(), y), QPointF(mScene.right(), y), white);
    const QString time = ChartTimeText::format(mMinutes.minutes()[static_cast<std::size_t>(*slot)].time,
                                               QStringLiteral("HH:mm"));
    drawAxisTime(painter, x, bottom, time, IntradayScene::kTextSize, mScene.axisSpans());
}

// ---- pointer and keys ---------------------------------------------------------------------

void TLineView::mouseMoveEvent(QMouseEvent* event) {
    notePointer(event->position(), IntradayScene::kSide);
    mKeySlot.reset();
    if (!detailBox()->isHidden()) {
        feedDetailBox();
        update();
    }
}

void TLineView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    toggleCrossHair(event->position());
}

void TLineView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape && !detailBox()->isHidden()) {
        detailBox()->hide();
        mKeySlot.reset();
        update();
        return;
    }
    if ((key != Qt::Key_Left && key != Qt::Key_Right) || mMinutes.empty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The first key press shows the newest minute; the next ones step from the one shown.
    const std::optional<int32_t> shown = crossSlot();
    const int32_t slot = shown ? *shown + (key == Qt::Key_Left ? -1 : 1) : mMinutes.count() - 1;
    detailBox()->show();
    mKeySlot = std::clamp(slot, 0, mMinutes.count() - 1);
    feedDetailBox();
    update();
}

}  // namespace nuvela
