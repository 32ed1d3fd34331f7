#include "charts/KLineView.h"

#include "charts/kit/ChartDrawing.h"
#include "charts/kit/ChartPainter.h"
#include "charts/kit/ChartTimeText.h"
#include "charts/kit/LeftHQView.h"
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
    : QWidget(page), sender_(std::move(sender)) {
    if (!sender_) sender_ = std::make_unique<KLineFrontSender>(static_cast<NetClient::PageKey>(page));
    data_ = std::make_unique<KLineData>(*sender_);
    volume_ = IndicatorPane::volumePane(columns_);
    indicator_ = IndicatorPane::forMenuTag(kStartIndicatorTag, columns_, price_);
    indicator_->setTitle(QString::fromStdString(indicator_->compute().getIndexName()));
    data_->setPanes({&price_, volume_.get(), indicator_.get()});
    refresh_ = new FrameCoalescer([this] { refreshChangedPanes(); }, this);

    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);

    box_ = new LeftHQView(LeftHQView::defaultFrame(), this);
    box_->hide();
    busy_ = new APProgressIndicator(QRect(0, 0, 150, 30),
                                    QString::fromStdString(StringsTable::localized("reqTip1")), this);
    busy_->setBGColor(true);
    busy_->hide();
    menu_ = new QMenu(this);
    buildMenu();
}

KLineView::~KLineView() {
    // The data model holds plain pointers to the panes; it goes first.
    data_.reset();
}

QMenu* KLineView::indicatorMenu() {
    if (menu_->isEmpty()) buildMenu();
    return menu_;
}

