// The intraday chart: events, actions, drawing and the cross-hair.
#include "charts/TLineView.h"

#include "charts/kit/ChartDrawing.h"
#include "charts/kit/ChartTimeText.h"
#include "charts/kit/LeftDetView.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/Period.h"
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

#include <algorithm>
#include <vector>

namespace nuvela {

namespace {

constexpr int kBusyWidth = 150;
constexpr int kBusyHeight = 30;

// Replies and pushes carry the low 16 bits of a product's code index.
int64_t wireCode(int64_t codeIndex) { return codeIndex & 0xFFFF; }

QString localized(const char* key) { return QString::fromStdString(StringsTable::localized(key, key)); }

}  // namespace

TLineView::TLineView(QWidget* parent) : QWidget(parent) {
    mRepaint = new FrameCoalescer([this] { update(); }, this);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    mDetailBox = new LeftDetView(LeftDetView::defaultFrame(), this);
    mDetailBox->hide();
    mBusy = new APProgressIndicator(QRect(0, 0, kBusyWidth, kBusyHeight), localized("reqTip1"), this);
    mBusy->setBGColor(true);
    mBusy->stop();
}

TLineView::~TLineView() = default;

// ---- actions and events -------------------------------------------------------------------

void TLineView::actionPerformed(int32_t, const MainWindowActionObject&, const MainWindowActionObject& object2) {
    assertGuiThread();
    // The page asks for the product selected now, whatever the action.
    const ProductPtr* given = std::get_if<ProductPtr>(&object2);
    takeProduct(given && *given ? *given : APData::getInstance().currentSelectProductCode());
    mMinutes.clear();
    mKeySlot.reset();
    mAwaitingHistory = mProduct != nullptr;
    if (mAwaitingHistory) {
        mBusy->start();
    } else {
        mBusy->stop();
    }
    dataChanged();
}

void TLineView::takeProduct(const ProductPtr& product) {
    if (product == mProduct) return;
    mProduct = product;
    mMinutes.setLayout(product && product->period() ? SessionLayout(*product->period()) : SessionLayout{});
    mPushClock.reset();
    mSnapshot.reset();
}

void TLineView::onEvent(std::shared_ptr<Vesk3Event> event) {
    assertGuiThread();
    if (!event || !event->getContext() || !mProduct) return;
    if (!NetClient::getInstance().mayConcernProductType(*event, mProduct->productCodeType())) return;
    const std::shared_ptr<Vesk3Request> request = event->getContext()->getRequest();
    if (const auto* push = dynamic_cast<const TQuoteZipHQV3*>(request.get())) {
        onPush(*push);
    } else if (const auto* history = dynamic_cast<const TQuoteHisV3*>(request.get())) {
        onHistory(*history);
    } else if (const auto* snapshot = dynamic_cast<const TQuoteReqPriceTable*>(request.get())) {
        onSnapshots(snapshot->currentHQArray());
    } else if (const auto* whole = dynamic_cast<const TQuotePriceTableRes*>(request.get())) {
        onSnapshots(whole->_hqs());
    }
}

// The first minute-history answer for the product after an action; a later one (an older
// request's) would replace the day with what the chart already shows.
void TLineView::onHistory(const TQuoteHisV3& history) {
    const int64_t code = wireCode(mProduct->CodeIndex());
    if (history._hisKind() != TQuoteHisV3::kKindMinutes || wireCode(history._codeIndex()) != code) return;
    if (!mAwaitingHistory) return;
    mAwaitingHistory = false;
    mBusy->stop();
    if (history.isSuccess() && history._resp_hisKind() == TQuoteHisV3::kKindMinutes &&
        wireCode(history._resp_codeIndex()) == code) {
        const std::vector<TAcceptMinHQ>& answer = history._resp_minutes();
        std::vector<_tAcceptMinHQ> records;
        records.reserve(answer.size());
        for (const TAcceptMinHQ& record : answer) records.push_back(record._data());
        mMinutes.loadHistory(records);
        // Pushes are dated against the snapshot; until it comes, against the newest minute.
        if (!mPushClock.hasSnapshot() && !mMinutes.empty()) mPushClock.noteSnapshot(mMinutes.minutes().back().time);
    }
    dataChanged();
}

void TLineView::onSnapshots(const std::vector<TCurrentHQ>& records) {
    const int64_t code = wireCode(mProduct->CodeIndex());
    bool found = false;
    for (const TCurrentHQ& record : records) {
        if (wireCode(record._currentHQ().CodeIndex) != code) continue;
        mSnapshot = record._currentHQ();
        mPushClock.noteSnapshot(record._currentHQ().UpdateTime);
        found = true;
    }
    if (found) dataChanged();  // the detail box's reference may have changed
}

void TLineView::onPush(const TQuoteZipHQV3& push) {
    const int64_t code = wireCode(mProduct->CodeIndex());
    TCurrentHQ fields;
    bool ours = false;
    for (const TSingleHQV3& item : push._hqs()) {
        if (wireCode(item._codeIndex()) != code) continue;
        fields.resetTCurrentHQByHQType(item._hqType(), item.widenedValue(), push._hour(), push._minute(),
                                       push._second());
        ours = true;
    }
    if (!ours || !mPushClock.hasSnapshot()) return;  // a push that cannot be dated is not placed
    const std::optional<int64_t> time = mPushClock.stamp(push._hour(), push._minute(), push._second());
    if (!time) return;
    if (mSnapshot && fields._currentHQ().Fore_Close_Price != 0) {
        mSnapshot->Fore_Close_Price = fields._currentHQ().Fore_Close_Price;
    }
    const IntradayMinutes::Placement placed = mMinutes.applyPush(*time, fields._currentHQ());
    if (placed == IntradayMinutes::Placement::Ignored) return;
    // A new trading day: yesterday's previous close is no reference any more (the base
    // price, the close of the day before, is until a snapshot of the new day arrives).
    if (placed == IntradayMinutes::Placement::StartedDay) mSnapshot.reset();
    dataChanged();
}

void TLineView::dataChanged() {
    mSceneDirty = true;
    feedDetailBox();
    // A flood of pushes repaints the chart once a frame.
    mRepaint->request();
}

// ---- drawing ------------------------------------------------------------------------------

void TLineView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QtChartPainter chartPainter(painter);
    paintChart(chartPainter);
}

