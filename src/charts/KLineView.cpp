#include "charts/KLineView.h"

#include "charts/kit/ChartDrawing.h"
#include "charts/kit/ChartPainter.h"
#include "charts/kit/ChartTimeText.h"
#include "charts/kit/FloatingBoxText.h"
#include "charts/kit/LeftHQView.h"
#include "charts/record/LabelPlace.h"
#include "foundation/APIndicator.h"
#include "foundation/APKLineEx.h"
#include "platform/StringsTable.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "shell/kit/APProgressIndicator.h"
#include "shell/kit/FrameCoalescer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <array>
#include <cmath>
#include <optional>

namespace nuvela {

namespace {

constexpr int32_t kWheelStep = 120;  // angle-delta units of one wheel notch
constexpr qreal kTitleLeft = 10;
constexpr int kTitlePixels = 12;
constexpr int kCrossTimePixels = 10;

std::optional<KLineProduct> productOf(const ProductPtr& product) {
    if (!product) return std::nullopt;
    return KLineProduct::of(*product);
}

QString periodPattern(int32_t periodType) {
    if (periodType >= 11 && periodType <= 20) return QStringLiteral("MMdd-HH:mm");
    if (periodType >= 21 && periodType <= 25) return QStringLiteral("yyyyMMdd");
    return {};
}

_tKLine toKLine(const IndicatorBar& bar) {
    return {bar.time,    bar.openPrice, bar.highPrice,   bar.lowPrice, bar.closePrice,
            bar.holdVol, bar.acceptVol, bar.acceptMoney, bar.avPrice,  0};
}

}  // namespace

KLineView::KLineView(QWidget* page, std::unique_ptr<KLineHistorySender> sender)
    : QWidget(page), mSender(std::move(sender)) {
    if (!mSender) mSender = std::make_unique<KLineFrontSender>(static_cast<NetClient::PageKey>(page));
    mData = std::make_unique<KLineData>(*mSender);
    mVolume = IndicatorPane::volumePane(mColumns);
    mIndicator = IndicatorPane::forMenuTag(kStartIndicatorTag, mColumns, mPrice);
    mIndicator->setTitle(QString::fromStdString(mIndicator->compute().getIndexName()));
    mData->setPanes({&mPrice, mVolume.get(), mIndicator.get()});
    mRefresh = new FrameCoalescer([this] { refreshChangedPanes(); }, this);

    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);

    mBox = new LeftHQView(LeftHQView::defaultFrame(), this);
    mBox->hide();
    mBusy = new APProgressIndicator(QRect(0, 0, 150, 30),
                                    QString::fromStdString(StringsTable::localized("reqTip1")), this);
    mBusy->setBGColor(true);
    mBusy->hide();
    mMenu = new QMenu(this);
    buildMenu();
}

KLineView::~KLineView() {
    // The data model holds plain pointers to the panes; it goes first.
    mData.reset();
}

QMenu* KLineView::indicatorMenu() {
    if (mMenu->isEmpty()) buildMenu();
    return mMenu;
}

void KLineView::buildMenu() {
    mMenu->clear();
    for (const auto& group : APIndicator::getInstance().array()) {
        if (!group) continue;
        QMenu* submenu = mMenu->addMenu(QString::fromStdString(group->mainName()));
        for (const auto& entry : group->mItems()) {
            if (!entry) continue;
            const int32_t tag = entry->mIndex();
            const QString title = QString::fromStdString(entry->mName());
            QAction* action = submenu->addAction(title);
            action->setData(tag);
            connect(action, &QAction::triggered, this, [this, tag, title] { chooseIndicator(tag, title); });
        }
    }
}

// ---- events and actions ----------------------------------------------------------------

void KLineView::onEvent(std::shared_ptr<Vesk3Event> event) {
    if (!event) return;
    const auto context = event->getContext();
    const bool push = context && dynamic_cast<const TQuoteZipHQV3*>(context->getRequest().get());
    // Anything but a push is shown at once, after the pushes before it.
    if (!push) mRefresh->flush();
    if (!mRefresh->pending()) mShownLayout = layout();
    const bool wasBusy = mData->busy();
    mData->onEvent(*event);
    if (mData->busy() != wasBusy) showBusy();
    // A flood of pushes is drawn once a frame.
    if (push) {
        if (panesChanged()) mRefresh->request();
        return;
    }
    refreshChangedPanes();
}

