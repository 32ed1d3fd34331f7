// The tick chart: its prepared drawing (boxes, grid, true scale labels, time labels)
// recorded through a painter, and the chart widget on the offscreen platform fed with real
// reply and push frames (parsed by the messages' own parsers): answers taken and dropped,
// product change, wheel, keys, drag and the cross-hair box. Registered under TZ=UTC and
// TZ=Asia/Shanghai.
#include "charts/TLineSecView.h"
#include "charts/TickScene.h"

#include "MessageFrames.h"
#include "charts/kit/ChartTimeText.h"
#include "charts/kit/LeftDetView.h"
#include "marketday/WireClock.h"
#include "charts/support/AxisCursorChecks.h"
#include "charts/support/ChartWidths.h"
#include "charts/support/RecordingChartPainter.h"
#include "foundation/catalogue/APData.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/QuoteFieldId.h"
#include "quote/messages/TQuoteHisV3.h"
#include "quote/messages/TQuoteReqPriceTable.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "shell/kit/APProgressIndicator.h"
#include "support/protocol/QuoteReplyFrames.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace nuvela {
namespace {

using testing_charts::RecordingChartPainter;

constexpr int32_t kCode = 321;
constexpr int64_t kClose = 39900;

int64_t at(int32_t hour, int32_t minute, int32_t second = 0) {
    return WireClock::startOfDay(WireClock::dayOfDate(2026, 12, 10)) + hour * 3600 + minute * 60 + second;
}

// The reference record, then `deals` deals 3 s apart from 09:00:00, 1 to 9 lots each.
std::vector<_tAcceptDailyHQ> dayAnswer(int deals, int64_t base = 40000) {
    std::vector<_tAcceptDailyHQ> records{{at(8, 59), 0, 8000, kClose, 0, 0, 0, 0, 0}};
    int64_t volume = 0;
    for (int i = 0; i < deals; ++i) {
        volume += 1 + (i * 7) % 9;
        records.push_back({at(9, 0) + 3 * i, volume, 8000 + i, base + (i * 13) % 41 - 20, -2, 1, 1, 5, 6});
    }
    return records;
}

TickChartData loaded(const std::vector<_tAcceptDailyHQ>& answer) {
    TickChartData data;
    EXPECT_TRUE(data.loadHistory(answer, 0));
    return data;
}

// ---- the prepared drawing -------------------------------------------------------------------

TEST(TickScene, SeriesStayInsideTheirBoxesAndTheNewestDealEndsTheLine) {
    const TickChartData data = loaded(dayAnswer(500));
    RecordingChartPainter painter;
    painter.widthPerCharacter = 6;
    TickScene scene;
    scene.prepare(data, QSizeF(1124, 860), "IF2612--tick", 0, painter);
    ASSERT_EQ(scene.pricePoints().size(), 190);
    ASSERT_EQ(scene.volumeBars().size(), 189);  // the window's first deal has no bar
    const QPointF last = scene.pricePoints().back();
    EXPECT_DOUBLE_EQ(last.x(), scene.xOfTick(499));
    EXPECT_DOUBLE_EQ(last.y(), scene.yOfPrice(data.ticks().back().newPrice));
    EXPECT_LT(last.x(), scene.right());
    for (const QPointF& p : scene.pricePoints()) {
        EXPECT_GE(p.y(), scene.priceTop());
        EXPECT_LE(p.y(), scene.priceBottom());
    }
    for (const QLineF& bar : scene.volumeBars()) {
        EXPECT_GE(std::min(bar.y1(), bar.y2()), scene.volumeTop());
        EXPECT_EQ(std::max(bar.y1(), bar.y2()), scene.volumeBottom());
    }
    EXPECT_EQ(scene.tickAt(scene.xOfTick(400)), 400);
    EXPECT_EQ(scene.tickAt(scene.left() - 1), std::nullopt);
    EXPECT_EQ(scene.tickAt(scene.right() + 1), std::nullopt);
}

// With more deals than pixels, each pixel column is drawn once: its line covers every
// deal of the column and its bar is the column's tallest.
TEST(TickScene, AWholeDayZoomedOutIsDrawnByPixelColumns) {
    TickChartData data = loaded(dayAnswer(20000));
    while (data.zoom(-1)) {
    }
    ASSERT_EQ(data.windowCount(), 20000);
    RecordingChartPainter painter;
    TickScene scene;
    scene.prepare(data, QSizeF(1124, 860), "t", 0, painter);
    const qreal width = scene.right() - scene.left();
    EXPECT_LE(scene.pricePoints().size(), 4 * (width + 1));
    EXPECT_LE(scene.volumeBars().size(), width + 1);
    struct Column {
        qreal high = 1e9, low = -1e9, bar = 1e9;
    };
    std::map<qreal, Column> columns;
    for (const QPointF& p : scene.pricePoints()) {
        Column& c = columns[p.x()];
        c.high = std::min(c.high, p.y());
        c.low = std::max(c.low, p.y());
    }
    for (const QLineF& bar : scene.volumeBars()) columns[bar.x1()].bar = std::min(columns[bar.x1()].bar, bar.y2());
    const qreal volumeRange = static_cast<qreal>(scene.volumeStep() * TickScene::kVolumeRows);
    for (int32_t i = 0; i < data.count(); ++i) {
        const qreal x = std::floor(scene.xOfTick(i)) + 0.5;
        ASSERT_EQ(columns.count(x), 1u) << i;
        const Column& c = columns[x];
        const qreal y = scene.yOfPrice(data.ticks()[static_cast<std::size_t>(i)].newPrice);
        EXPECT_GE(y, c.high - 1e-9);
        EXPECT_LE(y, c.low + 1e-9);
        if (i > 0 && data.tickVolume(i) > 0) {
            const qreal top = scene.volumeBottom() - data.tickVolume(i) * (scene.volumeBottom() - scene.volumeTop()) / volumeRange;
            EXPECT_LE(c.bar, top + 1e-9);
        }
    }
}

// The dense layout, column by column, is exactly the one of every tick taken in turn: the
// same points and bars, to the last bit, for widths and windows whose ticks per pixel are
// whole, fractional and uneven, and for a window that starts past the day's first deal.
TEST(TickScene, ADenseWindowIsLaidOutExactlyAsTickByTick) {
    struct Case {
        qreal width;
        int deals;
        int narrowings;  // zoom steps in from the whole day: the window starts later
    };
    for (const Case& c : {Case{1124, 20000, 0}, Case{700, 3001, 0}, Case{1441, 30000, 7}, Case{333, 9999, 100}}) {
        SCOPED_TRACE(c.deals);
        TickChartData data = loaded(dayAnswer(c.deals));
        while (data.zoom(-1)) {
        }
        for (int n = 0; n < c.narrowings; ++n) data.zoom(1);
        RecordingChartPainter painter;
        TickScene scene;
        scene.prepare(data, QSizeF(c.width, 860), "t", 0, painter);
        ASSERT_LT(scene.step() * 2, 1) << "a dense window";

        QVector<QPointF> points;
        QVector<QLineF> bars;
        const qreal volumeRange = static_cast<qreal>(scene.volumeStep() * TickScene::kVolumeRows);
        const auto barTop = [&](int64_t volume) {
            return volume > 0 && volumeRange > 0
                       ? scene.volumeBottom() - static_cast<qreal>(volume) * (scene.volumeBottom() - scene.volumeTop()) / volumeRange
                       : scene.volumeBottom() - 1;
        };
        const int32_t first = data.first();
        for (int32_t k = 0; k < data.windowCount();) {
            const qreal x = std::floor(scene.xOfTick(first + k)) + 0.5;
            const qreal firstY = scene.yOfPrice(data.ticks()[static_cast<std::size_t>(first + k)].newPrice);
            qreal high = firstY, low = firstY, last = firstY;
            int64_t tallest = 0;
            bool hasBar = false;
            for (; k < data.windowCount() && std::floor(scene.xOfTick(first + k)) + 0.5 == x; ++k) {
                last = scene.yOfPrice(data.ticks()[static_cast<std::size_t>(first + k)].newPrice);
                high = std::min(high, last);
                low = std::max(low, last);
                if (k > 0) {
                    tallest = std::max(tallest, data.tickVolume(first + k));
                    hasBar = true;
                }
            }
            points << QPointF(x, firstY) << QPointF(x, high) << QPointF(x, low) << QPointF(x, last);
            if (hasBar) bars << QLineF(x, scene.volumeBottom(), x, barTop(tallest));
        }
        ASSERT_EQ(scene.pricePoints().size(), points.size());
        for (qsizetype i = 0; i < points.size(); ++i) {
            ASSERT_EQ(scene.pricePoints()[i].x(), points[i].x()) << i;
            ASSERT_EQ(scene.pricePoints()[i].y(), points[i].y()) << i;
        }
        EXPECT_EQ(scene.volumeBars(), bars);
    }
}

TEST(TickScene, GridRowsFollowTheHeight) {
    struct Case {
        qreal height;
        int32_t rows;
    } cases[] = {{500, 12}, {860, 30}, {100, 1},
                 // A short chart keeps its price box a usable height (the volume box gives way):
                 // 120 px, six rows.
                 {260, 6}};
    const TickChartData data = loaded(dayAnswer(50));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        RecordingChartPainter painter;
        TickScene scene;
        scene.prepare(data, QSizeF(800, c.height), "t", 0, painter);
        EXPECT_EQ(scene.rows(), c.rows);
        if (c.height >= 360) {  // the price box to H - 220
            EXPECT_DOUBLE_EQ(scene.rowHeight(), (c.height - 240) / c.rows);
        }
        scene.paint(painter);  // a chart too low for its boxes still paints
        EXPECT_FALSE(painter.lines.empty());
    }
}

