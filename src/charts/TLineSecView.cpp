// The tick chart: its deals, drawing, zoom, pan and the cross-hair.
#include "charts/TLineSecView.h"

#include "charts/kit/ChartDrawing.h"
#include "charts/kit/ChartTimeText.h"
#include "charts/kit/LeftDetView.h"
#include "platform/MainThread.h"
#include "quote/messages/TQuoteHisV3.h"
#include "shell/kit/CocoaColor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace nuvela {

namespace {

constexpr qreal kClickSlack = 4;  // a press that moves less than this is a click

}  // namespace

TLineSecView::TLineSecView(QWidget* parent) : DayChartView(parent) {}

TLineSecView::~TLineSecView() = default;

// ---- actions and events -------------------------------------------------------------------

void TLineSecView::actionPerformed(int32_t action, const MainWindowActionObject&,
                                   const MainWindowActionObject& object2) {
    assertGuiThread();
    // Other page actions leave the chart untouched: no deals dropped, no wait begun.
    if (action != kActionKLinePeriod && action != kActionProductSelected && action != kActionRefresh) return;
    // The page asks for the product selected now, which the chart reads as a chart opened
    // now would.
    chooseProduct(productOfAction(object2));
    readAfresh();
    mData.awaitReload();  // deals pushed before the answer wait for it
    awaitHistory(true);
    dataChanged();
}

// Another product empties the chart; the same one keeps its deals until the new answer.
void TLineSecView::chooseProduct(const ProductPtr& chosen) {
    // When takeProduct reports no change, the deals and the unspent wheel units stay; otherwise
    // both go, so a half-turned wheel does not zoom the next product's chart.
    if (!takeProduct(chosen)) return;
    mData.clear();
    mWheelRest = 0;
}

void TLineSecView::startTradingDay() {
    assertGuiThread();
    if (!product()) return;
    mData.startTradingDay();
    awaitHistory(true);
    dataChanged();
}

// Unlike a page action or a new day, this wait passes false to keep the busy indicator off, and it
// asks for no redraw because the deals on show stay as they are.
void TLineSecView::awaitReload() {
    mData.awaitReload();
    awaitHistory(false);
}

void TLineSecView::onPush(const ProductQuote::Reading& push) {
    // The push is read against the page's current quote, and the chart is redrawn only when
    // applyPush reports a change.
    if (mData.applyPush(push, productQuote().quote()._currentHQ())) dataChanged();
}

// The first answer of the day's deals for the product after an action; a later one (an
// older request's) would put back what the chart already shows.
void TLineSecView::onHistory(const TQuoteHisV3& history) {
    if (!takeAwaitedAnswer(history, TQuoteHisV3::kKindDeals)) return;
    if (answerHoldsTheDay(history, TQuoteHisV3::kKindDeals)) {
        const std::vector<TAcceptDailyHQ>& answer = history._resp_deals();
        std::vector<_tAcceptDailyHQ> records;
        records.reserve(answer.size());
        for (const TAcceptDailyHQ& record : answer) records.push_back(record._data());
        mData.loadHistory(records, history._resp_offset());
        // The newest loaded deal dates the quote. The check matters because back() on an empty
        // list is undefined.
        if (!mData.empty()) anchorQuote(mData.ticks().back().time);
    }
    // Runs for a rejected answer too, since the wait has ended either way.
    dataChanged();
}

void TLineSecView::noteSnapshot(const _tCurrentHQ& snapshot) { mData.noteSnapshot(snapshot); }

// The data's zoom and pan return whether the window changed, so a step that changes nothing costs
// no redraw.
void TLineSecView::windowMoved(bool moved) {
    if (moved) dataChanged();
}

// ---- drawing ------------------------------------------------------------------------------

void TLineSecView::paintChart(ChartPainter& painter) {
    // The layout comes first because both the scene and the cross-hair read it; the cross-hair is
    // painted last so that it lies on top.
    prepareIfNeeded(painter);
    mScene.paint(painter);
    paintCrossHair(painter);
}

// Gives callers outside a paint event a current layout. The scene is prepared through a painter
// with no device, and the next paint reuses that layout unless something has marked it dirty
// again.
const TickScene& TLineSecView::scene() {
    if (sceneDirty()) {
        QPainter none;
        QtChartPainter measuring(none);
        prepareIfNeeded(measuring);
    }
    return mScene;
}

void TLineSecView::prepareIfNeeded(const ChartPainter& painter) {
    if (!sceneDirty()) return;
    const QString name = localized("idLightningMap");
    const QString title = product() ? QString::fromStdString(product()->Name()) + "--" + name : name;
    mScene.prepare(mData, QSizeF(size()), title, product() ? product()->Dot() : 0, painter);
    sceneLaidOut();
}

// Only x picks the deal. This may lay the scene out first, so a hit test after a data change does
// not use stale positions.
std::optional<int32_t> TLineSecView::pointedTick() {
    if (!pointer() || mData.empty()) return std::nullopt;
    return scene().tickAt(pointer()->x());
}

