// The tick chart: events, actions, drawing, zoom, pan and the cross-hair.
#include "charts/TLineSecView.h"

#include "charts/kit/ChartDrawing.h"
#include "charts/kit/ChartTimeText.h"
#include "charts/kit/LeftDetView.h"
#include "foundation/catalogue/APData.h"
#include "platform/MainThread.h"
#include "platform/StringsTable.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/TQuoteHisV3.h"
#include "quote/messages/TQuotePriceTableRes.h"
#include "quote/messages/TQuoteReqPriceTable.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "quote/session/NetClient.h"
#include "shell/kit/APProgressIndicator.h"
#include "shell/kit/CocoaColor.h"
#include "shell/kit/FrameCoalescer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace nuvela {

namespace {

constexpr int kBusyWidth = 150;
constexpr int kBusyHeight = 30;
constexpr qreal kClickSlack = 4;  // a press that moves less than this is a click

int64_t wireCode(int64_t codeIndex) { return codeIndex & 0xFFFF; }

QString localized(const char* key) { return QString::fromStdString(StringsTable::localized(key, key)); }

}  // namespace

TLineSecView::TLineSecView(QWidget* parent) : QWidget(parent) {
    mRepaint = new FrameCoalescer([this] { update(); }, this);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    mDetailBox = new LeftDetView(LeftDetView::defaultFrame(), this);
    mDetailBox->hide();
    mBusy = new APProgressIndicator(QRect(0, 0, kBusyWidth, kBusyHeight), localized("reqTip1"), this);
    mBusy->setBGColor(true);
    mBusy->stop();
}

TLineSecView::~TLineSecView() = default;

// ---- actions and events -------------------------------------------------------------------

void TLineSecView::actionPerformed(int32_t action, const MainWindowActionObject&,
                                   const MainWindowActionObject& object2) {
    assertGuiThread();
    if (action != kActionKLinePeriod && action != kActionProductSelected && action != kActionRefresh) return;
    // The page asks for the product selected now.
    const ProductPtr* given = std::get_if<ProductPtr>(&object2);
    takeProduct(given && *given ? *given : APData::getInstance().currentSelectProductCode());
    mAwaitingHistory = mProduct != nullptr;
    if (mAwaitingHistory) {
        mBusy->start();
    } else {
        mBusy->stop();
    }
    dataChanged();
}

// Another product empties the chart; the same one keeps its deals until the new answer.
void TLineSecView::takeProduct(const ProductPtr& product) {
    const bool same = product && mProduct && product->productCodeType() == mProduct->productCodeType() &&
                      product->CodeIndex() == mProduct->CodeIndex();
    mProduct = product;
    if (same) return;
    mData.clear();
    mWheelRest = 0;
}

void TLineSecView::onEvent(std::shared_ptr<Vesk3Event> event) {
    assertGuiThread();
    if (!event || !event->getContext() || !mProduct) return;
    const std::shared_ptr<Vesk3Request> request = event->getContext()->getRequest();
    if (!request || !NetClient::getInstance().mayConcernProductType(*event, mProduct->productCodeType())) return;
    if (const auto* push = dynamic_cast<const TQuoteZipHQV3*>(request.get())) {
        if (mData.applyPush(*push, mProduct->CodeIndex())) dataChanged();
    } else if (const auto* history = dynamic_cast<const TQuoteHisV3*>(request.get())) {
        onHistory(*history);
    } else if (const auto* snapshot = dynamic_cast<const TQuoteReqPriceTable*>(request.get())) {
        onSnapshots(snapshot->currentHQArray());
    } else if (const auto* whole = dynamic_cast<const TQuotePriceTableRes*>(request.get())) {
        onSnapshots(whole->_hqs());
    }
}

// The first answer of the day's deals for the product after an action; a later one (an
// older request's) would put back what the chart already shows.
void TLineSecView::onHistory(const TQuoteHisV3& history) {
    const int64_t code = wireCode(mProduct->CodeIndex());
    if (history._hisKind() != TQuoteHisV3::kKindDeals || wireCode(history._codeIndex()) != code) return;
    if (!mAwaitingHistory) return;
    mAwaitingHistory = false;
    mBusy->stop();
    if (history.isSuccess() && history._resp_resCode() == 0 && history._resp_hisKind() == TQuoteHisV3::kKindDeals &&
        wireCode(history._resp_codeIndex()) == code) {
        const std::vector<TAcceptDailyHQ>& answer = history._resp_deals();
        std::vector<_tAcceptDailyHQ> records;
        records.reserve(answer.size());
        for (const TAcceptDailyHQ& record : answer) records.push_back(record._data());
        mData.loadHistory(records, history._resp_offset());
    }
    dataChanged();
}

void TLineSecView::onSnapshots(const std::vector<TCurrentHQ>& records) {
    const int64_t code = wireCode(mProduct->CodeIndex());
    bool found = false;
    for (const TCurrentHQ& record : records) {
        if (wireCode(record._currentHQ().CodeIndex) != code) continue;
        mData.noteSnapshot(record._currentHQ());
        found = true;
    }
    if (found) dataChanged();  // the percent scale and the box's reference follow the previous close
}

void TLineSecView::dataChanged() {
    mSceneDirty = true;
    feedDetailBox();
    // A flood of pushes repaints the chart once a frame.
    mRepaint->request();
}

void TLineSecView::windowMoved(bool moved) {
    if (moved) dataChanged();
}

// ---- drawing ------------------------------------------------------------------------------