void KLineView::buildMenu() {
    menu_->clear();
    for (const auto& group : APIndicator::getInstance().array()) {
        if (!group) continue;
        QMenu* submenu = menu_->addMenu(QString::fromStdString(group->mainName()));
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
    if (!push) refresh_->flush();
    if (!refresh_->pending()) shownLayout_ = layout();
    const bool wasBusy = data_->busy();
    data_->onEvent(*event);
    if (data_->busy() != wasBusy) showBusy();
    // A flood of pushes is drawn once a frame.
    if (push) {
        if (panesChanged()) refresh_->request();
        return;
    }
    refreshChangedPanes();
}

bool KLineView::pushesPending() const { return refresh_->pending(); }

int KLineView::pushRefreshes() const { return refresh_->runs(); }

bool KLineView::panesChanged() const {
    const std::array<const KLinePaneWindow*, 3> panes{&price_, volume_.get(), indicator_.get()};
    for (std::size_t n = 0; n < panes.size(); ++n) {
        if (panes[n]->changes() != prepared_[n]) return true;
    }
    return false;
}

// Most events (another product's push, a field the bars do not show) change no pane: only
// the panes that changed are prepared again, and only what they touched is repainted.
void KLineView::refreshChangedPanes() {
    const std::array<KLinePaneWindow*, 3> panes{&price_, volume_.get(), indicator_.get()};
    bool changed = false;
    for (std::size_t n = 0; n < panes.size(); ++n) {
        if (panes[n]->changes() == prepared_[n]) continue;
        panes[n]->prepare(size());
        prepared_[n] = panes[n]->changes();
        changed = true;
    }
    if (!changed) return;
    followPointer();
    const QRegion area = changedArea(shownLayout_);
    if (area.boundingRect() == rect()) update();
    else update(area);
}

KLineView::Layout KLineView::layout() const {
    return {price_.dataNum(), price_.firstLineIndex(), price_.barsPerScreen(), price_.range(),
            volume_->range(),  indicator_->range(),     crossBar_};
}

QRegion KLineView::changedArea(const Layout& before) const {
    const Layout now = layout();
    // The read-out and the bar box follow the bar under the cross-hair: the newest bar's
    // change shows there too.
    const bool crossOnNewest = box_->isVisible() && now.crossBar >= 0 && now.crossBar >= now.bars - 1;
    const bool sameWindow = now.bars == before.bars && now.first == before.first && now.perScreen == before.perScreen;
    if (!sameWindow || now.bars < 2 || crossOnNewest || !(now.price == before.price)) return rect();
    // The newest bar's slot, and the lines that reach it from the slot before (their pen
    // reaches a pixel past either end); nothing right of it shows a bar.
    const int left = price_.slotLeft(now.bars - 2) - 1;
    const int slotWidth = static_cast<int>(std::ceil(price_.cxPerLine()));
    const int right = std::min(width(), price_.slotLeft(now.bars - 1) + slotWidth + 2);
    QRegion area(QRect(left, 0, right - left, height()));
    // A pane whose scale moved: its plot and labels across the chart.
    const auto band = [this](const IndicatorPane& pane) {
        return QRect(0, pane.scaleTop(), width(), pane.scaleBottom() - pane.scaleTop());
    };
    if (!(now.volume == before.volume)) area += band(*volume_);
    if (!(now.indicator == before.indicator)) area += band(*indicator_);
    return area;
}

void KLineView::actionPerformed(int32_t action, const MainWindowActionObject& object1,
                                const MainWindowActionObject& object2) {
    ProductPtr product;
    if (const auto* chosen = std::get_if<ProductPtr>(&object2)) product = *chosen;
    if ((action == kActionKLinePeriod || action == kActionProductSelected) && product) {
        const std::optional<KLineProduct>& shown = data_->product();
        const KLineProduct chosen = KLineProduct::of(*product);
        // The bar box must not show the previous product's prices.
        if (!shown || shown->codeIndex != chosen.codeIndex || shown->productType != chosen.productType) forgetBarBox();
        productName_ = QString::fromStdString(product->Name());
        price_.setDecimals(product->Dot());
        volume_->setPriceDecimals(product->Dot());
        indicator_->setPriceDecimals(product->Dot());
    }
    switch (action) {
    case kActionKLinePeriod: {
        APKLineEx* const* catalogue = std::get_if<APKLineEx*>(&object1);
        KLinePeriod period = data_->period();
        if (catalogue && *catalogue) {
            price_.setBarStyle(static_cast<KLineBarStyle>((*catalogue)->currentSelectKLineType()));
            if (const APKLine* row = (*catalogue)->currentSelectPeriod()) {
                // Nor a bar of the period before: a 1-minute bar among day bars.
                if (row->klinePeriodType() != periodType_) forgetBarBox();
                period = KLinePeriod::of(*row);
                periodName_ = QString::fromStdString(row->klinePeriodTypeName());
                periodType_ = row->klinePeriodType();
            }
        }
        data_->periodChanged(period, productOf(product));
        break;
    }
    case kActionProductSelected: data_->productSelected(productOf(product)); break;
    case kActionRefresh: data_->refresh(); break;
    default: data_->otherAction(); break;
    }
    afterStep();
}

void KLineView::forgetBarBox() {
    box_->forget();
    crossBar_ = -1;
    crossTime_.clear();
}

void KLineView::resyncAfterReconnect(int32_t productType) {
    const std::optional<KLineProduct>& product = data_->product();
    if (!product || product->productType != productType) return;
    data_->resync();
    afterStep();
}

// ---- the user's steps ------------------------------------------------------------------

void KLineView::zoom(int32_t step) {
    data_->zoom(step);
    afterStep();
}

void KLineView::scroll(int32_t direction) {
    data_->scroll(direction);
    afterStep();
}

void KLineView::chooseIndicator(int32_t tag, const QString& title) {
    indicatorTag_ = tag;
    std::unique_ptr<IndicatorPane> pane = IndicatorPane::forMenuTag(tag, columns_, price_);
    pane->setTitle(title);
    pane->setPriceDecimals(price_.decimals());
    data_->setIndicatorPane(pane.get());
    indicator_ = std::move(pane);
    indicator_->prepare(size());
    prepared_[2] = indicator_->changes();
    // Only the indicator pane and its read-out row change.
    update(QRect(0, static_cast<int>(indicator_->top()) - 22, width(), height()));
}

void KLineView::afterStep() {
    preparePanes();
    followPointer();
    showBusy();
    update();
}

void KLineView::preparePanes() {
    const QSizeF viewSize = size();
    price_.prepare(viewSize);
    volume_->prepare(viewSize);
    indicator_->prepare(viewSize);
    prepared_ = {price_.changes(), volume_->changes(), indicator_->changes()};
}

void KLineView::showBusy() {
    if (data_->busy()) {
        busy_->show();
        busy_->start();
    } else {
        busy_->stop();
        busy_->hide();
    }
}

// The bar under the pointer feeds the bar box and the time label.
void KLineView::followPointer() {
    crossBar_ = -1;
    crossTime_.clear();
    if (pointer_.x() <= kPlotLeft) return;
    const int32_t bar = price_.barAt(pointer_.x());
    if (bar < 0) return;
    crossBar_ = bar;
    const auto bars = price_.records();
    const IndicatorBar& record = bars[static_cast<size_t>(bar)];
    const QString pattern = periodPattern(periodType_);
    if (!pattern.isEmpty()) crossTime_ = ChartTimeText::format(record.time, pattern);
    // The first bar has no bar before it: no reference.
    const int64_t reference = bar > 0 ? static_cast<int32_t>(bars[static_cast<size_t>(bar - 1)].avPrice) : 0;
    box_->setKlineData(toKLine(record), reference, periodType_);
    box_->update();
}

QString KLineView::titleText() const {
    return QStringLiteral("%1--%2线").arg(productName_, periodName_.isEmpty() ? QStringLiteral("日") : periodName_);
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
    if (region.top() < 20 && region.left() < 400)
        drawCString(painter, QPointF(10, 1), titleText(), QColor(255, 255, 0), 12);
    if (region == rect()) {
        price_.drawing().paint(painter);
        volume_->drawing().paint(painter);
        indicator_->drawing().paint(painter);
    } else {
        price_.drawing().paint(painter, area);
        volume_->drawing().paint(painter, area);
        indicator_->drawing().paint(painter, area);
    }
    if (!box_->isVisible() || crossBar_ < 0) return;
    const QColor white(255, 255, 255);
    drawLine(painter, QPointF(pointer_.x(), 20), QPointF(pointer_.x(), H - 15), white);
    drawLine(painter, QPointF(kPlotLeft, pointer_.y()), QPointF(W, pointer_.y()), white);
    if (!crossTime_.isEmpty()) drawTime(painter, QPointF(pointer_.x(), H - 20), crossTime_, white, 10);
    indicator_->drawReadOut(painter, crossBar_);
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
    busy_->setGeometry(width() / 2 - 75, height() / 2 - 15, 150, 30);
    box_->setGeometry(LeftHQView::defaultFrame());
    preparePanes();
    followPointer();
}

// ---- input -------------------------------------------------------------------------------

void KLineView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    if (p.x() + 5 > kPlotLeft && p.x() < width() && p.y() < height()) pointer_ = p;
    else pointer_ = QPointF();
    followPointer();
    update();
}

void KLineView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    pointer_ = QPointF();
    followPointer();
    update();
}

void KLineView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        box_->setVisible(!box_->isVisible());
        update();
    } else if (event->button() == Qt::RightButton) {
        indicatorMenu()->popup(event->globalPosition().toPoint());
    }
}

void KLineView::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    event->accept();
    if (delta == 0) return;
    if ((wheelRemainder_ > 0) != (delta > 0)) wheelRemainder_ = 0;  // turned the other way
    wheelRemainder_ += delta;
    while (wheelRemainder_ >= kWheelStep || wheelRemainder_ <= -kWheelStep) {
        const int32_t step = wheelRemainder_ > 0 ? 1 : -1;
        wheelRemainder_ -= step * kWheelStep;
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
