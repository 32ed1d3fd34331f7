// The K-line panes by their recorded draw calls: the window under zoom, scroll and new
// bars, one slot per bar for candles, lines and columns, and each pane's edge cases (no
// bars, a flat range, prices near the 32-bit limits, volumes of 0 and above 2^31).
#include "charts/kit/ChartPainter.h"
#include "charts/kline/KLinePane.h"
#include "charts/panes/IndicatorPane.h"
#include "charts/panes/PricePane.h"
#include "charts/record/IPhConst.h"
#include "charts/support/RecordingChartPainter.h"
#include "support/ContrastRatio.h"
#include "indicators/compute/IndexMACDCompute.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <vector>

namespace nuvela {
namespace {

using testing_charts::RecordingChartPainter;

// The panes are prepared for a picture of this size, and the expected positions follow from it:
// the plot runs from x 60 to 980, prices from y 20 to 545, volume columns stand on 655 and an
// indicator's plot lies between 675 and 775. Slot widths depend on it too: 920 px shared by 100
// bars give 9.2 px a bar.
constexpr QSizeF kView{1000, 800};
const QColor kRed(255, 0, 0);
const QColor kCyan(0, 255, 255);
const QColor kGreen(0, 255, 0);
const QColor kBlack(0, 0, 0);

// Times lie 60 apart, so bars built with rising i are in time order, and two bars with the same i
// have the same time. The product volume * close has to stay within 64 bits: the largest pair used
// below, 4000000000 * 2147480000, is about 8.59e18 against a limit of about 9.22e18.
_tKLine bar(int64_t i, int64_t open, int64_t high, int64_t low, int64_t close, int64_t volume = 100) {
    return {3974400000 + i * 60, open, high, low, close, 0, volume, volume * close, close, 0};
}

// A wavy series: bar i rises and falls around 10000.
std::vector<_tKLine> wavy(int32_t count) {
    // A bar depends on its index alone, so wavy(201).back() is exactly the bar that follows
    // wavy(200), and a longer series begins with the shorter one. Tests that add one bar at a time
    // rely on this.
    std::vector<_tKLine> bars;
    for (int32_t i = 0; i < count; ++i) {
        const int64_t base = 10000 + (i % 17) * 13 - (i % 5) * 29;
        // The close steps below, onto and above the open in turn, so rising, falling and flat bars
        // all occur. Bar 0 opens at 10000 and closes at 9980 (high 10015, low 9965); bar 4 has
        // base 10000 + 52 - 116 = 9936 and closes there; bar 5 opens at 10065 and closes at 10085.
        const int64_t close = base + ((i % 3) - 1) * 20;
        bars.push_back(bar(i, base, std::max(base, close) + 15, std::min(base, close) - 15, close, 100 + (i % 7) * 50));
    }
    return bars;
}

// Replays the pane's drawing into a recorder, so a test can look at single lines, fills and texts
// instead of pixels. The drawing is laid out by prepare, which the callers run first with the size
// of the picture.
RecordingChartPainter paintOf(const KLinePaneWindow& pane) {
    RecordingChartPainter painter;
    pane.drawing().paint(painter);
    return painter;
}

// The price and volume panes of one chart over one store of bars. An indicator pane is made by the
// tests that need it, from the same columns and price pane. Made after add, it starts with the
// bars the price pane already holds; made before, it has to be told of them like the other panes.
struct Panes {
    // Declared first because both panes are constructed from it: members are built in this order
    // and destroyed in reverse, so the columns exist before the panes and outlast them.
    SharedBarColumns columns;
    PricePane price{columns};
    std::unique_ptr<IndicatorPane> volume = IndicatorPane::volumePane(columns);
    void add(const std::vector<_tKLine>& bars) {
        price.addData(bars);
        volume->addData(bars);
    }
};

// ---- the window --------------------------------------------------------------------------

TEST(KLinePaneWindowTest, ZoomKeepsTheLastVisibleBarUnlessTheWindowEndedAtTheNewest) {
    // The window starts at 96 bars and a zoom step changes it by 4. With 300 bars it begins at
    // 204; zooming in gives 300 - 92 = 208, zooming out 300 - 100 = 200.
    struct Case {
        const char* name;
        int32_t scrollBack;  // bars scrolled back before the zoom
        int32_t step;
        int32_t perScreen, first;
    };
    const Case cases[] = {
        {"newest, in", 0, 1, 92, 208},
        {"newest, out", 0, -1, 100, 200},
        {"scrolled back, in", 30, 1, 92, 178},    // the window ended at bar 270 and still does
        {"scrolled back, out", 30, -1, 100, 170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Panes panes;
        panes.add(wavy(300));
        // The argument is a displacement, not an index: -30 moves the first bar from 204 to 174,
        // so the window ends at 270. The zoom then keeps that end: 270 - 92 = 178 and 270 - 100 =
        // 170.
        panes.price.setFirstIndex(-c.scrollBack);
        panes.price.changeLineNum(c.step);
        EXPECT_EQ(panes.price.barsPerScreen(), c.perScreen);
        EXPECT_EQ(panes.price.firstLineIndex(), c.first);
    }
}

TEST(KLinePaneWindowTest, ANewBarMovesTheWindowOnlyWhenItShowedTheNewest) {
    Panes panes;
    panes.add(wavy(200));
    EXPECT_EQ(panes.price.firstLineIndex(), 104);
    // Bar 200 arrives while the window ends at the newest bar, so the window follows: 201 - 96 =
    // 105.
    panes.price.addData(std::vector<_tKLine>{wavy(201).back()});
    EXPECT_EQ(panes.price.firstLineIndex(), 105);
    panes.price.setFirstIndex(-50);
    // The window now covers bars 55 to 150, well before the newest, so bar 201 must leave it in
    // place. Otherwise a user reading old bars would see them slide away with each arrival.
    panes.price.addData(std::vector<_tKLine>{wavy(202).back()});
    EXPECT_EQ(panes.price.firstLineIndex(), 55);
    EXPECT_EQ(panes.price.visibleEnd(), 151);
}

TEST(KLinePaneWindowTest, ZoomStopsAtTwelveAndAtTheLargerOfTheBarsAndNinetySix) {
    Panes panes;
    panes.add(wavy(98));
    panes.price.changeLineNum(-1);
    panes.price.changeLineNum(-1);
    // The count reaches 100 although there are just 98 bars: it moves in steps of 4, so the last
    // step from 96 may pass the limit. The second call, which would give 104, changes nothing.
    EXPECT_EQ(panes.price.barsPerScreen(), 100);
    // From 100 down to 12 takes 22 steps of 4; the remaining eight calls show that the lower end
    // holds.
    for (int i = 0; i < 30; ++i) panes.price.changeLineNum(1);
    EXPECT_EQ(panes.price.barsPerScreen(), 12);
}

// ---- one slot per bar --------------------------------------------------------------------

TEST(KLinePaneWindowTest, CandlesVolumeColumnsLinesAndTheCrossHairShareEachBarsSlot) {
    Panes panes;
    panes.price.setBarStyle(KLineBarStyle::Candles);
    panes.add(wavy(300));
    // Made after the bars were added, so it needs no addData of its own before it is prepared.
    auto indicator = IndicatorPane::forMenuTag(20, panes.columns, panes.price);
    for (KLinePaneWindow* pane : {static_cast<KLinePaneWindow*>(&panes.price),
                                  static_cast<KLinePaneWindow*>(panes.volume.get()),
                                  static_cast<KLinePaneWindow*>(indicator.get())}) {
        // The step is applied to each of the three panes, since slots can be compared only between
        // windows of the same bar count.
        pane->changeLineNum(-1);  // 100 per screen: 9.2 px a bar, slots of 9 and 10 px
        pane->prepare(kView);
    }
    const KLinePaneWindow& price = panes.price;
    for (int32_t i = price.visibleBegin(); i < price.visibleEnd(); ++i) {
        // Slots start on whole pixels while a bar is 9.2 px wide, so dividing x by the width would
        // name the wrong bar near an edge. Bar 1 of the window starts 9 px from the plot's left,
        // and 9 / 9.2 is still below 1. barAt therefore has to agree with slotLeft itself, at the
        // edge and half a pixel to either side.
        const int32_t left = price.slotLeft(i);
        ASSERT_EQ(price.barAt(left), i) << i;  // the cross-hair's x on the bar's left edge
        ASSERT_EQ(price.barAt(left + 0.5), i) << i;
        // The first visible bar has no neighbour on its left in the window; the point before its
        // slot gives -1, as checked after the loop.
        if (i > price.visibleBegin()) {
            ASSERT_EQ(price.barAt(left - 0.5), i - 1) << i;
        }
        ASSERT_EQ(panes.volume->slotLeft(i), left);
        ASSERT_EQ(indicator->slotLeft(i), left);
    }
    EXPECT_EQ(price.barAt(price.slotLeft(price.visibleBegin()) - 1), -1);
    // x 980 is where the slot after bar 299 would begin, so the right edge of the plot already
    // belongs to no bar.
    EXPECT_EQ(price.barAt(kView.width() - 20), -1);  // right of the newest bar

    // Every wick stands inside its bar's slot, every column starts in it.
    const RecordingChartPainter candles = paintOf(panes.price);
    std::set<qreal> slotLefts;
    for (int32_t i = price.visibleBegin(); i < price.visibleEnd(); ++i) slotLefts.insert(price.slotLeft(i));
    int32_t wicks = 0;
    for (const auto& line : candles.lines) {
        // What remains are the wicks: vertical, right of the plot's left edge and not white. Frame
        // lines are white, and lines joining values of neighbouring bars are not vertical.
        if (line.from.x() != line.to.x() || line.from.x() <= 60 || line.color == Qt::white) continue;
        const int32_t owner = price.barAt(line.from.x());
        ASSERT_GE(owner, 0) << line.from.x();
        ++wicks;
    }
    // A lower bound of one wick for each of the 100 visible bars; a candle that draws its wick in
    // two pieces, above and below the body, passes too. It also shows that the filter above did
    // not drop everything.
    EXPECT_GE(wicks, price.visibleEnd() - price.visibleBegin());
    for (const auto& fill : paintOf(*panes.volume).fills) {
        // A column is filled from one pixel right of its slot's left edge, which leaves a gap to
        // its neighbour. Hence the - 1 before the lookup; comparing qreal values exactly works
        // here because both are whole pixels.
        EXPECT_TRUE(slotLefts.count(fill.rect.left() - 1)) << fill.rect.left();
    }
}

// ---- price pane --------------------------------------------------------------------------

struct PriceCase {
    const char* name;
    std::vector<_tKLine> bars;
    KLineBarStyle style;
};

// The cases stress the scale from price to y. Flat bars have a span of 0, which cannot be divided
// by, and the extreme bars span 2147483647 + 2147483647 = 4294967294, which does not fit in 32
// bits. Wrong arithmetic in either case would throw lines far out of the area.
TEST(PricePaneTest, EveryBarStaysInsideThePriceAreaWhateverItsValues) {
    const std::vector<PriceCase> cases{
        {"flat", std::vector<_tKLine>(20, bar(0, 500, 500, 500, 500)), KLineBarStyle::Candles},
        {"near the 32-bit limits",
         {bar(0, -2147483000, 2147483000, -2147483000, 2147483000), bar(1, 2147483000, 2147483000, -2147483000, -2147483000),
          bar(2, 0, 2147483647, -2147483647, 0)},
         KLineBarStyle::Candles},
        {"OHLC bars", wavy(150), KLineBarStyle::OhlcBars},
        {"one bar", {bar(0, 100, 120, 90, 110)}, KLineBarStyle::Candles},
    };
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Panes panes;
        panes.price.setBarStyle(c.style);
        panes.price.addData(c.bars);
        panes.price.prepare(kView);
        // The range has to be widened when the prices are equal, as in the flat case where high
        // and low are both 500; scaling divides by maxValue - minValue.
        EXPECT_GT(panes.price.range().maxValue, panes.price.range().minValue);
        const RecordingChartPainter painter = paintOf(panes.price);
        const qreal bottom = kView.height() - 255;
        int32_t coloured = 0;
        for (const auto& line : painter.lines) {
            // The frame and the price grid are white and may leave the price area, so the bounds
            // apply to coloured lines. The white close tick of a flat OHLC bar is passed over as
            // well.
            if (line.color == Qt::white) continue;
            ++coloured;
            for (const QPointF p : {line.from, line.to}) {
                EXPECT_GE(p.y(), 20) << p.x();
                EXPECT_LE(p.y(), bottom) << p.x();
            }
        }
        // Without this the loop above would also pass for a pane that draws no bars at all.
        EXPECT_GT(coloured, 0);
        for (const auto& rect : painter.fills) EXPECT_LE(rect.rect.bottom(), bottom + 1);
        // OHLC bars consist of lines alone, so a fill or an outline would mean that a candle body
        // was drawn.
        if (c.style == KLineBarStyle::OhlcBars) {
            EXPECT_TRUE(painter.fills.empty());
            EXPECT_TRUE(painter.outlines.empty());
        }
    }
}

TEST(PricePaneTest, RisingCandlesAreHollowRedFallingFilledCyanAndADojiTakesThePreviousClose) {
    Panes panes;
    panes.price.setBarStyle(KLineBarStyle::Candles);
    // Bar 0 rises from 100 to 120 and bar 1 falls from 120 to 100. Bars 2 and 3 close where they
    // open, so their own prices give no direction and the close before them decides the colour.
    panes.price.addData(std::vector<_tKLine>{bar(0, 100, 130, 90, 120), bar(1, 120, 125, 95, 100),
                                             bar(2, 100, 110, 90, 100), bar(3, 90, 95, 85, 90)});
    panes.price.prepare(kView);
    const RecordingChartPainter painter = paintOf(panes.price);
    // Exactly one outline and one fill: the two dojis have no body and appear as a horizontal line
    // instead.
    ASSERT_EQ(painter.outlines.size(), 1u);
    EXPECT_EQ(painter.outlines[0].color, kRed);
    EXPECT_EQ(painter.outlines[0].rect.left(), panes.price.slotLeft(0) + 1);
    ASSERT_EQ(painter.fills.size(), 1u);
    EXPECT_EQ(painter.fills[0].color, kCyan);
    EXPECT_EQ(painter.fills[0].rect.left(), panes.price.slotLeft(1) + 1);
    // Bar 2 closes at 100 like bar 1: red; bar 3 at 90 below bar 2's 100: cyan.
    const auto horizontalAt = [&](int32_t i) {
        // The doji's line is found by its left end, one pixel into the slot like a body. Frame and
        // grid lines are horizontal too, but do not begin there.
        for (const auto& line : painter.lines)
            if (line.from.y() == line.to.y() && line.from.x() == panes.price.slotLeft(i) + 1) return line.color;
        // A default QColor is invalid and differs from both expected colours, so a missing line
        // fails the comparison below.
        return QColor();
    };
    EXPECT_EQ(horizontalAt(2), kRed);
    EXPECT_EQ(horizontalAt(3), kCyan);
}

// OHLC bars painted: a flat bar (open equals close) has a white close tick left of its
// wick and its open tick right of it in its colour, red after the same or a lower close
// and cyan after a higher one. The flat bars stand far from the averages drawn over them.
TEST(PricePaneTest, AFlatOhlcBarShowsAWhiteCloseTickLeftOfItsColouredWick) {
    Panes panes;
    panes.price.setBarStyle(KLineBarStyle::OhlcBars);
    std::vector<_tKLine> bars;
    // Opens of 95 to 97 and closes of 100 or 101 keep these sixteen bars from being flat. Bar 15
    // closes at 101, the close that bar 16 is compared with.
    for (int32_t i = 0; i < 16; ++i) bars.push_back(bar(i, 95 + i % 3, 110, 90, 100 + i % 2));
    bars.push_back(bar(16, 200, 205, 195, 200));  // after 101: red
    bars.push_back(bar(17, 60, 65, 55, 60));      // after 200: cyan
    bars.push_back(bar(18, 60, 62, 58, 60));      // after 60: red
    panes.price.addData(bars);
    // From 96 to 12 takes 21 steps of 4. The window then shows bars 7 to 18, the three flat ones
    // at its right end, with slots of 920 / 12 = 76.7 px, wide enough to sample a tick at several
    // points.
    for (int i = 0; i < 21; ++i) panes.price.changeLineNum(1);  // 12 bars a screen: wide slots
    panes.price.prepare(kView);
    // Real pixels are needed here, because the recorder keeps single calls and not which of them
    // ends on top where ticks and wick meet. A new QImage has undefined contents, hence the fill.
    QImage image(kView.toSize(), QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        // The inner block destroys the painter, and so ends painting, before the image is read.
        QPainter painter(&image);
        QtChartPainter chart(painter);
        panes.price.drawing().paint(chart);
    }
    const float cx = panes.price.cxPerLine();
    ASSERT_GT(cx, 40);
    const auto pixel = [&](qreal x, qreal y) { return image.pixelColor(static_cast<int>(x), static_cast<int>(y)); };
    const struct {
        int32_t bar;
        QColor colour;
    } flat[] = {{16, kRed}, {17, kCyan}, {18, kRed}};
    for (const auto& c : flat) {
        SCOPED_TRACE(c.bar);
        const qreal left = panes.price.slotLeft(c.bar);
        const qreal wick = std::trunc(left + cx / 2.0);
        const qreal right = std::trunc(left + cx);
        const qreal y = panes.price.yOf(bars[static_cast<size_t>(c.bar)].closePrice);
        // Three samples per tick: just inside the slot, halfway, and next to the wick. Together
        // they would catch a tick that is too short, has a gap or takes the wrong colour near the
        // wick.
        for (const qreal x : {left + 1, (left + wick) / 2, wick - 1}) EXPECT_EQ(pixel(x, y), Qt::white) << x;
        EXPECT_EQ(pixel(wick, y), c.colour);
        // Two pixels above and below the close there is no tick, so these points show the wick
        // itself. Bar 18 reaches just 2 price units either way, but about 150 units share 525 px,
        // so its wick is still hit.
        EXPECT_EQ(pixel(wick, y - 2), c.colour);
        EXPECT_EQ(pixel(wick, y + 2), c.colour);
        for (const qreal x : {wick + 1, (wick + right) / 2, right - 1}) EXPECT_EQ(pixel(x, y), c.colour) << x;
    }
}

// With no bars there is no price range, so prepare must not scale anything and there are no prices
// to label.
TEST(PricePaneTest, WithoutBarsOnlyTheFrameIsDrawn) {
    Panes panes;
    panes.price.setBarStyle(KLineBarStyle::Candles);
    panes.price.prepare(kView);
    const RecordingChartPainter painter = paintOf(panes.price);
    EXPECT_TRUE(painter.fills.empty());
    EXPECT_TRUE(painter.outlines.empty());
    EXPECT_TRUE(painter.texts.empty());
    for (const auto& line : painter.lines) EXPECT_EQ(line.color, Qt::white);
    EXPECT_EQ(painter.lines.size(), 13u);  // eight frame lines, five price grid lines
}

TEST(PricePaneTest, ANewNewestBarMovesTheAveragesWithIt) {
    Panes panes;
    auto bars = wavy(40);
    panes.price.addData(bars);
    // The close alone is changed and the time stays, so updateLastData replaces bar 39 instead of
    // adding one. The averages must be corrected at that bar, not extended.
    bars.back().closePrice += 500;
    panes.price.updateLastData(bars.back());
    PricePane fresh{panes.columns};
    // The reference pane gets its own columns, so its averages are computed from the changed bars
    // from the start and cannot share a stale value with the pane under test.
    SharedBarColumns own;
    PricePane reference{own};
    reference.addData(bars);
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_EQ(panes.price.averages().averageSeries(k).getArray(), reference.averages().averageSeries(k).getArray());
}

TEST(PricePaneTest, PriceLabelsUseTheProductsDecimals) {
    Panes panes;
    panes.price.setDecimals(2);
    panes.price.addData(std::vector<_tKLine>{bar(0, 1000, 1110, 1000, 1100), bar(1, 1100, 1110, 1000, 1000)});
    panes.price.prepare(kView);
    const RecordingChartPainter painter = paintOf(panes.price);
    // One label for each of the five price grid lines.
    ASSERT_EQ(painter.texts.size(), 5u);
    EXPECT_EQ(painter.texts[0].text, "10.10");  // 1000 + (110 / 11) * 1
    // A label that began left of x 0 would lose its first digits.
    for (const auto& text : painter.texts) EXPECT_GE(text.topLeft.x(), 0);
}

// ---- volume pane -------------------------------------------------------------------------

TEST(VolumePaneTest, ColumnsStandOnTheBottomScaledToTheLargestVisibleVolume) {
    struct Case {
        const char* name;
        std::vector<_tKLine> bars;
        std::vector<qreal> heights;
        std::vector<QColor> colors;  // fill colour of each drawn column
    };
    const std::vector<Case> cases{
        {"1000 and 500", {bar(0, 10, 12, 9, 11, 1000), bar(1, 11, 12, 9, 10, 500)}, {90, 45}, {kBlack, kCyan}},
        {"maximum 0 draws nothing", {bar(0, 10, 12, 9, 11, 0), bar(1, 11, 12, 9, 10, 0)}, {}, {}},
        {"above 2^31", {bar(0, 10, 12, 9, 10, 6000000000), bar(1, 11, 12, 9, 10, 3000000000)}, {90, 45}, {kBlack, kCyan}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Panes panes;
        panes.volume->addData(c.bars);
        panes.volume->prepare(kView);
        const RecordingChartPainter painter = paintOf(*panes.volume);
        // An ASSERT, since the loop below indexes the fills by the expected count.
        ASSERT_EQ(painter.fills.size(), c.heights.size());
        for (size_t i = 0; i < c.heights.size(); ++i) {
            EXPECT_EQ(painter.fills[i].rect.height(), c.heights[i]);
            EXPECT_EQ(painter.fills[i].rect.bottom(), kView.height() - 145);
            EXPECT_EQ(painter.fills[i].color, c.colors[i]);
        }
        // A column at or above its open is hollow: outlined red over black.
        for (const auto& outline : painter.outlines) EXPECT_EQ(outline.color, kRed);
    }
    Panes big;
    big.volume->addData(std::vector<_tKLine>{bar(0, 10, 12, 9, 10, 6000000000)});
    EXPECT_EQ(big.volume->readOut(0).at(0).text, "vol=6000000000");
    // Bar 5 does not exist, so the label stands without a number. The text ends in a space, which
    // the exact comparison includes.
    EXPECT_EQ(big.volume->readOut(5).at(0).text, "vol= ");
}

TEST(VolumePaneTest, LabelsReadTheSixthsOfTheMaximum) {
    Panes panes;
    panes.volume->addData(std::vector<_tKLine>{bar(0, 10, 12, 9, 11, 1000), bar(1, 11, 12, 9, 10, 500)});
    panes.volume->prepare(kView);
    std::vector<QString> labels;
    for (const auto& text : paintOf(*panes.volume).texts) labels.push_back(text.text);
    // The sixth is divided as an integer first and then multiplied: 1000 / 6 = 166, and 2 * 166 =
    // 332, where 2000 / 6 would give 333. Neither 0 nor the maximum is labelled.
    EXPECT_EQ(labels, (std::vector<QString>{"166", "332", "498", "664", "830"}));
}

// ---- indicator panes ---------------------------------------------------------------------

TEST(IndicatorPaneTest, MenuTagsChooseTheirPanesAndNoTagChoosesMdi) {
    // Tags with a pane of their own come first; 0, 11, 31, -3 and 48 have none and fall back to
    // KDJ, below, between and above the known tags.
    const std::vector<std::pair<int32_t, std::string>> cases{
        {13, "KDJ"}, {47, "VOL"}, {20, "MACD"}, {1, "BOLL"}, {2, "CDP"}, {3, "ENV"}, {4, "MIKE"},
        {5, "BBIBOLL"}, {6, "Close"}, {7, "Open"}, {8, "AV"}, {9, "PBX"}, {10, "MKL"}, {12, "KLNA"},
        {14, "BBI"}, {15, "DMA"}, {16, "DMI"}, {26, "BIAS"}, {0, "KDJ"}, {11, "KDJ"}, {31, "KDJ"}, {-3, "KDJ"}, {48, "KDJ"}};
    Panes panes;
    for (const auto& [tag, name] : cases) {
        EXPECT_EQ(IndicatorPane::forMenuTag(tag, panes.columns, panes.price)->name(), name) << tag;
    }
    for (int32_t tag = -5; tag < 200; ++tag) {
        // The STR form compares the characters; EXPECT_NE on two C strings would compare their
        // addresses and pass for equal names.
        EXPECT_STRNE(IndicatorPane::forMenuTag(tag, panes.columns, panes.price)->name(), "MDI") << tag;
    }
}

// Every indicator, on ordinary bars, on flat bars and near the 32-bit limits, draws inside
// its pane and between the plot's edges.
TEST(IndicatorPaneTest, EveryIndicatorDrawsInsideItsPane) {
    std::vector<_tKLine> extreme;
    for (int32_t i = 0; i < 60; ++i) {
        // Opens and closes swing between about -2147480000 and 2147480000 from bar to bar. The
        // values fit in 32 bits, but a difference of two of them, up to 4294960000, does not, nor
        // does the volume of 4000000000.
        const int64_t p = (i % 2) ? 2147480000 : -2147480000;
        extreme.push_back(bar(i, p, 2147483000, -2147483000, -p, 4000000000));
    }
    const std::vector<std::pair<const char*, std::vector<_tKLine>>> series{
        {"wavy", wavy(300)}, {"flat", std::vector<_tKLine>(50, bar(0, 700, 700, 700, 700))}, {"extreme", extreme}};
    const int32_t tags[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 20, 26, 47};
    for (const auto& [name, bars] : series) {
        for (const int32_t tag : tags) {
            SCOPED_TRACE(std::string(name) + " tag " + std::to_string(tag));
            Panes panes;
            panes.add(bars);
            // The pane is made after the bars were added and takes them from the shared columns
            // and the price pane, so it is not fed here.
            auto pane = IndicatorPane::forMenuTag(tag, panes.columns, panes.price);
            pane->prepare(kView);
            const RecordingChartPainter painter = paintOf(*pane);
            const qreal top = kView.height() - 125;
            const qreal bottom = kView.height() - 25;
            int32_t drawn = 0;
            for (const auto& line : painter.lines) {
                if (!line.dash.isEmpty()) continue;  // the grid
                ++drawn;
                for (const QPointF p : {line.from, line.to}) {
                    // The 0.01 allows for rounding when a value at the very end of the range is
                    // turned into a position.
                    ASSERT_GE(p.y(), top - 0.01);
                    ASSERT_LE(p.y(), bottom + 0.01);
                    ASSERT_GE(p.x(), 60);
                    ASSERT_LE(p.x(), kView.width() - 20);
                }
            }
            for (const auto& fill : painter.fills) {
                ASSERT_GE(fill.rect.top(), top - 0.01);
                ASSERT_LE(fill.rect.bottom(), bottom + 1);
            }
            // Flat or extreme bars may leave an indicator with nothing to draw, so marks are
            // demanded for the wavy series alone. The name is a C string; wrapping it in
            // std::string makes == compare the text.
            if (std::string(name) == "wavy") {
                EXPECT_GT(drawn + static_cast<int>(painter.fills.size()), 0);
            }
            EXPECT_FALSE(painter.texts.empty());
        }
    }
}

TEST(IndicatorPaneTest, MacdHistogramRisesRedAndFallsGreenFromTheMiddleLine) {
    Panes panes;
    panes.add(wavy(120));
    auto pane = IndicatorPane::forMenuTag(20, panes.columns, panes.price);
    pane->prepare(kView);
    const NSIntArray& macd = pane->compute().series(IndexMACDCompute::kMACD);
    // The middle of the 100 px plot, y 725. Histogram lines start there and run outwards, which is
    // how the loop tells them from the indicator's other lines.
    const qreal zero = std::trunc(kView.height() - 25 - 50);
    int32_t red = 0, green = 0;
    for (const auto& line : paintOf(*pane).lines) {
        if (line.from.x() != line.to.x() || line.from.y() != zero) continue;
        // barAt gives an index into the whole series, not into the window, so it can be used on
        // the MACD values directly although the window starts at bar 24.
        const int32_t i = pane->barAt(line.from.x());
        ASSERT_GE(i, 0);
        if (macd.getIntAtIndex(i) > 0) {
            EXPECT_EQ(line.color, kRed);
            EXPECT_LT(line.to.y(), zero);
            ++red;
        } else {
            EXPECT_EQ(line.color, kGreen);
            EXPECT_GT(line.to.y(), zero);
            ++green;
        }
    }
    // Both signs have to occur, or one of the two branches above would have checked nothing.
    EXPECT_GT(red, 0);
    EXPECT_GT(green, 0);
    EXPECT_EQ(pane->readOut(-1).at(2).text, "macd=");
    EXPECT_EQ(pane->readOut(-1).at(2).color, QColor(80, 160, 255)) << "a blue readable on black";
}

TEST(IndicatorPaneTest, ReadOutsCarryValuesInsideTheBarsAndBareLabelsOutside) {
    Panes panes;
    panes.add({bar(0, 100, 110, 90, 105)});
    auto kdj = IndicatorPane::forMenuTag(13, panes.columns, panes.price);
    // The close stands at (105 - 90) / (110 - 90) = 75 % of the bar's range. With no earlier bar K
    // and D take that ratio itself, not a value smoothed from 50, and J is 75 too because K and D
    // are equal. The read-out needs no prepare.
    EXPECT_EQ(kdj->readOut(0), (std::vector<ReadOutItem>{{"K=75", Qt::white}, {"D=75", QColor(255, 255, 0)},
                                                          {"J=75", QColor(255, 128, 0)}}));
    // Index 1 is the first one past the single bar.
    EXPECT_EQ(kdj->readOut(1).at(0).text, "K=");
    auto close = IndicatorPane::forMenuTag(6, panes.columns, panes.price);
    EXPECT_EQ(close->readOut(0).at(0).text, "Close = 105");
}

TEST(IndicatorPaneTest, AReadOutShowsNoValueBeforeTheLineHasOne) {
    Panes panes;
    panes.add(wavy(60));
    auto dma = IndicatorPane::forMenuTag(15, panes.columns, panes.price);  // DDD from bar 49, AMA from 58
    const auto texts = [&](int32_t bar) {
        std::vector<QString> out;
        for (const ReadOutItem& item : dma->readOut(bar)) out.push_back(item.text);
        return out;
    };
    // The 50-bar average behind DDD is complete at bar 49, and AMA averages ten DDD values, so it
    // starts at 49 + 9 = 58. Bars 48, 57 and 58 stand on either side of these starts; a 0 shown
    // before them would look like a real value.
    EXPECT_EQ(texts(48), (std::vector<QString>{"DDD=", "AMA="}));
    EXPECT_EQ(texts(57).at(1), "AMA=");
    EXPECT_EQ(texts(57).at(0), QString("DDD=%1").arg(dma->compute().series(0).getIntAtIndex(57)));
    EXPECT_EQ(texts(58).at(1), QString("AMA=%1").arg(dma->compute().series(1).getIntAtIndex(58)));
}

TEST(IndicatorPaneTest, MdiDrawsLabelsOfZeroAndNoLine) {
    Panes panes;
    auto mdi = IndicatorPane::mdiPane(panes.columns);
    // This pane is made without a price pane and is fed by itself.
    mdi->addData(wavy(50));
    mdi->prepare(kView);
    const RecordingChartPainter painter = paintOf(*mdi);
    // A dash pattern marks the grid, so no solid line may be present.
    for (const auto& line : painter.lines) EXPECT_FALSE(line.dash.isEmpty());
    ASSERT_EQ(painter.texts.size(), 5u);
    for (const auto& text : painter.texts) EXPECT_EQ(text.text, "0");
}

TEST(IndicatorPaneTest, BiasLabelsReadTheSymmetricScaleAroundZero) {
    Panes panes;
    panes.add(wavy(80));
    auto bias = IndicatorPane::forMenuTag(26, panes.columns, panes.price);
    bias->prepare(kView);
    // A range of equal size on both sides puts zero on the middle line.
    EXPECT_EQ(bias->range().maxValue, -bias->range().minValue);
    const RecordingChartPainter painter = paintOf(*bias);
    // The scale is cut into six steps, of which the five inner ones are labelled: two below zero,
    // zero and two above. Zero is written as "0", without decimals.
    const int64_t step = (bias->range().maxValue - bias->range().minValue) / 6;
    std::set<QString> texts;
    for (const auto& text : painter.texts) texts.insert(text.text);
    // Values in hundredths of a percent, written with two decimals.
    const auto hundredths = [](int64_t v) { return QString::fromStdString(ToDot(v, 2)); };
    for (const QString& expected : {QString("0"), hundredths(step), "-" + hundredths(step), hundredths(2 * step)})
        EXPECT_TRUE(texts.count(expected)) << expected.toStdString();
}

// A close 0.45 % above its level: BIAS reads in hundredths of a percent with two decimals,
// and the labels around the zero line follow the same scale.
TEST(IndicatorPaneTest, BiasReadsHundredthsOfAPercentWithTwoDecimals) {
    std::vector<_tKLine> bars;
    // Thirty level bars fill even the longest average, 24 bars, before the jump, so bar 29 reads
    // 0.00 on a real value and not for lack of one.
    for (int32_t i = 0; i < 30; ++i) bars.push_back(bar(i, 100000, 100010, 99990, 100000));
    bars.push_back(bar(30, 100000, 100460, 99990, 100450));
    Panes panes;
    panes.add(bars);
    auto bias = IndicatorPane::forMenuTag(26, panes.columns, panes.price);
    // Averages 100075 (6 bars), 100037 (12) and 100018 (24): 0.37 %, 0.41 % and 0.43 %.
    EXPECT_EQ(bias->compute().series(0).getIntAtIndex(30), 37);
    EXPECT_EQ(bias->readOut(30), (std::vector<ReadOutItem>{{"BIAS1=0.37", Qt::white},
                                                           {"BIAS2=0.41", QColor(255, 255, 0)},
                                                           {"BIAS3=0.43", QColor(255, 128, 0)}}));
    EXPECT_EQ(bias->readOut(29).at(0).text, "BIAS1=0.00");
    bias->prepare(kView);
    // The largest distance from zero among the lines, 43, sets both ends. The label step is then
    // 86 / 6 = 14, which gives the 0.14 and 0.28 below.
    EXPECT_EQ(bias->range(), (ValueRange{43, -43}));
    std::set<QString> labels;
    for (const auto& text : paintOf(*bias).texts) labels.insert(text.text);
    for (const char* expected : {"0", "0.14", "0.28", "-0.14", "-0.28"})
        EXPECT_TRUE(labels.count(expected)) << expected;
    // The highest line reaches the top of the pane at its value.
    const qreal top = kView.height() - 125;
    bool reachesTop = false;
    // The third line's 43 at bar 30 equals the range's maximum, so a line has to end at y 675.
    for (const auto& line : paintOf(*bias).lines) reachesTop = reachesTop || std::abs(line.to.y() - top) < 0.01;
    EXPECT_TRUE(reachesTop);
}

// Every line, label, read-out and title of every pane stands out on black (4.5:1; columns
// and bodies, 3:1).
TEST(IndicatorPaneTest, EveryMarkAndTextIsReadableOnBlack) {
    Panes panes;
    panes.price.setBarStyle(KLineBarStyle::Candles);
    panes.add(wavy(300));
    const int32_t tags[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 20, 26, 47};
    auto check = [](const KLinePaneWindow& pane, const std::string& name) {
        const RecordingChartPainter painter = paintOf(pane);
        for (const auto& line : painter.lines)
            EXPECT_GE(test::contrastOnBlack(line.color), 4.5) << name << " line " << line.color.name().toStdString();
        for (const auto& text : painter.texts)
            EXPECT_GE(test::contrastOnBlack(text.color), 4.5) << name << " " << text.text.toStdString();
        // The list holds pointers, so neither of the recorded lists is copied.
        for (const auto* rects : {&painter.fills, &painter.outlines}) {
            for (const auto& rect : *rects) {
                // Black on black has a contrast of 1 and would fail, though it is the red outline
                // around it that shows the column.
                if (rect.color == kBlack) continue;  // the inside of a hollow column
                EXPECT_GE(test::contrastOnBlack(rect.color), 3.0) << name << " " << rect.color.name().toStdString();
            }
        }
    };
    panes.price.prepare(kView);
    check(panes.price, "price");
    for (const int32_t tag : tags) {
        auto pane = IndicatorPane::forMenuTag(tag, panes.columns, panes.price);
        // The title is given before prepare, so that it can be met among the recorded texts.
        pane->setTitle(pane->name());
        pane->prepare(kView);
        check(*pane, pane->name());
        // No bar, one in the middle and the newest: the colours are checked both for bare labels
        // and for labels with values.
        for (const int32_t bar : {-1, 150, 299}) {
            for (const ReadOutItem& item : pane->readOut(bar))
                EXPECT_GE(test::contrastOnBlack(item.color), 4.5) << pane->name() << " " << item.text.toStdString();
        }
    }
}

// ---- the columns shared by the panes -----------------------------------------------------

TEST(SharedBarColumnsTest, OneDataChangeBuildsTheColumnsOnceForEveryPane) {
    Panes panes;
    // Made while there are no bars, so it must be fed along with the other two.
    auto indicator = IndicatorPane::forMenuTag(20, panes.columns, panes.price);
    const auto bars = wavy(100);
    const auto feed = [&](auto step) {
        step(static_cast<KLinePane&>(panes.price));
        step(static_cast<KLinePane&>(*indicator));
        step(static_cast<KLinePane&>(*panes.volume));
    };
    feed([&](KLinePane& pane) { pane.addData(std::span(bars).first(99)); });
    EXPECT_EQ(panes.columns.rebuilds(), 1);
    feed([&](KLinePane& pane) { pane.addData(std::span(bars).last(1)); });
    EXPECT_EQ(panes.columns.rebuilds(), 2);
    _tKLine changed = bars.back();
    changed.closePrice += 7;
    feed([&](KLinePane& pane) { pane.updateLastData(changed); });
    EXPECT_EQ(panes.columns.rebuilds(), 3);
    // Bar 99 has base 10000 + 182 - 116 = 10066 and closes at 10046; after the change the column
    // must read 10053.
    EXPECT_EQ(panes.columns.columns().close().getIntAtIndex(99), static_cast<int32_t>(changed.closePrice));
    // The indicator follows the changed bar as a full computation would.
    SharedBarColumns own;
    // Separate columns again, so the reference lines come from one computation over the final
    // bars, while the indicator above got there by load, append and change.
    PricePane source{own};
    auto copy = bars;
    copy.back() = changed;
    source.addData(copy);
    auto reference = IndicatorPane::forMenuTag(20, own, source);
    for (int32_t line = 0; line < 3; ++line)
        EXPECT_EQ(indicator->compute().series(line).getArray(), reference->compute().series(line).getArray());
}

// A long history as the chart tells it, in parts to all three panes in turn, leaves every
// pane with what the history told at once gives: the same bars and window, the same
// averages and indicator lines, the same scale labels. Every indicator, over three parts.
TEST(SharedBarColumnsTest, AHistoryToldInPartsComputesWhatItComputesToldAtOnce) {
    // Two full parts and a remainder of 777, so joins between parts fall inside the series. An
    // average or a smoothed line that lost its state at a join would differ from there on.
    const std::vector<_tKLine> history = wavy(static_cast<int32_t>(2 * kHistoryPart + 777));
    const int32_t tags[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 20, 26, 47};
    const auto texts = [](const KLinePaneWindow& pane) {
        std::vector<QString> shown;
        for (const auto& text : paintOf(pane).texts) shown.push_back(text.text);
        return shown;
    };
    for (const int32_t tag : tags) {
        SCOPED_TRACE("tag " + std::to_string(tag));
        Panes atOnce;
        auto indicatorAtOnce = IndicatorPane::forMenuTag(tag, atOnce.columns, atOnce.price);
        // The indicator is told before the volume pane here and after it in the parted run, so the
        // result must not depend on which of the two comes first.
        for (KLinePane* pane : std::initializer_list<KLinePane*>{&atOnce.price, indicatorAtOnce.get(), atOnce.volume.get()})
            pane->addData(history);
        Panes inParts;
        auto indicatorInParts = IndicatorPane::forMenuTag(tag, inParts.columns, inParts.price);
        appendToPanes({&inParts.price, inParts.volume.get(), indicatorInParts.get()}, history);

        // Fatal on a mismatch, as comparing windows and lines means nothing when the panes hold
        // different numbers of bars.
        ASSERT_EQ(inParts.price.dataNum(), atOnce.price.dataNum());
        EXPECT_EQ(inParts.price.firstLineIndex(), atOnce.price.firstLineIndex());
        EXPECT_EQ(indicatorInParts->firstLineIndex(), indicatorAtOnce->firstLineIndex());
        EXPECT_EQ(inParts.volume->firstLineIndex(), atOnce.volume->firstLineIndex());
        for (int32_t k = 0; k < inParts.price.averages().avCount(); ++k)
            EXPECT_EQ(inParts.price.averages().averageSeries(k).getArray(), atOnce.price.averages().averageSeries(k).getArray());
        // Guards the loop below, which uses the line count of one pane to index the other.
        ASSERT_EQ(indicatorInParts->compute().seriesCount(), indicatorAtOnce->compute().seriesCount());
        for (int32_t line = 0; line < indicatorAtOnce->compute().seriesCount(); ++line)
            EXPECT_EQ(indicatorInParts->compute().series(line).getArray(), indicatorAtOnce->compute().series(line).getArray())
                << "line " << line;
        // The volume panes are left out because their texts are not compared.
        for (KLinePaneWindow* pane : std::initializer_list<KLinePaneWindow*>{&atOnce.price, indicatorAtOnce.get(), &inParts.price, indicatorInParts.get()})
            pane->prepare(kView);
        // Labels are derived from the visible range, so equal texts show that both panes arrived
        // at the same scale.
        EXPECT_EQ(texts(inParts.price), texts(atOnce.price));
        EXPECT_EQ(texts(*indicatorInParts), texts(*indicatorAtOnce));
    }
}

}  // namespace
}  // namespace nuvela

namespace nuvela {
namespace {

// The batched lines and outlines cover exactly the pixels of the one-by-one operations.
TEST(ChartPainterBatchTest, BatchesPaintTheSamePixelsAsSingleOperations) {
    // Lines drawn down, up, across and at a slant, and one at x 12.6, where rounding decides the
    // pixel column. The rectangles include one 2 px square and one 1 px wide, where opposite edges
    // lie close together.
    const QVector<QLineF> lines{{10, 5, 10, 40}, {20, 40, 20, 5}, {5, 50, 60, 50}, {3, 3, 30, 20}, {12.6, 7, 12.6, 19}};
    const QVector<QRectF> rects{{30, 10, 7, 20}, {40, 10, 2, 2}, {50, 10, 1, 9}};
    const auto render = [&](bool batched) {
        QImage image(80, 80, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        QtChartPainter chart(painter);
        // Both branches draw the lines before the rectangles. The slanted line ends at (30, 20),
        // on the left edge of the first rectangle, so the order decides the colour there and has
        // to be the same.
        if (batched) {
            chart.strokeLines(lines, Qt::red, 1);
            chart.strokeRects(rects, Qt::cyan);
        } else {
            for (const QLineF& line : lines) chart.strokeLine(line.p1(), line.p2(), Qt::red, 1, {});
            for (const QRectF& rect : rects) chart.strokeRect(rect, Qt::cyan);
        }
        return image;
    };
    const QImage single = render(false);
    const QImage batched = render(true);
    int32_t differing = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            if (single.pixel(x, y) == batched.pixel(x, y)) continue;
            ++differing;
            // std::hex comes after the coordinates, so these stay decimal and the two pixel values
            // are in hexadecimal.
            ADD_FAILURE() << x << "," << y << " " << std::hex << single.pixel(x, y) << " " << batched.pixel(x, y);
        }
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace nuvela

namespace nuvela {
namespace {

// The three panes of a chart see one copy of the bars; a pane sees a bar only once it was
// told of it; appending bar after bar moves the copy only now and then (the store grows
// geometrically), so a bar costs the same however many are held.
TEST(SharedBarColumnsTest, ThePanesHoldOneCopyOfTheBarsAndAppendsMoveItRarely) {
    Panes panes;
    auto indicator = IndicatorPane::forMenuTag(20, panes.columns, panes.price);
    const std::array<KLinePane*, 3> inOrder{&panes.price, indicator.get(), panes.volume.get()};
    const auto all = wavy(5000);
    for (KLinePane* pane : inOrder) pane->addData(std::span(all).first(100));
    EXPECT_EQ(panes.columns.size(), 100);
    // Equal addresses prove one copy; equal contents would not.
    EXPECT_EQ(panes.price.records().data(), panes.volume->records().data());
    EXPECT_EQ(panes.price.records().data(), indicator->records().data());

    // Collects the different addresses the store has had; its size bounds how often the bars were
    // seen to move.
    std::set<const IndicatorBar*> places{panes.price.records().data()};
    for (std::size_t n = 100; n < all.size(); ++n) {
        panes.price.addData(std::span(all).subspan(n, 1));
        // The shared store already holds bar n, but the volume pane still reports n bars until it
        // is told itself. A pane that counted from the store would show a bar ahead of its own
        // window and computations.
        ASSERT_EQ(panes.volume->dataNum(), static_cast<int32_t>(n)) << "told of the bar only after the price pane";
        indicator->addData(std::span(all).subspan(n, 1));
        panes.volume->addData(std::span(all).subspan(n, 1));
        places.insert(panes.price.records().data());
    }
    EXPECT_EQ(panes.columns.size(), 5000);
    // Doubling from 100 passes 200, 400, 800, 1600, 3200 and 6400: six moves, seven places. A
    // store that grew by one bar at a time could move thousands of times.
    EXPECT_LE(places.size(), 8u);  // 100 -> 5000 bars: a handful of moves, not one per bar
    for (const KLinePane* pane : inOrder) EXPECT_EQ(pane->dataNum(), 5000);
    EXPECT_EQ(panes.volume->records().back().time, all.back().time);

    // A changed newest bar told to every pane is applied once and seen by all.
    _tKLine changed = all.back();
    changed.closePrice += 11;
    // The call carries the finished bar and not a difference, so telling three panes leaves the
    // close 11 higher, not 33.
    for (KLinePane* pane : inOrder) pane->updateLastData(changed);
    EXPECT_EQ(panes.volume->records().back().closePrice, changed.closePrice);
    EXPECT_EQ(panes.columns.columns().close().getIntAtIndex(4999), static_cast<int32_t>(changed.closePrice));

    // A history that starts again is taken afresh by each pane in turn.
    for (KLinePane* pane : inOrder) pane->clearData();
    for (KLinePane* pane : inOrder) pane->addData(std::span(all).first(30));
    for (const KLinePane* pane : inOrder) EXPECT_EQ(pane->dataNum(), 30);
    EXPECT_EQ(panes.columns.size(), 30);
}

}  // namespace
}  // namespace nuvela

namespace nuvela {
namespace {

enum class PaintScope { Whole, Part };

// A 1000 x 200 picture of the drawing clipped to a part: painted whole, or asked for that
// part alone (what a part repaint does).
QImage paintedWithin(const PaneDrawing& drawing, const QRect& part, PaintScope scope) {
    QImage image(1000, 200, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // The clip is set for both scopes, so pixels outside the part stay black in both pictures and
    // the images can be compared as a whole. Any difference then comes from an element that was
    // wrongly skipped or cut.
    painter.setClipRect(part);
    QtChartPainter chart(painter);
    if (scope == PaintScope::Whole) drawing.paint(chart);
    else drawing.paint(chart, part);
    return image;
}

// A repaint of part of a pane draws there what a full paint draws, dashed grid lines
// included (they are cut to the part, their dashes kept in place).
TEST(PaneDrawingTest, APartRepaintDrawsWhatTheFullPaintDrawsThere) {
    PaneDrawing drawing;
    // The four dashed lines run right, left, down and up. Dashes are counted from the starting
    // point, so cutting a line at the part's edge must keep the pattern's phase, whichever end is
    // cut.
    drawing.dashed({60, 40.5}, {997, 40.5});
    drawing.dashed({990, 80}, {61, 80});
    drawing.dashed({300, 10}, {300, 190});
    drawing.dashed({310, 190}, {310, 13});
    drawing.line({70, 30}, {900, 150}, kRed);
    drawing.fill(QRectF(500, 100, 3, 40), kCyan);
    // The whole picture, a narrow strip, a low band around the line at y 40.5, a box that holds
    // pieces of both vertical lines, and the last 4 columns, where the first line ends at x 997.
    const QRect parts[] = {{0, 0, 1000, 200}, {633, 0, 17, 200}, {0, 35, 1000, 10}, {287, 50, 40, 77}, {996, 0, 4, 200}};
    for (const QRect& part : parts) {
        SCOPED_TRACE(part.x());
        EXPECT_TRUE(paintedWithin(drawing, part, PaintScope::Whole) == paintedWithin(drawing, part, PaintScope::Part));
    }
}

// Batches of bars drawn left to right are searched by position in a part repaint: what it
// draws must still be what the full paint draws there, with a wide element early in the
// batch that reaches far right, a batch drawn right to left, and elements rewritten in
// place, one of them moved out of its order.
TEST(PaneDrawingTest, APartRepaintOfBarsInOrderDrawsWhatTheFullPaintDrawsThere) {
    PaneDrawing drawing;
    // This line takes place 0 in the batch, so the wick of bar i is at place i + 1, while its body
    // is at place i.
    std::vector<QLineF> wicks{{QLineF(62, 20, 640, 120)}};  // a slanted line over most bars
    std::vector<QRectF> bodies;
    for (int i = 0; i < 300; ++i) {
        const qreal x = 64 + 3 * i;
        wicks.emplace_back(x + 1, 40 + i % 50, x + 1, 90 + i % 40);
        bodies.emplace_back(x, 60 + i % 30, 2, 10 + i % 20);
    }
    std::vector<QLineF> backwards;
    // From x 950 down to 59, so a search that relies on rising positions would go wrong in this
    // batch.
    for (int i = 0; i < 100; ++i) backwards.emplace_back(950 - 9 * i, 150, 955 - 9 * i, 180 - i % 25);
    // The returned places let single elements be replaced later without building the batch again.
    const PaneDrawing::Place wickPlace = drawing.lines(wicks, kRed);
    const PaneDrawing::Place bodyPlace = drawing.fills(bodies, kCyan);
    drawing.lines(backwards, kGreen);
    // The newest wick and body change in place; a wick in the middle moves to the far right.
    drawing.replaceLine(wickPlace.at(300), QLineF(962, 10, 962, 190));
    drawing.replaceRect(bodyPlace.at(299), QRectF(961, 20, 3, 150));
    // Place 150 is the wick of bar 149 at x 512. At 980 it lies right of all that follow it, so
    // the batch is no longer sorted and the search has to allow for that.
    drawing.replaceLine(wickPlace.at(150), QLineF(980, 5, 990, 195));
    // The strip at 600 is crossed by the slanted line that starts at 62, which a search by left
    // edges alone would miss. 958 holds the rewritten newest bar and 975 the moved wick; the strip
    // up to 63 holds the slanted line's start and the end of the backwards batch.
    const QRect parts[] = {{0, 0, 1000, 200}, {600, 0, 9, 200}, {958, 0, 8, 200}, {975, 0, 25, 200},
                           {100, 0, 3, 200},  {630, 0, 40, 50}, {0, 0, 63, 200},  {500, 150, 30, 40}};
    for (const QRect& part : parts) {
        SCOPED_TRACE(part.x());
        EXPECT_TRUE(paintedWithin(drawing, part, PaintScope::Whole) == paintedWithin(drawing, part, PaintScope::Part));
    }
}

}  // namespace
}  // namespace nuvela