bool KLineView::pushesPending() const { return mRefresh->pending(); }

int KLineView::pushRefreshes() const { return mRefresh->runs(); }

bool KLineView::panesChanged() const {
    const std::array<const KLinePaneWindow*, 3> panes{&mPrice, mVolume.get(), mIndicator.get()};
    for (std::size_t n = 0; n < panes.size(); ++n) {
        if (panes[n]->changes() != mPrepared[n]) return true;
    }
    return false;
}

// Most events (another product's push, a field the bars do not show) change no pane: only
// the panes that changed are prepared again, and only what they touched is repainted.
void KLineView::refreshChangedPanes() {
    const std::array<KLinePaneWindow*, 3> panes{&mPrice, mVolume.get(), mIndicator.get()};
    bool changed = false;
    for (std::size_t n = 0; n < panes.size(); ++n) {
        if (panes[n]->changes() == mPrepared[n]) continue;
        panes[n]->prepare(size());
        mPrepared[n] = panes[n]->changes();
        changed = true;
    }
    if (!changed) return;
    followPointer();
    const QRegion area = changedArea(mShownLayout);
    if (area.boundingRect() == rect()) update();
    else update(area);
}

KLineView::Layout KLineView::layout() const {
    return {mPrice.dataNum(), mPrice.firstLineIndex(), mPrice.barsPerScreen(), mPrice.range(),
            mVolume->range(),  mIndicator->range(),     mCrossBar};
}

QRegion KLineView::changedArea(const Layout& before) const {
    const Layout now = layout();
    // The read-out and the bar box follow the bar under the cross-hair: the newest bar's
    // change shows there too.
    const bool crossOnNewest = mCrossHairOn && now.crossBar >= 0 && now.crossBar >= now.bars - 1;
    const bool sameWindow = now.bars == before.bars && now.first == before.first && now.perScreen == before.perScreen;
    if (!sameWindow || now.bars < 2 || crossOnNewest || !(now.price == before.price)) return rect();
    // The newest bar's slot, and the lines that reach it from the slot before (their pen
    // reaches a pixel past either end); nothing right of it shows a bar.
    const int left = mPrice.slotLeft(now.bars - 2) - 1;
    const int slotWidth = static_cast<int>(std::ceil(mPrice.cxPerLine()));
    const int right = std::min(width(), mPrice.slotLeft(now.bars - 1) + slotWidth + 2);
    QRegion area(QRect(left, 0, right - left, height()));
    // A pane whose scale moved: its plot and labels across the chart.
    const auto band = [this](const IndicatorPane& pane) {
        return QRect(0, pane.scaleTop(), width(), pane.scaleBottom() - pane.scaleTop());
    };
    if (!(now.volume == before.volume)) area += band(*mVolume);
    if (!(now.indicator == before.indicator)) area += band(*mIndicator);
    return area;
}

void KLineView::actionPerformed(int32_t action, const MainWindowActionObject& object1,
                                const MainWindowActionObject& object2) {
    ProductPtr product;
    if (const auto* chosen = std::get_if<ProductPtr>(&object2)) product = *chosen;
    if ((action == kActionKLinePeriod || action == kActionProductSelected) && product) {
        const std::optional<KLineProduct>& shown = mData->product();
        const KLineProduct chosen = KLineProduct::of(*product);
        // The bar box must not show the previous product's prices.
        if (!shown || shown->codeIndex != chosen.codeIndex || shown->productType != chosen.productType) forgetBarBox();
        mProductName = QString::fromStdString(product->Name());
        mPrice.setDecimals(product->Dot());
        mVolume->setPriceDecimals(product->Dot());
        mIndicator->setPriceDecimals(product->Dot());
    }
    switch (action) {
    case kActionKLinePeriod: {
        APKLineEx* const* catalogue = std::get_if<APKLineEx*>(&object1);
        KLinePeriod period = mData->period();
        if (catalogue && *catalogue) {
            mPrice.setBarStyle(static_cast<KLineBarStyle>((*catalogue)->currentSelectKLineType()));
            if (const APKLine* row = (*catalogue)->currentSelectPeriod()) {
                // Nor a bar of the period before: a 1-minute bar among day bars.
                if (row->klinePeriodType() != mPeriodType) forgetBarBox();
                period = KLinePeriod::of(*row);
                mPeriodName = QString::fromStdString(row->klinePeriodTypeName());
                mPeriodType = row->klinePeriodType();
            }
        }
        mData->periodChanged(period, productOf(product));
        break;
    }
    case kActionProductSelected: mData->productSelected(productOf(product)); break;
    case kActionRefresh: mData->refresh(); break;
    default: mData->otherAction(); break;
    }
    afterStep();
}