int64_t TLineSecView::referencePrice() const {
    // A previous close of 0 counts as unknown and falls back to the quote list's reference.
    if (mData.previousClose() != 0) return mData.previousClose();
    return quoteListReference();
}

// The box shows the deal under the pointer with that deal's own volume.
void TLineSecView::feedDetailBox() {
    const std::optional<int32_t> tick = pointedTick();
    if (!tick) return;
    // A copy, so replacing its volume below leaves the stored deal unchanged.
    _tAcceptDailyHQ record = mData.ticks()[static_cast<std::size_t>(*tick)];
    record.acceptVol = mData.tickVolume(*tick);
    detailBox()->setKlineDataDaily(record, referencePrice());
    detailBox()->update();
}

void TLineSecView::paintCrossHair(ChartPainter& painter) {
    if (detailBox()->isHidden() || !pointer()) return;
    const QPointF p = *pointer();
    if (p.x() <= mScene.left() || p.x() >= mScene.right() || p.y() >= height()) return;
    const std::optional<int32_t> tick = mData.empty() ? std::nullopt : mScene.tickAt(p.x());
    const QColor white = CocoaColor::whiteColor();
    // Over a deal the vertical line snaps to that deal's x; with none it follows the pointer and,
    // further down, gets no time label.
    const qreal x = tick ? mScene.xOfTick(*tick) : p.x();
    drawLine(painter, QPointF(x, mScene.priceTop()), QPointF(x, mScene.volumeBottom()), white);
    // Keeps the horizontal line within the panes: with the price top at 20, a pointer at y 5 draws
    // it at 20.
    const qreal y = std::clamp(p.y(), mScene.priceTop(), mScene.volumeBottom());
    drawLine(painter, QPointF(mScene.left(), y), QPointF(mScene.right(), y), white);
    if (!tick) return;
    const QString time =
        ChartTimeText::format(mData.ticks()[static_cast<std::size_t>(*tick)].time, QStringLiteral("HH:mm:ss"));
    drawAxisTime(painter, x, mScene.volumeBottom(), time, TickScene::kLabelSize, mScene.axisSpans());
}

// ---- pointer, wheel and keys --------------------------------------------------------------

void TLineSecView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    mDragFrom = event->position();
    mDragged = false;
}

void TLineSecView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF point = event->position();
    notePointer(point, TickScene::kSide);
    if (mDragFrom && (event->buttons() & Qt::LeftButton)) {
        const qreal dx = point.x() - mDragFrom->x();
        // Stays set until the next press or release, so moving back towards the start does not
        // turn a drag into a click.
        if (std::abs(dx) >= kClickSlack) mDragged = true;
        const qreal step = scene().step();
        // Whole deals only, rounded towards zero: with a step of 5, a dx of 13 gives 2 and -13
        // gives -2. A step of 0 must not reach the division.
        const auto ticks = step > 0 ? static_cast<int32_t>(std::trunc(dx / step)) : 0;
        // Dragging to the right brings earlier deals into view.
        bool moved = false;
        // pan stands before the || so that it runs on each pass; the other way round, the first
        // success would skip the rest.
        for (int32_t i = 0; i < std::abs(ticks); ++i) moved = mData.pan(ticks > 0 ? -1 : 1) || moved;
        // Moves the origin by the deals used up, keeping the remainder: from x 100 with dx 13 and
        // step 5 it becomes 110, and 3 units count towards the next deal. This happens even if pan
        // could not move, so reversing at an edge responds without retracing the excess.
        if (ticks != 0) mDragFrom->setX(mDragFrom->x() + ticks * step);
        if (moved) {
            dataChanged();
            return;
        }
    }
    // The box is fed even while hidden; the repaint is needed only when the cross-hair shows.
    feedDetailBox();
    if (!detailBox()->isHidden()) update();
}

void TLineSecView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Read before the reset below clears the flag.
    const bool click = !mDragged;
    mDragFrom.reset();
    mDragged = false;
    if (click) toggleCrossHair(event->position());
}

void TLineSecView::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    event->accept();
    if (delta == 0) return;
    // Small deltas add up: three of 50 reach 150, which gives one step and leaves 30. The division
    // rounds towards zero, so the remainder keeps its sign when the wheel turns the other way.
    mWheelRest += delta;
    const int steps = mWheelRest / kWheelStep;
    mWheelRest -= steps * kWheelStep;
    bool moved = false;
    for (int i = 0; i < std::abs(steps); ++i) moved = mData.zoom(steps > 0 ? 1 : -1) || moved;
    windowMoved(moved);
}

void TLineSecView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up: windowMoved(mData.zoom(1)); break;
    case Qt::Key_Down: windowMoved(mData.zoom(-1)); break;
    case Qt::Key_Left: windowMoved(mData.pan(-1)); break;
    case Qt::Key_Right: windowMoved(mData.pan(1)); break;
    // Keys the chart does not use go to the base class, which ignores them so that a parent widget
    // can take them.
    default: QWidget::keyPressEvent(event); return;
    }
}

}  // namespace nuvela