// Every price label names the price at the height it stands at, and the line stays between
// the outer labels; percentages are against the previous close once the quote has one.
TEST(TickScene, PriceLabelsAreThePricesOfTheirRows) {
    struct Case {
        const char* name;
        int deals;
        int64_t base;
        bool withClose;
    } cases[] = {{"wandering", 500, 40000, false}, {"with previous close", 500, 40000, true},
                 {"a narrow range", 3, 40000, false}, {"flat", 1, 40000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TickChartData data;
        if (c.withClose) {
            _tCurrentHQ quote;
            quote.CodeIndex = kCode;
            quote.UpdateTime = at(9, 0);
            quote.Fore_Close_Price = kClose;
            data.noteSnapshot(quote);
        }
        ASSERT_TRUE(data.loadHistory(dayAnswer(c.deals, c.base), 0));
        RecordingChartPainter painter;
        painter.widthPerCharacter = 6;
        TickScene scene;
        scene.prepare(data, QSizeF(1124, 860), "t", 0, painter);
        ASSERT_GT(scene.priceStep(), 0);
        int priceLabels = 0;
        for (const TickScene::Text& text : scene.texts()) {
            if (text.topLeft.x() >= scene.left() || text.topLeft.y() > scene.priceBottom() || text.topLeft.y() < 5) continue;
            bool number = false;
            const int64_t price = text.text.toLongLong(&number);
            if (!number) continue;
            ++priceLabels;
            EXPECT_NEAR(text.topLeft.y() + 8, scene.yOfPrice(price), 1e-6) << text.text.toStdString();
            EXPECT_LE(text.topLeft.x() + 6 * text.text.size(), scene.left());  // ends before the box
        }
        EXPECT_EQ(priceLabels, scene.rows() + 1);
        EXPECT_GE(scene.yOfPrice(data.scale().maxPrice), scene.priceTop());
        EXPECT_LE(scene.yOfPrice(data.scale().minPrice), scene.priceBottom());
        // The middle row's percentage.
        const auto middle = std::find_if(scene.texts().begin(), scene.texts().end(), [&](const TickScene::Text& t) {
            return t.topLeft.x() > scene.right() && std::abs(t.topLeft.y() + 8 - scene.yOfPrice(data.scale().basePrice)) < 1e-6;
        });
        ASSERT_NE(middle, scene.texts().end());
        const double expected = c.withClose ? (data.scale().basePrice - kClose) * 100.0 / kClose : 0.0;
        // With the decimals the scale needs (these rows are one or two price units apart).
        const auto decimals = static_cast<int>(middle->text.size() - middle->text.indexOf('.') - 2);
        EXPECT_GE(decimals, 2);
        EXPECT_EQ(middle->text, QString::asprintf("%.*f%%", decimals, expected));
    }
}

// A day whose rows are a tick apart (gold at 400.00, a tick of 0.02 is 0.005 %; a stock at
// 1500.00, a cent) writes its percent scale with the decimals that keep every row apart,
// each label the percentage of the price beside it; an ordinary day keeps two decimals.
TEST(TickScene, NeighbouringPercentLabelsNeverReadTheSame) {
    struct Case {
        const char* name;
        int64_t close;  // 0: no quote, the rows show their distance from the middle
        int64_t price;  // the deals wander `spread` units about it
        int64_t spread;
        int decimals;
    } cases[] = {{"gold, a tick a row", 40000, 39924, 20, 3},
                 {"gold without a quote", 0, 40000, 20, 3},
                 {"a stock, a cent a row", 150000, 150020, 10, 4},
                 {"an ordinary day", 40000, 40100, 300, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TickChartData data;
        if (c.close != 0) {
            _tCurrentHQ quote;
            quote.CodeIndex = kCode;
            quote.UpdateTime = at(9, 0);
            quote.Fore_Close_Price = c.close;
            data.noteSnapshot(quote);
        }
        std::vector<_tAcceptDailyHQ> answer{{at(8, 59), 0, 8000, c.close, 0, 0, 0, 0, 0}};
        for (int i = 0; i < 300; ++i)
            answer.push_back({at(9, 0) + 3 * i, i + 1, 8000, c.price + (i * 13) % (2 * c.spread + 1) - c.spread, 0, 0, 0, 0, 0});
        ASSERT_TRUE(data.loadHistory(answer, 0));
        RecordingChartPainter painter;
        TickScene scene;
        scene.prepare(data, QSizeF(1124, 860), "t", 2, painter);
        // Price and percent labels by their rows, top to bottom.
        std::map<qreal, QString> prices, percents;
        for (const TickScene::Text& text : scene.texts()) {
            if (text.topLeft.y() < scene.priceTop() - 10 || text.topLeft.y() > scene.priceBottom()) continue;
            if (text.topLeft.x() > scene.right()) percents[text.topLeft.y()] = text.text;
            else if (text.topLeft.x() < scene.left() && text.text.contains('.')) prices[text.topLeft.y()] = text.text;
        }
        ASSERT_EQ(percents.size(), static_cast<std::size_t>(scene.rows() + 1));
        const int64_t middle = data.scale().basePrice;
        std::string previous;
        for (const auto& [y, percent] : percents) {
            SCOPED_TRACE(percent.toStdString());
            EXPECT_NE(percent.toStdString(), previous);
            previous = percent.toStdString();
            ASSERT_TRUE(percent.endsWith('%'));
            EXPECT_EQ(percent.size() - percent.indexOf('.') - 2, c.decimals);
            ASSERT_TRUE(prices.count(y));
            const auto price = std::llround(prices[y].toDouble() * 100);
            const double truePercent = c.close != 0 ? (price - c.close) * 100.0 / c.close
                                                    : std::llabs(price - middle) * 100.0 / middle;
            EXPECT_LE(std::abs(percent.chopped(1).toDouble() - truePercent), 0.5 * std::pow(10.0, -c.decimals) + 1e-9);
        }
    }
}

TEST(TickScene, VolumeLabelsAreWholeLotsAtTheirRows) {
    // Deals of one lot each: the top label reads 4 and a one-lot bar reaches the first row.
    std::vector<_tAcceptDailyHQ> answer{{at(8, 59), 0, 0, 100, 0, 0, 0, 0, 0}};
    for (int i = 1; i <= 20; ++i) answer.push_back({at(9, 0, i), i, 0, 100 + i % 3, 0, 0, 0, 0, 0});
    const TickChartData data = loaded(answer);
    RecordingChartPainter painter;
    TickScene scene;
    scene.prepare(data, QSizeF(800, 600), "t", 0, painter);
    std::vector<std::string> labels;
    for (const TickScene::Text& text : scene.texts()) {
        if (text.topLeft.y() >= scene.volumeTop() && text.topLeft.y() < scene.volumeBottom() &&
            text.topLeft.x() < scene.left()) {
            labels.push_back(text.text.toStdString());
        }
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    const qreal row = (scene.volumeBottom() - scene.volumeTop()) / 5;
    for (const QLineF& bar : scene.volumeBars()) EXPECT_DOUBLE_EQ(bar.y2(), scene.volumeBottom() - row);
}

TEST(TickScene, TimeLabelsShowTheExchangeClock) {
    struct Case {
        int deals;
        int spacing;  // seconds between deals
        std::vector<std::string> times;
    } cases[] = {
        // Minutes apart: hours and minutes.
        {100, 60, {"09:00", "09:14", "09:28", "09:42", "09:57", "10:11", "10:25"}},
        // A few minutes in all: the minutes would repeat, so the seconds show too.
        {100, 3, {"09:00:00", "09:00:42", "09:01:24", "09:02:06", "09:02:51", "09:03:33", "09:04:15"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spacing);
        std::vector<_tAcceptDailyHQ> answer{{at(8, 59), 0, 0, 100, 0, 0, 0, 0, 0}};
        for (int i = 0; i < c.deals; ++i) answer.push_back({at(9, 0) + c.spacing * i, i + 1, 0, 100 + i % 5, 0, 0, 0, 0, 0});
        const TickChartData data = loaded(answer);
        RecordingChartPainter painter;
        TickScene scene;
        scene.prepare(data, QSizeF(1124, 860), "t", 0, painter);
        std::vector<std::string> times;
        for (const TickScene::Text& text : scene.texts()) {
            if (text.topLeft.y() == scene.volumeBottom()) times.push_back(text.text.toStdString());
        }
        EXPECT_EQ(times, c.times);
    }
}

// A window of a deal a second labels its axis "HH:mm:ss", a label at each of the seven grid
// columns where they fit: from the full screen down to the least window width, no two labels
// touch ("21:00:0021:00:32" at 800 px); each stands centred on its column, the first on the
// plot's left edge.
TEST(TickScene, TheTimeAxisIsThinnedAsTheIntradayChartsSoThatNoTwoLabelsTouch) {
    std::vector<_tAcceptDailyHQ> answer{{at(20, 59), 0, 0, kClose, 0, 0, 0, 0, 0}};
    for (int i = 0; i < 190; ++i) answer.push_back({at(21, 0) + i, i + 1, 0, 40000 + i % 7, 0, 0, 0, 0, 0});
    const TickChartData data = loaded(answer);
    for (const int windowWidth : testing_charts::kWindowWidths) {
        SCOPED_TRACE(testing::Message() << "window width " << windowWidth);
        const QSize size = testing_charts::chartIn(windowWidth, 1000);
        RecordingChartPainter painter;
        painter.measuresFont = true;
        TickScene scene;
        scene.prepare(data, size, "t", 0, painter);
        testing_charts::expectAxisLabelsApart(scene.axisSpans(), size.width());
        const qreal column = (scene.right() - scene.left()) / TickScene::kColumns;
        for (const LabelPlace::Span& label : scene.axisSpans()) {
            const qreal columns = (label.left + label.width / 2 - scene.left()) / column;
            if (label.left > 0) {
                EXPECT_NEAR(columns, std::round(columns), 1e-6) << label.left;
            }
        }
        EXPECT_LE(scene.axisSpans().front().left, scene.left());
        // A wide chart has room for all seven.
        if (windowWidth == 1600) {
            EXPECT_EQ(scene.axisSpans().size(), std::size_t{TickScene::kColumns});
        }
    }
}

TEST(TickScene, AnEmptyChartDrawsOnlyTheFrameAndTheTitle) {
    RecordingChartPainter painter;
    TickScene scene;
    scene.prepare(TickChartData{}, QSizeF(800, 600), "empty", 0, painter);
    scene.paint(painter);
    ASSERT_EQ(painter.texts.size(), 1u);
    EXPECT_EQ(painter.texts[0].text, "empty");
    for (const auto& line : painter.lines) {
        EXPECT_TRUE(line.from.y() == line.to.y() || line.from.x() == 60 || line.from.x() == 740);  // no inner columns
        EXPECT_TRUE(line.dash.isEmpty());
    }
    EXPECT_EQ(painter.gradients.size(), 1u);
}

// ---- the widget -----------------------------------------------------------------------------

std::shared_ptr<Vesk3Event> answer(std::shared_ptr<Vesk3Request> request, const Bytes& frame,
                                   const std::shared_ptr<Vesk3Client>& client = nullptr) {
    return std::make_shared<Vesk3Event>(MessageFrames::receive(request, frame, client));
}

std::shared_ptr<Vesk3Event> snapshot(int64_t updateTime, int32_t code = kCode) {
    _tCurrentHQ quote;
    quote.CodeIndex = code;
    quote.UpdateTime = updateTime;
    quote.Fore_Close_Price = kClose;
    auto request = std::make_shared<TQuoteReqPriceTable>();
    request->addCode(code);
    return answer(request, QuoteReplyFrames::snapshotReply({quote}));
}

std::shared_ptr<Vesk3Event> history(const std::vector<_tAcceptDailyHQ>& records, int32_t code = kCode) {
    auto request = std::make_shared<TQuoteHisV3>();
    request->set_codeIndex(code);
    request->set_hisKind(TQuoteHisV3::kKindDeals);
    return answer(request, QuoteReplyFrames::historyReply(TQuoteHisV3::kKindDeals, 0, code, 0, records));
}

std::shared_ptr<Vesk3Event> push(int64_t time, int64_t volume, int32_t price, int32_t code = kCode,
                                 const std::shared_ptr<Vesk3Client>& client = nullptr) {
    const int32_t second = WireClock::secondOfDay(time);
    return answer(std::make_shared<TQuoteZipHQV3>(),
                  QuoteReplyFrames::fieldPush(second / 3600, second / 60 % 60, second % 60,
                                              {{code, QuoteFieldId::kVolume, static_cast<int32_t>(volume)},
                                               {code, QuoteFieldId::kLast, price}}),
                  client);
}

ProductPtr product(int32_t code, const std::string& name) {
    auto p = std::make_shared<ProductCodeV3>();
    p->setCodeIndex(static_cast<uint32_t>(code));
    p->setName(name);
    p->setDot(0);
    p->setProductCodeType(ProductCodeV3::kFutures);
    return p;
}

class TickChart : public ::testing::Test {
protected:
    void SetUp() override {
        copper = product(kCode, "CU2612");
        APData::getInstance().setCurrentSelectProductCode(copper);
        APData::getInstance().setTableCurrentHQ(nullptr);
        chart.resize(1124, 860);
        chart.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    }
    void TearDown() override { APData::getInstance().setCurrentSelectProductCode(nullptr); }

    void showProduct(const ProductPtr& p) {
        APData::getInstance().setCurrentSelectProductCode(p);
        chart.actionPerformed(kActionProductSelected, {}, p);
    }
    void loadDay(int deals) {
        showProduct(copper);
        chart.onEvent(snapshot(at(9, 0)));
        chart.onEvent(history(dayAnswer(deals)));
    }
    void wheel(int delta) {
        const QPointF at(500, 300);
        QWheelEvent event(at, chart.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&chart, &event);
    }
    std::pair<int32_t, int32_t> window() const { return {chart.data().first(), chart.data().end()}; }

    ProductPtr copper;
    TLineSecView chart;
};

TEST_F(TickChart, TakesTheFirstAnswerOfTheDayAfterAnActionOnly) {
    showProduct(copper);
    EXPECT_TRUE(chart.awaitingHistory());
    EXPECT_TRUE(chart.busyIndicator()->isVisible());
    chart.onEvent(history(dayAnswer(30), kCode + 1));  // another product's day
    EXPECT_TRUE(chart.awaitingHistory());
    EXPECT_TRUE(chart.data().empty());
    chart.onEvent(history(dayAnswer(500)));
    EXPECT_FALSE(chart.awaitingHistory());
    EXPECT_FALSE(chart.busyIndicator()->isVisible());
    EXPECT_EQ(chart.data().count(), 500);
    EXPECT_EQ(window(), std::make_pair(310, 500));
    chart.onEvent(history(dayAnswer(20)));  // an older request's answer
    EXPECT_EQ(chart.data().count(), 500);

    // A refresh keeps the day until its answer; an answer without any record leaves it.
    chart.actionPerformed(kActionRefresh, {}, {});
    EXPECT_EQ(chart.data().count(), 500);
    chart.onEvent(history({}));
    EXPECT_FALSE(chart.awaitingHistory());
    EXPECT_EQ(chart.data().count(), 500);
    // The reference record alone is a day without deals yet: a fresh day, as a page opened
    // then shows it, whose pushes make its deals.
    chart.actionPerformed(kActionRefresh, {}, {});
    chart.onEvent(history({dayAnswer(0)}));
    EXPECT_EQ(chart.data().count(), 0);
    EXPECT_TRUE(chart.data().dayLoaded());
}

TEST_F(TickChart, AnotherProductEmptiesTheChartAndIgnoresTheOldOnesEvents) {
    loadDay(200);
    ASSERT_EQ(chart.data().count(), 200);
    const ProductPtr zinc = product(kCode + 5, "ZN2612");
    showProduct(zinc);
    EXPECT_TRUE(chart.data().empty());
    EXPECT_FALSE(chart.data().hasQuote());
    chart.onEvent(history(dayAnswer(200)));  // the copper's
    chart.onEvent(snapshot(at(9, 0)));
    EXPECT_TRUE(chart.data().empty());
    EXPECT_FALSE(chart.data().hasQuote());
    EXPECT_TRUE(chart.awaitingHistory());
}

TEST_F(TickChart, AnotherProductHidesTheDetailBoxAndDropsItsDeal) {
    loadDay(100);
    const QPoint overTenth(static_cast<int>(chart.scene().xOfTick(10)), 200);
    QTest::mouseMove(&chart, overTenth);
    QTest::mouseClick(&chart, Qt::LeftButton, Qt::NoModifier, overTenth);
    ASSERT_FALSE(chart.detailBox()->isHidden());
    ASSERT_NE(chart.detailBox()->shownRecord().newPrice, 0);
    showProduct(copper);  // the same product again keeps it
    EXPECT_FALSE(chart.detailBox()->isHidden());
    showProduct(product(kCode + 5, "ZN2612"));
    EXPECT_TRUE(chart.detailBox()->isHidden());
    EXPECT_EQ(chart.detailBox()->shownRecord(), _tAcceptDailyHQ{});
    EXPECT_EQ(chart.detailBox()->referencePrice(), 0);
}

// The front holds no futures client here: a client it does not hold (a stock client, one
// replaced after a new logon) delivers nothing to a future of the same code.
TEST_F(TickChart, EventsOfAnotherClientAreNotTheProducts) {
    loadDay(50);
    const std::shared_ptr<Vesk3Client> stranger = Vesk3Client::newClient();
    const int64_t volume = chart.data().ticks().back().acceptVol;
    chart.onEvent(push(at(9, 30), volume + 5, 40111, kCode, stranger));
    EXPECT_EQ(chart.data().count(), 50);
    chart.onEvent(push(at(9, 30), volume + 5, 40111));
    EXPECT_EQ(chart.data().count(), 51);
    stranger->shutdown();
}

TEST_F(TickChart, LivePushesAppendAndTheWheelZoomsByWholeSteps) {
    loadDay(500);
    chart.onEvent(push(at(9, 30), chart.data().ticks().back().acceptVol + 5, 40111));
    EXPECT_EQ(chart.data().count(), 501);
    EXPECT_EQ(window(), std::make_pair(311, 501));

    struct Step {
        int delta;
        std::pair<int32_t, int32_t> window;
    } steps[] = {
        {0, {311, 501}},    // no vertical delta: nothing
        {120, {315, 501}},  // one step in
        {60, {315, 501}},   // half a step waits
        {60, {319, 501}},   // ... for its other half
        {-240, {311, 501}}, // two steps out
        {360, {323, 501}},
    };
    for (const Step& s : steps) {
        wheel(s.delta);
        EXPECT_EQ(window(), s.window) << s.delta;
        EXPECT_EQ(chart.scene().pricePoints().size(), s.window.second - s.window.first);
    }
    // The zoomed view keeps its width as deals come.
    int64_t volume = chart.data().ticks().back().acceptVol;
    for (int n = 1; n <= 20; ++n) chart.onEvent(push(at(9, 31, n), volume += 2, 40100 + n));
    EXPECT_EQ(window(), std::make_pair(343, 521));
}

TEST_F(TickChart, KeysAndDragsPanAndAPannedViewStays) {
    loadDay(500);
    chart.setFocus();
    QTest::keyClick(&chart, Qt::Key_Right);
    EXPECT_EQ(window(), std::make_pair(310, 500));
    QTest::keyClick(&chart, Qt::Key_Left);
    EXPECT_EQ(window(), std::make_pair(309, 499));
    QTest::keyClick(&chart, Qt::Key_Up);
    EXPECT_EQ(window(), std::make_pair(313, 499));
    QTest::keyClick(&chart, Qt::Key_Down);
    EXPECT_EQ(window(), std::make_pair(309, 499));

    // A drag of ten steps to the right shows ten earlier deals; it is no click.
    const qreal step = chart.scene().step();
    const QPoint from(600, 300);
    QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from.x() + 10 * step + 1, 300), chart.mapToGlobal(QPointF(from.x() + 10 * step + 1, 300)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&chart, &move);
    QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, QPoint(static_cast<int>(from.x() + 10 * step + 1), 300));
    EXPECT_EQ(window(), std::make_pair(299, 489));
    EXPECT_TRUE(chart.detailBox()->isHidden());

    int64_t volume = chart.data().ticks().back().acceptVol;
    for (int n = 1; n <= 20; ++n) chart.onEvent(push(at(9, 40, n), volume += 1, 40000));
    EXPECT_EQ(chart.data().count(), 520);
    EXPECT_EQ(window(), std::make_pair(299, 489));
}

TEST_F(TickChart, AClickTogglesTheCrossHairBoxWhichShowsTheDealsOwnVolume) {
    loadDay(100);  // all deals in the window, from the day's first
    const TickScene& scene = chart.scene();
    const QPoint overFirst(static_cast<int>(scene.xOfTick(0)), 200);
    QTest::mouseMove(&chart, overFirst);
    EXPECT_TRUE(chart.detailBox()->isHidden());
    EXPECT_EQ(chart.pointedTick(), 0);
    EXPECT_EQ(chart.detailBox()->shownRecord().acceptVol, 0);  // the day's first deal: no volume of its own
    EXPECT_EQ(chart.detailBox()->shownRecord().time, at(9, 0));
    QTest::mouseClick(&chart, Qt::LeftButton, Qt::NoModifier, overFirst);
    EXPECT_FALSE(chart.detailBox()->isHidden());

    const QPoint overTenth(static_cast<int>(chart.scene().xOfTick(10)), 200);
    QTest::mouseMove(&chart, overTenth);
    const _tAcceptDailyHQ& shown = chart.detailBox()->shownRecord();
    EXPECT_EQ(shown.time, chart.data().ticks()[10].time);
    EXPECT_EQ(shown.newPrice, chart.data().ticks()[10].newPrice);
    EXPECT_EQ(shown.acceptVol, chart.data().ticks()[10].acceptVol - chart.data().ticks()[9].acceptVol);
    EXPECT_EQ(chart.detailBox()->referencePrice(), kClose);  // the snapshot's previous close

    // The cross-hair is drawn through the deal while the box is shown.
    RecordingChartPainter painter;
    chart.paintChart(painter);
    const qreal x = chart.scene().xOfTick(10);
    EXPECT_TRUE(std::any_of(painter.lines.begin(), painter.lines.end(), [&](const auto& line) {
        return line.from.x() == x && line.to.x() == x && line.width == 1;
    }));
    QTest::mouseClick(&chart, Qt::LeftButton, Qt::NoModifier, overTenth);
    EXPECT_TRUE(chart.detailBox()->isHidden());
}

// The cross-hair's time over the window's first, a middle, the last-but-one and the last deal,
// on the narrowest chart the main window allows and on a wide one: the label lies whole
// inside the chart, centred under the cross-hair's line.
TEST_F(TickChart, TheCrossHairTimeStaysWholeInsideTheChartAtBothEdges) {
    loadDay(100);  // every deal in the window
    for (const int W : {testing_charts::kNarrowestChart, 1124}) {
        chart.resize(W, 860);
        const TickScene& scene = chart.scene();
        const auto pointAt = [&](int32_t tick) { return QPointF(scene.xOfTick(tick), 200); };
        if (chart.detailBox()->isHidden()) QTest::mouseClick(&chart, Qt::LeftButton, {}, pointAt(50).toPoint());
        ASSERT_FALSE(chart.detailBox()->isHidden());
        for (const int32_t tick : {0, 50, 98, 99}) {
            SCOPED_TRACE(testing::Message() << "deal " << tick << " at width " << W);
            QMouseEvent move(QEvent::MouseMove, pointAt(tick), chart.mapToGlobal(pointAt(tick)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&chart, &move);
            ASSERT_EQ(chart.pointedTick(), tick);
            RecordingChartPainter painter;
            painter.widthPerCharacter = 6.5;  // about the 10 px system font's digits
            chart.paintChart(painter);
            painter.expectCrossHairTime(ChartTimeText::format(chart.data().ticks()[tick].time, "HH:mm:ss"),
                                        scene.xOfTick(tick), W, chart.height());
        }
    }
}

// The cursor on every deal of the window, in the main window from the full screen down to the
// least size it allows: its time on the axis stands on a black box that hides whole every
// axis label it comes near and keeps clear of the others (never "113:32:15"); the axis
// labels never touch, and the title runs into no scale.
TEST_F(TickChart, TheCrossHairTimeCoversTheAxisLabelsBesideItAtEveryWindowSize) {
    loadDay(100);  // every deal in the window
    testing_charts::expectTheCursorTimeCoversTheAxisAtEveryWindowSize(
        chart, {.count = chart.data().count(),
                .axisLabels = [&] { return chart.scene().axisSpans(); },
                .pointAt = [&](int32_t tick) { return QPointF(chart.scene().xOfTick(tick), chart.scene().priceTop() + 10); },
                .cursorOn = [&](int32_t tick) { return chart.pointedTick() == tick; },
                .axisY = [&] { return chart.scene().volumeBottom(); }});
}

}  // namespace
}  // namespace nuvela