// The bar box takes the form in which every row it names stands inside the chart; where
// none fits, it does not show.
void KLineView::placeBarBox() {
    const std::optional<BarBoxLayout> form = LeftHQView::formFor(size());
    mBoxFits = form.has_value();
    if (!form) return;
    mBox->setForm(*form);
    mBox->setGeometry(LeftHQView::frameOf(*form));
}

void KLineView::forgetBarBox() {
    mBox->forget();
    mCrossHairOn = false;
    mCrossBar = -1;
    mCrossTime.clear();
}

void KLineView::resyncAfterReconnect(int32_t productType) {
    const std::optional<KLineProduct>& product = mData->product();
    if (!product || product->productType != productType) return;
    mData->resync();
    afterStep();
}

// ---- the user's steps ------------------------------------------------------------------

void KLineView::zoom(int32_t step) {
    mData->zoom(step);
    afterStep();
}

void KLineView::scroll(int32_t direction) {
    mData->scroll(direction);
    afterStep();
}

void KLineView::chooseIndicator(int32_t tag, const QString& title) {
    mIndicatorTag = tag;
    std::unique_ptr<IndicatorPane> pane = IndicatorPane::forMenuTag(tag, mColumns, mPrice);
    pane->setTitle(title);
    pane->setPriceDecimals(mPrice.decimals());
    mData->setIndicatorPane(pane.get());
    mIndicator = std::move(pane);
    mIndicator->prepare(size());
    mPrepared[2] = mIndicator->changes();
    // Only the indicator pane and its read-out row change.
    update(QRect(0, static_cast<int>(mIndicator->top()) - 22, width(), height()));
}

void KLineView::afterStep() {
    preparePanes();
    followPointer();
    showBusy();
    update();
}

void KLineView::preparePanes() {
    const QSizeF viewSize = size();
    mPrice.prepare(viewSize);
    mVolume->prepare(viewSize);
    mIndicator->prepare(viewSize);
    mPrepared = {mPrice.changes(), mVolume->changes(), mIndicator->changes()};
}

void KLineView::showBusy() {
    if (mData->busy()) {
        mBusy->show();
        mBusy->start();
    } else {
        mBusy->stop();
        mBusy->hide();
    }
}

// The bar under the pointer feeds the bar box and the time label. The box shows while the
// cross-hair is on and a bar stands under the pointer: never a bar it left, over the empty
// slots left of the oldest bar, the margin or an empty chart.
void KLineView::followPointer() {
    mCrossBar = -1;
    mCrossTime.clear();
    const int32_t bar = mPointer.x() > kPlotLeft ? mPrice.barAt(mPointer.x()) : -1;
    mBox->setVisible(mCrossHairOn && bar >= 0 && mBoxFits);
    if (bar < 0) return;
    mCrossBar = bar;
    const auto bars = mPrice.records();
    const IndicatorBar& record = bars[static_cast<size_t>(bar)];
    const QString pattern = periodPattern(mPeriodType);
    if (!pattern.isEmpty()) mCrossTime = ChartTimeText::format(record.time, pattern);
    // The first bar has no bar before it: no reference.
    const int64_t reference = bar > 0 ? static_cast<int32_t>(bars[static_cast<size_t>(bar - 1)].avPrice) : 0;
    mBox->setKlineData(toKLine(record), reference, mPeriodType);
    mBox->update();
}

QString KLineView::titleText() const {
    return QStringLiteral("%1--%2线").arg(mProductName, mPeriodName.isEmpty() ? QStringLiteral("日") : mPeriodName);
}

// ---- painting ----------------------------------------------------------------------------

void KLineView::paintChart(ChartPainter& painter) const { paintChart(painter, rect()); }

