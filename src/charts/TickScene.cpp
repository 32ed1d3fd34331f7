// The tick chart's prepared drawing.
#include "charts/TickScene.h"

#include "charts/kit/ChartDrawing.h"
#include "charts/kit/ChartTimeText.h"
#include "charts/record/IPhConst.h"
#include "charts/record/LabelPlace.h"
#include "charts/record/PaneHeights.h"
#include "charts/record/PercentLabels.h"
#include "shell/kit/CocoaColor.h"

#include <algorithm>
#include <cmath>

namespace nuvela {

namespace {

constexpr qreal kLabelGap = 2;          // between a scale label and its box
constexpr qreal kLastLabelRoom = 45;    // the last price and volume show when this is free right of the line
constexpr qreal kLastLabelLift = 20;
constexpr qreal kTitleBottom = 1 + TickScene::kTextSize + 4;  // labels under the title start here

QString priceText(int64_t value, uint32_t dot) { return QString::fromStdString(ToDot(value, dot)); }

// Red above the reference, green below, white level with it.
QColor priceColor(int64_t price, int64_t reference) {
    return price > reference ? CocoaColor::redColor() : price < reference ? CocoaColor::greenColor() : CocoaColor::whiteColor();
}

// a / b rounded up, for positive b.
int64_t ceilDiv(int64_t a, int64_t b) { return a <= 0 ? 0 : (a - 1) / b + 1; }

}  // namespace

void TickScene::prepare(const TickChartData& data, QSizeF size, const QString& title, uint32_t dot,
                        const ChartPainter& painter) {
    mSize = size;
    const qreal w = size.width();
    const qreal h = size.height();
    mLeft = kSide;
    mRight = std::max(kSide, w - kSide);
    const DayChartHeights rows = DayChartHeights::of(h);
    mPriceBottom = rows.priceBottom;
    mVolumeTop = rows.volumeTop;
    mVolumeBottom = rows.volumeBottom;
    mBaseLine = kPriceTop + (mPriceBottom - kPriceTop) / 2;
    const qreal priceHeight = mPriceBottom - kPriceTop;
    mRows = static_cast<int32_t>(priceHeight / kRowHeight);
    if (mRows % 2 != 0) --mRows;
    if (mRows <= 0) mRows = 1;
    mRowHeight = priceHeight / mRows;
    mFirst = data.first();
    const int32_t n = data.windowCount();
    mCount = n;
    mStep = n > 0 ? (mRight - mLeft) / n : 0;

    mSolid.clear();
    mThin.clear();
    mDashed.clear();
    mPricePoints.clear();
    mVolumeBars.clear();
    mTexts.clear();
    mAxisSpans.clear();
    mPriceStep = 0;
    mVolumeStep = 0;
    mBasePrice = data.scale().basePrice;
    mPriceSpan = 1;

    const bool withTicks = !data.empty() && n > 0;
    layOutFrame(withTicks);
    // Right of the scale labels' column, whose top label stands level with it; a long name in
    // a narrow chart is cut at its end, not at the chart's edge.
    const QString shownTitle = painter.elided(title, kTextSize, w - kSide - LabelPlace::kClearance);
    mTitleEnd = kSide + painter.textWidth(shownTitle, kTextSize);
    mTexts.push_back({QPointF(kSide, 1), shownTitle, CocoaColor::whiteColor(), kTextSize});
    if (!withTicks) return;
    layOutScales(data, dot, painter);
    layOutSeries(data, dot);
    layOutTimes(data, painter);
}

void TickScene::layOutFrame(bool withTicks) {
    const qreal l = mLeft, r = mRight, t = kPriceTop, b = mPriceBottom;
    mSolid << QLineF(l, t, r, t) << QLineF(r, t, r, b) << QLineF(r, b, l, b) << QLineF(l, b, l, t);
    for (int32_t i = 1; i < mRows; ++i) mThin << QLineF(l, t + i * mRowHeight, r, t + i * mRowHeight);
    const qreal vt = mVolumeTop, vb = mVolumeBottom;
    mSolid << QLineF(l, vt, l, vb) << QLineF(r, vt, r, vb) << QLineF(l, vb, r, vb);
    const qreal volumeRow = (vb - vt) / kVolumeRows;
    for (int i = 0; i < kVolumeRows; ++i) mThin << QLineF(l, vt + i * volumeRow, r, vt + i * volumeRow);
    if (!withTicks) return;
    // Seven equal columns, solid and dashed lines alternating.
    const qreal column = (r - l) / kColumns;
    for (int k = 1; k <= 3; ++k) {
        const qreal solid = l + 2 * k * column;
        const qreal dashed = l + (2 * k - 1) * column;
        mThin << QLineF(solid, t, solid, b) << QLineF(solid, vt, solid, vb);
        mDashed << QLineF(dashed, t, dashed, b) << QLineF(dashed, vt, dashed, vb);
    }
}

void TickScene::addRightAligned(qreal rightEdge, qreal y, const QString& text, const QColor& color, int size,
                                const ChartPainter& painter) {
    const qreal x = std::max<qreal>(0, rightEdge - painter.textWidth(text, size));
    mTexts.push_back({QPointF(x, y), text, color, size});
}

void TickScene::layOutScales(const TickChartData& data, uint32_t dot, const ChartPainter& painter) {
    const TickChartData::Scale& scale = data.scale();
    const int64_t base = scale.basePrice;
    // Rows above (and below) the middle one, each a whole number of price units apart, so
    // that the window's extremes stay inside the box.
    const int32_t labelRows = mRows / 2;
    const int64_t halfRange = std::max(base - scale.minPrice, scale.maxPrice - base);
    if (labelRows > 0) {
        mPriceStep = std::max<int64_t>(1, ceilDiv(halfRange, labelRows));
        mPriceSpan = mPriceStep * labelRows;
    } else {
        mPriceSpan = std::max<int64_t>(1, halfRange);
    }

    if (base != 0) {
        const int64_t close = data.previousClose();
        const qreal y0 = mBaseLine - 8;
        // Rows i = -labelRows .. labelRows, the middle one at index labelRows.
        std::vector<double> percents;
        percents.reserve(static_cast<std::size_t>(2 * labelRows + 1));
        for (int32_t i = -labelRows; i <= labelRows; ++i) {
            const int64_t price = base + i * mPriceStep;
            percents.push_back(close != 0 ? static_cast<double>(price - close) * 100.0 / static_cast<double>(close)
                                          : std::abs(i) * 100.0 * static_cast<double>(mPriceStep) / static_cast<double>(base));
        }
        const std::vector<std::string> percentTexts = PercentLabels::of(percents, static_cast<std::size_t>(labelRows));
        for (int32_t i = -labelRows; i <= labelRows; ++i) {
            const int64_t price = base + i * mPriceStep;
            // Without a close the rows above the middle one are red, those below it green.
            const QColor color = close != 0 ? priceColor(price, close) : priceColor(i, 0);
            const qreal y = y0 - i * mRowHeight;
            addRightAligned(mLeft - kLabelGap, y, priceText(price, dot), color, kLabelSize, painter);
            const std::string& percent = percentTexts[static_cast<std::size_t>(i + labelRows)];
            // A title that reaches over the percent column keeps its top label under it.
            const qreal percentY = mTitleEnd > mRight + kLabelGap ? std::max(y, kTitleBottom) : y;
            if (!percent.empty())
                mTexts.push_back(
                    {QPointF(mRight + kLabelGap, percentY), QString::fromStdString(percent), color, kLabelSize});
        }
    }

    // Volume labels: whole lots, the top row five steps up covering twice the largest tick.
    mVolumeStep = ceilDiv(scale.maxVolumeDif, kVolumeRows);
    const qreal volumeRow = (mVolumeBottom - mVolumeTop) / kVolumeRows;
    const int labels = mVolumeStep > 0 ? kVolumeRows : 1;
    std::vector<LabelPlace::Row> rows;
    for (int k = 0; k < labels; ++k) rows.push_back({mVolumeBottom - 10 - k * volumeRow, ChartFont::ascent(kLabelSize)});
    // A short volume box has rows closer than its labels' digits are high: its column is
    // thinned, the scale's top kept.
    const std::size_t top[] = {static_cast<std::size_t>(labels - 1)};
    const std::vector<bool> stands = LabelPlace::thinnedColumn(rows, top);
    for (int k = 0; k < labels; ++k) {
        if (!stands[static_cast<std::size_t>(k)]) continue;
        addRightAligned(mLeft - kLabelGap, rows[static_cast<std::size_t>(k)].top,
                        QString::number(static_cast<qlonglong>(k * mVolumeStep)), CocoaColor::yellowColor(), kLabelSize,
                        painter);
    }
}

void TickScene::layOutSeries(const TickChartData& data, uint32_t dot) {
    const int32_t first = data.first();
    const int32_t n = data.windowCount();
    const qreal volumeHeight = mVolumeBottom - mVolumeTop;
    const qreal volumeTopValue = static_cast<qreal>(mVolumeStep * kVolumeRows);
    const auto barTop = [&](int64_t volume) {
        return volume > 0 && volumeTopValue > 0 ? mVolumeBottom - static_cast<qreal>(volume) * volumeHeight / volumeTopValue
                                                : mVolumeBottom - 1;
    };
    const auto priceY = [&](int32_t i) { return yOfPrice(data.priceOf(i)); };

    if (mStep * 2 >= 1) {
        mPricePoints.reserve(n);
        mVolumeBars.reserve(n);
        for (int32_t k = 0; k < n; ++k) {
            const qreal x = mLeft + (k + 0.5) * mStep;
            mPricePoints << QPointF(x, priceY(first + k));
            // The window's first deal has no bar: its predecessor lies outside.
            if (k > 0) mVolumeBars << QLineF(x, mVolumeBottom, x, barTop(data.tickVolume(first + k)));
        }
    } else {
        layOutDenseSeries(data, barTop);
    }

    // The last tick of the window, named when there is room right of it.
    const int32_t last = data.end() - 1;
    const qreal lastX = xOfTick(last);
    if (mRight - lastX < kLastLabelRoom) return;
    const int64_t price = data.priceOf(last);
    const TickChartData::Scale& scale = data.scale();
    const bool lowHalf = price < scale.minPrice + (scale.maxPrice - scale.minPrice) / 2;
    mTexts.push_back({QPointF(lastX + 10, priceY(last) - (lowHalf ? kLastLabelLift : 0)), priceText(price, dot),
                      CocoaColor::whiteColor(), kTextSize});
    const int64_t volume = last > first ? data.tickVolume(last) : 0;
    const qreal lastBarTop = last > first ? barTop(volume) : mVolumeBottom;
    const qreal volumeY = lastBarTop - (volume < scale.maxVolumeDif / 2 ? kLastLabelLift : 0);
    mTexts.push_back({QPointF(lastX, volumeY), QStringLiteral("  ") + QString::number(static_cast<qlonglong>(volume)),
                      CocoaColor::yellowColor(), kTextSize});
}

// More than two ticks a pixel: one pixel column at a time, the line through the column's
// first, highest, lowest and last price and the column's tallest bar, which cover the same
// pixels as every tick drawn one by one. The column's extremes are taken on the prices and
// turned into y once (y falls as the price rises, so they are the extremes of the ys), and
// its end is found from the step, checked against the pixel of the ticks about it: a paint
// of a whole zoomed-out day does a few operations a tick.
template <class BarTop>
void TickScene::layOutDenseSeries(const TickChartData& data, const BarTop& barTop) {
    const int32_t first = data.first();
    const int32_t n = data.windowCount();
    const auto columnOf = [&](int32_t k) { return std::floor(mLeft + (k + 0.5) * mStep) + 0.5; };
    // The first tick after k whose pixel column is not x: estimated from the step (the
    // columns only move right), then settled on the ticks' own columns.
    const auto columnEnd = [&](int32_t k, qreal x) {
        int32_t end = k + 1;
        if (mStep > 0) {
            const qreal after = std::ceil((x + 0.5 - mLeft) / mStep - 0.5);
            end = static_cast<int32_t>(std::clamp<qreal>(after, k + 1, n));
            while (end > k + 1 && columnOf(end - 1) != x) --end;
        }
        while (end < n && columnOf(end) == x) ++end;
        return end;
    };
    int32_t k = 0;
    while (k < n) {
        const qreal x = columnOf(k);
        const int32_t end = columnEnd(k, x);
        const int64_t firstPrice = data.priceOf(first + k);
        int64_t highest = firstPrice, lowest = firstPrice, last = firstPrice;
        int64_t tallest = 0;
        const bool hasBar = end > std::max(k, 1);
        for (; k < end; ++k) {
            last = data.priceOf(first + k);
            highest = std::max(highest, last);
            lowest = std::min(lowest, last);
            if (k > 0) tallest = std::max(tallest, data.tickVolume(first + k));
        }
        mPricePoints << QPointF(x, yOfPrice(firstPrice)) << QPointF(x, yOfPrice(highest)) << QPointF(x, yOfPrice(lowest))
                     << QPointF(x, yOfPrice(last));
        if (hasBar) mVolumeBars << QLineF(x, mVolumeBottom, x, barTop(tallest));
    }
}

void TickScene::layOutTimes(const TickChartData& data, const ChartPainter& painter) {
    if (mStep <= 0) return;
    const qreal column = (mRight - mLeft) / kColumns;
    std::vector<int64_t> times;
    for (int j = 0; j < kColumns; ++j) {
        const auto index = static_cast<int32_t>(data.first() + std::trunc(j * column / mStep));
        if (index >= data.end()) break;
        times.push_back(data.ticks()[static_cast<std::size_t>(index)].time);
    }
    // A window of a few minutes would repeat its minutes: its labels show the seconds too.
    bool repeats = false;
    for (std::size_t j = 1; j < times.size(); ++j) repeats = repeats || times[j] / 60 == times[j - 1] / 60;
    const QString pattern = repeats ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm");
    std::vector<QString> texts;
    std::vector<LabelPlace::Span> spans;
    for (std::size_t j = 0; j < times.size(); ++j) {
        texts.push_back(ChartTimeText::format(times[j], pattern));
        const qreal width = painter.textWidth(texts.back(), kTextSize);
        spans.push_back({LabelPlace::inside(mLeft + static_cast<qreal>(j) * column - width / 2, width, 0, mSize.width()),
                         width});
    }
    // A narrow chart has no room for a label at every column: the axis is thinned.
    const std::vector<bool> stands = LabelPlace::thinned(spans);
    for (std::size_t j = 0; j < texts.size(); ++j) {
        if (!stands[j]) continue;
        mTexts.push_back({QPointF(spans[j].left, mVolumeBottom), texts[j], CocoaColor::whiteColor(), kTextSize});
        mAxisSpans.push_back(spans[j]);
    }
}

std::optional<int32_t> TickScene::tickAt(qreal x) const {
    if (mStep <= 0 || mStep >= 1000 || x <= mLeft || x >= mRight) return std::nullopt;
    const auto index = static_cast<int32_t>(std::trunc((x - mLeft) / mStep)) + mFirst;
    if (index < mFirst || index >= mFirst + mCount) return std::nullopt;
    return index;
}

void TickScene::paint(ChartPainter& painter) const {
    const qreal w = mSize.width();
    const qreal h = mSize.height();
    painter.fillRect(QRectF(0, 0, w, h), CocoaColor::blackColor());
    DrawGradientColor(painter, QRectF(kSide, kPriceTop, w - 2 * kSide, h - 36), QPointF((w - 180) / 2, kPriceTop),
                      QPointF((w - 180) / 2, h - 16), 0, CocoaColor::deviceRGB(0.15, 0.18, 0.21),
                      CocoaColor::blackColor());
    const QColor white = CocoaColor::whiteColor();
    painter.strokeLines(mSolid, white, 1);
    painter.strokeLines(mThin, white, 0.2);
    for (const QLineF& line : mDashed) drawVLine(painter, line.p1(), line.p2());
    painter.strokeLines(mVolumeBars, CocoaColor::yellowColor(), 1);
    painter.strokePolyline(mPricePoints, white, 1);
    for (const Text& text : mTexts) drawCString(painter, text.topLeft, text.text, text.color, text.size);
}

}  // namespace nuvela