void TLineSecView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QtChartPainter chartPainter(painter);
    paintChart(chartPainter);
}

void TLineSecView::paintChart(ChartPainter& painter) {
    prepareIfNeeded(painter);
    mScene.paint(painter);
    paintCrossHair(painter);
}

const TickScene& TLineSecView::scene() {
    if (mSceneDirty) {
        QPainter none;
        QtChartPainter measuring(none);
        prepareIfNeeded(measuring);
    }
    return mScene;
}

void TLineSecView::prepareIfNeeded(const ChartPainter& painter) {
    if (!mSceneDirty) return;
    const QString name = localized("idLightningMap");
    const QString title = mProduct ? QString::fromStdString(mProduct->Name()) + "--" + name : name;
    mScene.prepare(mData, QSizeF(size()), title, mProduct ? mProduct->Dot() : 0, painter);
    mSceneDirty = false;
}

std::optional<int32_t> TLineSecView::pointedTick() {
    if (!mPointer || mData.empty()) return std::nullopt;
    return scene().tickAt(mPointer->x());
}

int64_t TLineSecView::referencePrice() const {
    if (mData.previousClose() != 0) return mData.previousClose();
    // The quote list's row counts only when it is this product's.
    const std::shared_ptr<TCurrentHQ>& row = APData::getInstance().tableCurrentHQ();
    if (row && mProduct && wireCode(row->_currentHQ().CodeIndex) == wireCode(mProduct->CodeIndex())) {
        return row->_currentHQ().Fore_Close_Price;
    }
    return 0;
}

// The box shows the deal under the pointer with that deal's own volume.
void TLineSecView::feedDetailBox() {
    const std::optional<int32_t> tick = pointedTick();
    if (!tick) return;
    _tAcceptDailyHQ record = mData.ticks()[static_cast<std::size_t>(*tick)];
    record.acceptVol = mData.tickVolume(*tick);
    mDetailBox->setKlineDataDaily(record, referencePrice());
    mDetailBox->update();
}

void TLineSecView::paintCrossHair(ChartPainter& painter) {
    if (mDetailBox->isHidden() || !mPointer) return;
    const QPointF p = *mPointer;
    if (p.x() <= mScene.left() || p.x() >= mScene.right() || p.y() >= height()) return;
    const std::optional<int32_t> tick = mData.empty() ? std::nullopt : mScene.tickAt(p.x());
    const QColor white = CocoaColor::whiteColor();
    const qreal x = tick ? mScene.xOfTick(*tick) : p.x();
    drawLine(painter, QPointF(x, mScene.priceTop()), QPointF(x, mScene.volumeBottom()), white);
    const qreal y = std::clamp(p.y(), mScene.priceTop(), mScene.volumeBottom());
    drawLine(painter, QPointF(mScene.left(), y), QPointF(mScene.right(), y), white);
    if (!tick) return;
    // The deal's time on the axis, over the labels there.
    const QString time =
        ChartTimeText::format(mData.ticks()[static_cast<std::size_t>(*tick)].time, QStringLiteral("HH:mm:ss"));
    const qreal textWidth = painter.textWidth(time, TickScene::kLabelSize);
    const qreal textX = std::clamp(x - textWidth / 2, 0.0, std::max<qreal>(0, width() - textWidth));
    painter.fillRect(QRectF(textX - 1, mScene.volumeBottom() + 1, textWidth + 2, TickScene::kVolumeBottomGap - 1),
                     CocoaColor::blackColor());
    drawTime(painter, QPointF(textX, mScene.volumeBottom()), time, white, TickScene::kLabelSize);
}

// ---- geometry, pointer, wheel and keys ----------------------------------------------------

void TLineSecView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    mBusy->setGeometry((width() - kBusyWidth) / 2, (height() - kBusyHeight) / 2, kBusyWidth, kBusyHeight);
    mSceneDirty = true;
}

void TLineSecView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    mDragFrom = event->position();
    mDragged = false;
}

void TLineSecView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF point = event->position();
    const bool inside = point.x() + 5 > TickScene::kSide && point.x() < width() && point.y() < height();
    mPointer = inside ? std::optional<QPointF>(point) : std::nullopt;
    if (mDragFrom && (event->buttons() & Qt::LeftButton)) {
        const qreal dx = point.x() - mDragFrom->x();
        if (std::abs(dx) >= kClickSlack) mDragged = true;
        const qreal step = scene().step();
        const auto ticks = step > 0 ? static_cast<int32_t>(std::trunc(dx / step)) : 0;
        // Dragging to the right brings earlier deals into view.
        bool moved = false;
        for (int32_t i = 0; i < std::abs(ticks); ++i) moved = mData.pan(ticks > 0 ? -1 : 1) || moved;
        if (ticks != 0) mDragFrom->setX(mDragFrom->x() + ticks * step);
        if (moved) {
            dataChanged();
            return;
        }
    }
    feedDetailBox();
    if (!mDetailBox->isHidden()) update();
}

void TLineSecView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const bool click = !mDragged;
    mDragFrom.reset();
    mDragged = false;
    if (!click) return;
    mPointer = event->position();
    mDetailBox->setHidden(!mDetailBox->isHidden());
    feedDetailBox();
    update();
}

void TLineSecView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    mPointer.reset();
    update();
}

void TLineSecView::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    event->accept();
    if (delta == 0) return;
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
    default: QWidget::keyPressEvent(event); return;
    }
}

}  // namespace nuvela