void KLineView::paintChart(ChartPainter& painter, const QRect& region) const {
    const qreal W = width();
    const qreal H = height();
    const QRectF area(region);
    // The gradient is opaque and covers its rectangle whole: black goes only around it.
    const QRect gradient(60, 20, width() - 60, height() - 40);
    for (const QRect& part : QRegion(region).subtracted(gradient)) painter.fillRect(part, Qt::black);
    DrawGradientColor(painter, QRectF(gradient).intersected(area), QPointF((W - 120) / 2, 20),
                      QPointF((W - 120) / 2, H - 20), 0, QColor::fromRgbF(0.15, 0.18, 0.21), Qt::black);
    if (region.top() < 20 && region.left() < 400) {
        // A long name on a narrow chart is cut at its end, not at the chart's edge.
        const qreal room = W - kTitleLeft - LabelPlace::kClearance;
        drawCString(painter, QPointF(kTitleLeft, 1), ChartFont::elided(titleText(), kTitlePixels, room),
                    QColor(255, 255, 0), kTitlePixels);
    }
    if (region == rect()) {
        mPrice.drawing().paint(painter);
        mVolume->drawing().paint(painter);
        mIndicator->drawing().paint(painter);
    } else {
        mPrice.drawing().paint(painter, area);
        mVolume->drawing().paint(painter, area);
        mIndicator->drawing().paint(painter, area);
    }
    if (!mCrossHairOn || mCrossBar < 0) return;
    const QColor white(255, 255, 255);
    drawLine(painter, QPointF(mPointer.x(), 20), QPointF(mPointer.x(), H - 15), white);
    drawLine(painter, QPointF(kPlotLeft, mPointer.y()), QPointF(W, mPointer.y()), white);
    if (!mCrossTime.isEmpty()) {
        // The label starts at the line, and moves left of it as far as the chart's edge needs;
        // in a short chart, right of the bar box where it reaches down over the label's row.
        const qreal low = FloatingBoxText::clearOf(*mBox, H - 20, H, 0);
        const qreal x = LabelPlace::inside(std::max(mPointer.x(), low), painter.textWidth(mCrossTime, kCrossTimePixels),
                                           low, W);
        drawTime(painter, QPointF(x, H - 20), mCrossTime, white, kCrossTimePixels);
    }
    mIndicator->drawReadOut(painter, mCrossBar,
                            FloatingBoxText::clearOf(*mBox, mIndicator->top() - 20, mIndicator->bottom(), 0));
}

void KLineView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    QtChartPainter chartPainter(painter);
    if (event->region().rectCount() <= 1) {
        paintChart(chartPainter, event->rect());
        return;
    }
    for (const QRect& part : event->region()) {
        painter.setClipRect(part);
        paintChart(chartPainter, part);
    }
}

void KLineView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    mBusy->setGeometry(width() / 2 - 75, height() / 2 - 15, 150, 30);
    placeBarBox();
    preparePanes();
    followPointer();
}

// ---- input -------------------------------------------------------------------------------

void KLineView::notePointer(QPointF p) {
    if (p.x() + 5 > kPlotLeft && p.x() < width() && p.y() < height()) mPointer = p;
    else mPointer = QPointF();
}

void KLineView::mouseMoveEvent(QMouseEvent* event) {
    notePointer(event->position());
    followPointer();
    update();
}

void KLineView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    mPointer = QPointF();
    followPointer();
    update();
}

void KLineView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        mCrossHairOn = !mCrossHairOn;
        notePointer(event->position());
        followPointer();
        update();
    } else if (event->button() == Qt::RightButton) {
        indicatorMenu()->popup(event->globalPosition().toPoint());
    }
}

void KLineView::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    event->accept();
    if (delta == 0) return;
    if ((mWheelRemainder > 0) != (delta > 0)) mWheelRemainder = 0;  // turned the other way
    mWheelRemainder += delta;
    while (mWheelRemainder >= kWheelStep || mWheelRemainder <= -kWheelStep) {
        const int32_t step = mWheelRemainder > 0 ? 1 : -1;
        mWheelRemainder -= step * kWheelStep;
        zoom(step);
    }
}

void KLineView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up: zoom(1); break;
    case Qt::Key_Down: zoom(-1); break;
    case Qt::Key_Left: scroll(-1); break;
    case Qt::Key_Right: scroll(1); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

}  // namespace nuvela