void TLineView::paintChart(ChartPainter& painter) {
    prepareIfNeeded(painter);
    mScene.paint(painter);
    paintCrossHair(painter);
}

const IntradayScene& TLineView::scene() { return mScene; }

void TLineView::prepareIfNeeded(const ChartPainter& painter) {
    if (!mSceneDirty) return;
    const QString title = mProduct ? QString::fromStdString(mProduct->Name()) + "--" + localized("idTrendDayTime")
                                   : localized("idTrendDayTime");
    mScene.prepare(mMinutes, QSizeF(size()), title, mProduct ? mProduct->Dot() : 0, painter);
    mSceneDirty = false;
}

std::optional<int32_t> TLineView::crossSlot() const {
    if (mDetailBox->isHidden() || mMinutes.empty()) return std::nullopt;
    if (mKeySlot) return std::clamp(*mKeySlot, 0, mMinutes.count() - 1);
    if (!mPointer) return std::nullopt;
    return IntradayScene::slotNear(mPointer->x(), width(), mMinutes.slotCount(), mMinutes.count());
}

int64_t TLineView::referencePrice() const {
    if (mSnapshot && mSnapshot->Fore_Close_Price != 0) return mSnapshot->Fore_Close_Price;
    // The quote list's row counts only when it is this product's.
    const std::shared_ptr<TCurrentHQ>& row = APData::getInstance().tableCurrentHQ();
    if (row && mProduct && wireCode(row->_currentHQ().CodeIndex) == wireCode(mProduct->CodeIndex()) &&
        row->_currentHQ().Fore_Close_Price != 0) {
        return row->_currentHQ().Fore_Close_Price;
    }
    return mMinutes.basePrice();  // record 0 of the history is the previous close
}

// The box shows the minute under the cross-hair with the volume traded in that minute.
void TLineView::feedDetailBox() {
    const std::optional<int32_t> slot = crossSlot();
    if (!slot) return;
    _tAcceptMinHQ record = mMinutes.minutes()[static_cast<std::size_t>(*slot)];
    record.acceptVol = mMinutes.minuteVolume(*slot);
    mDetailBox->setKlineData(record, referencePrice());
    mDetailBox->update();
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
    const qreal y = std::clamp(mPointer && !mKeySlot ? mPointer->y() : pointY, top, bottom);
    drawLine(painter, QPointF(mScene.left(), y), QPointF(mScene.right(), y), white);
    // The minute's time on the axis, over the labels there.
    const QString time = ChartTimeText::format(mMinutes.minutes()[static_cast<std::size_t>(*slot)].time,
                                               QStringLiteral("HH:mm"));
    const qreal textWidth = painter.textWidth(time, IntradayScene::kTextSize);
    const qreal textX = std::clamp(x - textWidth / 2, 0.0, std::max<qreal>(0, width() - textWidth));
    painter.fillRect(QRectF(textX - 1, bottom + 1, textWidth + 2, IntradayScene::kVolumeBottomGap - 1),
                     CocoaColor::blackColor());
    drawTime(painter, QPointF(textX, bottom), time, white, IntradayScene::kTextSize);
}

// ---- geometry, pointer and keys -----------------------------------------------------------

void TLineView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    mBusy->setGeometry((width() - kBusyWidth) / 2, (height() - kBusyHeight) / 2, kBusyWidth, kBusyHeight);
    mSceneDirty = true;
}

void TLineView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF point = event->position();
    const bool inside = point.x() + 5 > IntradayScene::kSide && point.x() < width() && point.y() < height();
    mPointer = inside ? std::optional<QPointF>(point) : std::nullopt;
    mKeySlot.reset();
    if (!mDetailBox->isHidden()) {
        feedDetailBox();
        update();
    }
}

void TLineView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    mPointer = event->position();
    mDetailBox->setHidden(!mDetailBox->isHidden());
    feedDetailBox();
    update();
}

void TLineView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    mPointer.reset();
    update();
}

void TLineView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape && !mDetailBox->isHidden()) {
        mDetailBox->hide();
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
    mDetailBox->show();
    mKeySlot = std::clamp(slot, 0, mMinutes.count() - 1);
    feedDetailBox();
    update();
}

}  // namespace nuvela
