// What the intraday and the tick chart share: events, the awaited day, the busy indicator,
// the pointer and the cross-hair's time label.
#include "charts/DayChartView.h"

#include "charts/kit/ChartDrawing.h"
#include "charts/kit/ChartPainter.h"
#include "charts/kit/FloatingBoxText.h"
#include "charts/kit/LeftDetView.h"
#include "charts/record/LabelPlace.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/Period.h"
#include "platform/MainThread.h"
#include "platform/StringsTable.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/TQuoteHisV3.h"
#include "quote/messages/WireCode.h"
#include "quote/session/NetClient.h"
#include "shell/kit/APProgressIndicator.h"
#include "shell/kit/CocoaColor.h"
#include "shell/kit/FrameCoalescer.h"

#include <QPainter>

#include <algorithm>

namespace nuvela {

namespace {

constexpr int kBusyWidth = 150;
constexpr int kBusyHeight = 30;

}  // namespace

DayChartView::DayChartView(QWidget* parent) : QWidget(parent) {
    mRepaint = new FrameCoalescer([this] { update(); }, this);
    // Without tracking, Qt sends move events only while a button is pressed, and the cross-hair
    // could not follow a free pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    mDetailBox = new LeftDetView(LeftDetView::defaultFrame(), this);
    mDetailBox->hide();
    mBusy = new APProgressIndicator(QRect(0, 0, kBusyWidth, kBusyHeight), localized("reqTip1"), this);
    mBusy->setBGColor(true);
    mBusy->stop();
}

DayChartView::~DayChartView() = default;

QString DayChartView::localized(const char* key) { return QString::fromStdString(StringsTable::localized(key, key)); }

// Both codes go through wireCode before they are compared, so a code from a message matches the
// product's in the same form. False without a product.
bool DayChartView::isProductCode(int64_t codeIndex) const {
    return mProduct && wireCode(codeIndex) == wireCode(mProduct->CodeIndex());
}

// ---- the product and its day --------------------------------------------------------------

bool DayChartView::takeProduct(const ProductPtr& product) {
    // A null product counts as another one, even when none was shown before. Type and code are
    // both compared, so the same code under a different type is a change.
    const bool another = !product || !mProduct || product->productCodeType() != mProduct->productCodeType() ||
                         product->CodeIndex() != mProduct->CodeIndex();
    if (another) mDetailBox->forget();
    mProduct = product;
    if (!product) {
        mQuote.forget();
    } else if (another) {
        // Skipped for the same product, whose record then goes on; starting that afresh is left to
        // readAfresh.
        mQuote.follow(product->productCodeType(), product->CodeIndex(),
                      product->period() ? SessionLayout(*product->period()) : SessionLayout{});
    }
    return another;
}

// A null pointer inside the action object falls back to the selection just as a missing one does.
ProductPtr DayChartView::productOfAction(const MainWindowActionObject& object2) {
    const ProductPtr* given = std::get_if<ProductPtr>(&object2);
    return given && *given ? *given : APData::getInstance().currentSelectProductCode();
}

// With a product and showBusy false the indicator is left as it is, so one already turning goes on
// until the answer.
void DayChartView::awaitHistory(bool showBusy) {
    mAwaitingHistory = mProduct != nullptr;
    if (!mAwaitingHistory) {
        mBusy->stop();
    } else if (showBusy) {
        mBusy->start();
    }
}

// The wait ends here for a failed answer too, so the indicator cannot turn on after an error;
// answerHoldsTheDay then tells whether there is data to use. A second answer finds the flag
// cleared and is refused.
bool DayChartView::takeAwaitedAnswer(const TQuoteHisV3& history, int32_t kind) {
    if (history._hisKind() != kind || !isProductCode(history._codeIndex()) || !mAwaitingHistory) return false;
    mAwaitingHistory = false;
    mBusy->stop();
    return true;
}

// Checks the kind and code in the reply itself, where takeAwaitedAnswer looked at those of the
// request.
bool DayChartView::answerHoldsTheDay(const TQuoteHisV3& history, int32_t kind) const {
    return history.isSuccess() && history._resp_resCode() == 0 && history._resp_hisKind() == kind &&
           isProductCode(history._resp_codeIndex());
}

void DayChartView::resyncAfterReconnect(int32_t productType) {
    assertGuiThread();
    if (!mProduct || mProduct->productCodeType() != productType) return;
    awaitReload();
}

int64_t DayChartView::quoteListReference() const {
    const std::shared_ptr<TCurrentHQ>& row = APData::getInstance().tableCurrentHQ();
    return row && isProductCode(row->_currentHQ().CodeIndex) ? row->_currentHQ().Fore_Close_Price : 0;
}

// ---- events -------------------------------------------------------------------------------

void DayChartView::onEvent(std::shared_ptr<Vesk3Event> event) {
    assertGuiThread();
    if (!event || !event->getContext() || !mProduct) return;
    const std::shared_ptr<Vesk3Request> request = event->getContext()->getRequest();
    if (!request || !NetClient::getInstance().mayConcernProductType(*event, mProduct->productCodeType())) return;
    // History leaves before the quote takes the event, so a history answer never counts as a push
    // or snapshot.
    if (const auto* history = dynamic_cast<const TQuoteHisV3*>(request.get())) {
        onHistory(*history);
        return;
    }
    const ProductQuote::Reading reading = mQuote.take(*event);
    if (reading.isPush()) {
        onPush(reading);
    } else if (reading.isSnapshot()) {
        // Reads the quote after take, so the handler sees what the snapshot left in it.
        noteSnapshot(mQuote->quote()._currentHQ());
        dataChanged();  // the scale and the detail box's reference follow the previous close
    }
}

void DayChartView::dataChanged() {
    mSceneDirty = true;
    feedDetailBox();
    // A flood of pushes repaints the chart once a frame.
    mRepaint->request();
}

// ---- pointer, cross-hair and geometry ------------------------------------------------------

void DayChartView::notePointer(QPointF point, qreal side) {
    // The left margin is 5 pixels wide: with side 60, x = 56 is inside (61 > 60) and x = 55 is
    // outside.
    const bool inside = point.x() + 5 > side && point.x() < width() && point.y() < height();
    mPointer = inside ? std::optional<QPointF>(point) : std::nullopt;
}

void DayChartView::toggleCrossHair(QPointF at) {
    // Set before feedDetailBox, which looks up the record under the pointer.
    mPointer = at;
    // isHidden tells the box's own state; isVisible would also be false while a parent is hidden,
    // and the toggle would go wrong.
    mDetailBox->setHidden(!mDetailBox->isHidden());
    feedDetailBox();
    update();
}

void DayChartView::drawAxisTime(ChartPainter& painter, qreal x, qreal axisY, const QString& time, int pixelSize,
                                std::span<const LabelPlace::Span> axisLabels) const {
    const qreal textWidth = painter.textWidth(time, pixelSize);
    // In a short chart the detail box reaches down over the axis: the time stands right of it.
    const qreal low = FloatingBoxText::clearOf(*mDetailBox, axisY, height(), 0);
    // The time is centred on the cross-hair where there is room: at x = 100 a 40-pixel text asks
    // for 80, and is then fitted between low and the right edge.
    const qreal textX = LabelPlace::inside(x - textWidth / 2, textWidth, low, width());
    // The box starts under the volume box's bottom line and reaches the chart's bottom edge.
    const LabelPlace::Span box = LabelPlace::cover({textX, textWidth}, axisLabels);
    // Filled before the text is drawn, or it would cover the time. With axisY 200 and height 220
    // it runs from 201 for 19 pixels.
    painter.fillRect(QRectF(box.left, axisY + 1, box.width, height() - axisY - 1),
                     CocoaColor::blackColor());
    drawTime(painter, QPointF(textX, axisY), time, CocoaColor::whiteColor(), pixelSize);
}

void DayChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QtChartPainter chartPainter(painter);
    paintChart(chartPainter);
}

void DayChartView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Centres the indicator: a 450-pixel width puts its left edge at 150. In a chart narrower than
    // the indicator the offset turns negative and both ends are cut off.
    mBusy->setGeometry((width() - kBusyWidth) / 2, (height() - kBusyHeight) / 2, kBusyWidth, kBusyHeight);
    // Marking the scene is enough, since Qt sends a paint event after a resize.
    mSceneDirty = true;
}

void DayChartView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // Only the pointer is dropped; the detail box keeps its visibility and its last record.
    mPointer.reset();
    update();
}

}  // namespace nuvela
