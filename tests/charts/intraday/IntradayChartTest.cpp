// The intraday chart: its prepared drawing (boxes, scales, time axis) recorded through a
// painter, and the chart widget on the offscreen platform fed with real reply and push
// frames (parsed by the messages' own parsers). Registered under TZ=UTC and
// TZ=Asia/Shanghai.
#include "charts/IntradayScene.h"
#include "charts/TLineView.h"

#include "MessageFrames.h"
#include "charts/kit/ChartTimeText.h"
#include "charts/kit/LeftDetView.h"
#include "marketday/WireClock.h"
#include "charts/support/AxisCursorChecks.h"
#include "charts/support/ChartWidths.h"
#include "charts/support/RecordingChartPainter.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/Period.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/TQuoteHisV3.h"
#include "quote/messages/TQuoteReqPriceTable.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "shell/kit/APProgressIndicator.h"
#include "shell/kit/CocoaColor.h"
#include "support/protocol/QuoteReplyFrames.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace nuvela {
namespace {

using testing_charts::RecordingChartPainter;
using Windows = std::vector<std::pair<std::string, std::string>>;

const Windows kLunchBreak{{"09:00", "11:30"}, {"13:30", "15:00"}};
const Windows kNight{{"21:00", "02:30"}, {"09:00", "10:15"}, {"10:30", "11:30"}, {"13:30", "15:00"}};
constexpr int32_t kCode = 321;

int64_t at(int32_t hour, int32_t minute, int32_t second = 0, int32_t day = 10) {
    return WireClock::startOfDay(WireClock::dayOfDate(2026, 12, day)) + hour * 3600 + minute * 60 + second;
}

ProductPtr product(const Windows& windows, uint32_t dot = 1) {
    auto container = std::make_shared<Period>();
    std::vector<PeriodPtr> array;
    for (const auto& [start, stop] : windows) {
        auto window = std::make_shared<Period>();
        window->setStart(start);
        window->setStop(stop);
        array.push_back(window);
    }
    container->setArray(array);
    auto p = std::make_shared<ProductCodeV3>();
    p->setCodeIndex(kCode);
    p->setName("IF2612");
    p->setDot(dot);
    p->setPeriod(container);
    return p;
}

_tAcceptMinHQ record(int64_t time, int64_t price, int64_t volume, int64_t hold = 8000) {
    _tAcceptMinHQ r;
    r.time = time;
    r.newPrice = price;
    r.acceptVol = volume;
    r.holdVol = hold;
    r.avPriceDif = -2;
    return r;
}

// The history answer of a day: the reference record, then one record a minute from `from`
// to `to` (wire times, both included) with a wandering price and growing volume.
std::vector<_tAcceptMinHQ> day(int64_t from, int64_t to, int64_t base = 40000, bool flat = false) {
    std::vector<_tAcceptMinHQ> records{record(from - 3600, base, 0, 0)};
    int64_t volume = 0;
    for (int64_t t = from; t <= to; t += 60) {
        const int64_t k = (t - from) / 60;
        volume += flat ? 0 : 5 + (k * 37) % 90 + (k % 97 == 0 ? 900 : 0);
        records.push_back(record(t, flat ? base : base + (k * 13) % 120 - 70, volume, flat ? 8000 : 8000 + k % 50));
    }
    return records;
}

IntradayMinutes loaded(const Windows& windows, const std::vector<_tAcceptMinHQ>& records) {
    IntradayMinutes minutes{SessionLayout(windows)};
    minutes.loadHistory(records, 0);
    return minutes;
}

std::vector<std::string> texts(const std::vector<SceneText>& items) {
    std::vector<std::string> out;
    for (const SceneText& item : items) out.push_back(item.text.toStdString());
    return out;
}

// ---- the prepared drawing -------------------------------------------------------------------

TEST(IntradayScene, LinesAndBarsStayInsideTheirBoxes) {
    struct Case {
        const char* name;
        Windows windows;
        std::vector<_tAcceptMinHQ> records;
        QSizeF size;
    } cases[] = {
        {"lunch break, full day", kLunchBreak, day(at(9, 0), at(15, 0)), QSizeF(1440 - 316, 860)},
        {"night product to 13:45", kNight, day(at(21, 0, 0, 9), at(13, 45)), QSizeF(684, 500)},
        {"flat day", kLunchBreak, day(at(9, 0), at(10, 30), 40000, true), QSizeF(800, 600)},
        {"no previous close", kLunchBreak, day(at(9, 0), at(9, 40), 0), QSizeF(800, 600)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IntradayMinutes minutes = loaded(c.windows, c.records);
        ASSERT_GT(minutes.count(), 0);
        RecordingChartPainter painter;
        painter.widthPerCharacter = 6;
        IntradayScene scene;
        scene.prepare(minutes, c.size, "t", 1, painter);
        for (const QLineF& bar : scene.volumeBars()) {
            EXPECT_GE(std::min(bar.y1(), bar.y2()), scene.volumeTop());
            EXPECT_LE(std::max(bar.y1(), bar.y2()), scene.volumeBottom());
        }
        for (const auto* points : {&scene.pricePoints(), &scene.averagePoints()}) {
            ASSERT_EQ(points->size(), minutes.count());
            for (const QPointF& p : *points) {
                EXPECT_GE(p.y(), scene.priceTop());
                EXPECT_LE(p.y(), scene.priceBottom());
                EXPECT_LE(p.x(), scene.right() + 0.001);
            }
        }
        for (const QPointF& p : scene.holdPoints()) {
            EXPECT_GE(p.y(), scene.volumeTop());
            EXPECT_LE(p.y(), scene.volumeBottom());
        }
        // The volume scale's top label covers the largest minute.
        EXPECT_GE(5 * scene.volumeStep(), minutes.extremes().maxMinuteVol);
        scene.paint(painter);
        EXPECT_FALSE(painter.lines.empty());
    }
}

TEST(IntradayScene, PriceScaleIsSymmetricAboutThePreviousClose) {
    IntradayMinutes minutes{SessionLayout(kLunchBreak)};
    const std::vector<_tAcceptMinHQ> records{record(at(8, 0), 1000, 0), record(at(9, 0), 1030, 10),
                                             record(at(9, 1), 985, 20)};
    minutes.loadHistory(records, 0);
    RecordingChartPainter painter;
    painter.widthPerCharacter = 6;
    IntradayScene scene;
    scene.prepare(minutes, QSizeF(684, 500), "t", 1, painter);
    for (const SceneText& t : scene.scaleTexts()) {
        // Prices and volumes end left of the boxes, percentages start right of them.
        if (t.topLeft.x() < scene.left()) {
            EXPECT_LE(t.topLeft.x() + 6 * t.text.size(), scene.left() - 2) << t.text.toStdString();
        } else {
            EXPECT_GE(t.topLeft.x(), scene.right() + 2) << t.text.toStdString();
        }
    }
    EXPECT_EQ(scene.priceTop(), 20);
    EXPECT_EQ(scene.priceBottom(), 280);
    EXPECT_EQ(scene.gridRows(), 12);  // 260 / 20 = 13, made even
    EXPECT_EQ(scene.priceStep(), 5);  // 30 above the close over six rows
    std::vector<std::string> red;
    std::vector<std::string> green;
    for (const SceneText& t : scene.scaleTexts()) {
        if (t.color == CocoaColor::redColor()) red.push_back(t.text.toStdString());
        if (t.color == CocoaColor::greenColor()) green.push_back(t.text.toStdString());
    }
    EXPECT_EQ(red, (std::vector<std::string>{"100.5", "0.50%", "101.0", "1.00%", "101.5", "1.50%", "102.0", "2.00%",
                                             "102.5", "2.50%", "103.0", "3.00%"}));
    EXPECT_EQ(green.front(), "99.5");
    EXPECT_EQ(green.size(), 12u);
    // The highest price reaches the top line, the close sits on the middle one.
    EXPECT_DOUBLE_EQ(scene.pricePoints()[0].y(), 20);
    EXPECT_EQ(texts(scene.scaleTexts())[0], "100.0");
    // The top line's labels stand below the title (a 12 px line from its top), not under it.
    const qreal titleBottom = scene.title().topLeft.y() + scene.title().size;
    for (const SceneText& t : scene.scaleTexts()) EXPECT_GE(t.topLeft.y(), titleBottom) << t.text.toStdString();
    EXPECT_TRUE(std::any_of(scene.scaleTexts().begin(), scene.scaleTexts().end(),
                            [](const SceneText& t) { return t.text == "103.0"; }));
}

// A quiet day moves a few units about the close: with a gold future at 640.48 one unit is
// about 0.0016 % a row, which two decimals print alike row after row.
TEST(IntradayScene, NeighbouringPercentLabelsNeverReadTheSame) {
    struct Case {
        const char* name;
        int64_t close;
        int64_t swing;  // the day's prices reach this far above and below the close
        std::size_t decimals;
    } cases[] = {{"gold, a unit a row", 64048, 6, 3},
                 {"a stock, a cent a row", 150000, 6, 4},
                 {"an ordinary day", 40000, 600, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IntradayMinutes minutes{SessionLayout(kLunchBreak)};
        const std::vector<_tAcceptMinHQ> records{record(at(8, 0), c.close, 0), record(at(9, 0), c.close + c.swing, 10),
                                                 record(at(9, 1), c.close - c.swing, 20)};
        minutes.loadHistory(records, 0);
        RecordingChartPainter painter;
        painter.widthPerCharacter = 6;
        IntradayScene scene;
        scene.prepare(minutes, QSizeF(684, 500), "t", 2, painter);
        // The percentages right of the box, top to bottom.
        std::map<qreal, std::string> percents;
        for (const SceneText& t : scene.scaleTexts())
            if (t.topLeft.x() > scene.right()) percents[t.topLeft.y()] = t.text.toStdString();
        ASSERT_GE(percents.size(), 3u);
        std::string previous;
        for (const auto& [y, percent] : percents) {
            SCOPED_TRACE(percent);
            EXPECT_NE(percent, previous);
            previous = percent;
            ASSERT_TRUE(percent.ends_with('%'));
            EXPECT_EQ(percent.size() - percent.find('.') - 2, c.decimals);
        }
    }
}

TEST(IntradayScene, TheTimeAxisReadsTheWindowsOwnTimes) {
    struct Case {
        const char* name;
        Windows windows;
        std::vector<_tAcceptMinHQ> records;
        std::vector<std::string> labels;
    } cases[] = {
        {"lunch break", kLunchBreak, day(at(9, 0), at(10, 0)),
         {"09:00", "09:30", "10:00", "10:30", "11:00", "13:30", "14:00", "14:30", "15:00"}},
        {"night product", kNight, day(at(21, 0, 0, 9), at(13, 45)),
         {"21:00", "22:00", "23:00", "00:00", "01:00", "02:00", "09:30", "10:45", "13:45", "15:00"}},  // 14:45 would touch 15:00
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IntradayMinutes minutes = loaded(c.windows, c.records);
        RecordingChartPainter painter;
        painter.widthPerCharacter = 6;
        IntradayScene scene;
        scene.prepare(minutes, QSizeF(1124, 860), "t", 1, painter);
        EXPECT_EQ(texts(scene.axisTexts()), c.labels);
        qreal previousEnd = -1;
        for (const SceneText& label : scene.axisTexts()) {
            EXPECT_GT(label.topLeft.x(), previousEnd);  // no two labels overlap
            previousEnd = label.topLeft.x() + 6 * label.text.size();
            EXPECT_LE(previousEnd, 1124);
        }
    }
}

TEST(IntradayScene, AProductWithoutWindowsDrawsOnlyTheFrame) {
    const IntradayMinutes minutes = loaded({}, day(at(9, 0), at(10, 0)));
    RecordingChartPainter painter;
    IntradayScene scene;
    scene.prepare(minutes, QSizeF(684, 500), "t", 1, painter);
    scene.paint(painter);
    EXPECT_TRUE(scene.pricePoints().isEmpty());
    EXPECT_TRUE(scene.axisTexts().empty());
    EXPECT_TRUE(scene.scaleTexts().empty());
    EXPECT_EQ(painter.lines.size(), 7u + 11u + 5u);  // the two boxes and their grids
    ASSERT_EQ(painter.texts.size(), 1u);             // the title
}

// ---- the chart widget -----------------------------------------------------------------------

std::shared_ptr<Vesk3Event> answer(std::shared_ptr<Vesk3Request> request, const Bytes& frame,
                                   const std::shared_ptr<Vesk3Client>& client = nullptr) {
    return std::make_shared<Vesk3Event>(MessageFrames::receive(request, frame, client));
}

std::shared_ptr<Vesk3Event> snapshot(int64_t updateTime, int64_t previousClose) {
    _tCurrentHQ quote;
    quote.CodeIndex = kCode;
    quote.UpdateTime = updateTime;
    quote.Fore_Close_Price = previousClose;
    auto request = std::make_shared<TQuoteReqPriceTable>();
    request->addCode(kCode);
    return answer(request, QuoteReplyFrames::snapshotReply({quote}));
}

std::shared_ptr<Vesk3Event> history(const std::vector<_tAcceptMinHQ>& records, int32_t code = kCode) {
    auto request = std::make_shared<TQuoteHisV3>();
    request->set_hisKind(TQuoteHisV3::kKindMinutes);
    request->set_codeIndex(code);
    return answer(request, QuoteReplyFrames::historyReply(TQuoteHisV3::kKindMinutes, 0, code, 0, records));
}

std::shared_ptr<Vesk3Event> push(int64_t time, int32_t price, int32_t volume, int32_t code = kCode,
                                 const std::shared_ptr<Vesk3Client>& client = nullptr) {
    const int32_t second = WireClock::secondOfDay(time);
    return answer(std::make_shared<TQuoteZipHQV3>(),
                  QuoteReplyFrames::fieldPush(second / 3600, second / 60 % 60, second % 60,
                                              {TSingleHQV3(code, 9, price), TSingleHQV3(code, 10, volume)}),
                  client);
}

std::string newestTime(const TLineView& chart) {
    const int32_t minute = WireClock::minuteOfDay(chart.minutes().minutes().back().time);
    return QString::asprintf("%02d:%02d", minute / 60, minute % 60).toStdString();
}

class IntradayChart : public ::testing::Test {
protected:
    void SetUp() override {
        chart.resize(1124, 860);
        chart.show();
    }
    void select(const ProductPtr& p) {
        APData::getInstance().setCurrentSelectProductCode(p);
        chart.actionPerformed(kActionProductSelected, {}, p);
    }
    void TearDown() override { APData::getInstance().setCurrentSelectProductCode(nullptr); }

    TLineView chart;
};

TEST_F(IntradayChart, HistoryThenPushesGrowTheDayAcrossTheLunchBreak) {
    select(product(kLunchBreak));
    EXPECT_TRUE(chart.awaitingHistory());
    EXPECT_FALSE(chart.busyIndicator()->isHidden());
    chart.onEvent(snapshot(at(11, 30, 30), 40000));
    chart.onEvent(history(day(at(9, 0), at(11, 30))));
    EXPECT_TRUE(chart.busyIndicator()->isHidden());
    ASSERT_EQ(chart.minutes().count(), 151);
    chart.onEvent(push(at(13, 30, 5), 40100, 99999));
    ASSERT_EQ(chart.minutes().count(), 152);
    EXPECT_EQ(newestTime(chart), "13:30");
    chart.onEvent(push(at(13, 30, 40), 40120, 100050));
    EXPECT_EQ(chart.minutes().count(), 152);
    EXPECT_EQ(chart.minutes().minutes().back().newPrice, 40120);
    // Another product's push changes nothing.
    chart.onEvent(push(at(13, 31, 5), 1, 1, kCode + 1));
    EXPECT_EQ(chart.minutes().count(), 152);
}

// The front holds no futures client here: a client it does not hold (a stock client with
// the same code index, or one replaced after a new logon) moves nothing.
TEST_F(IntradayChart, APushOfAnotherClientIsNotTheProducts) {
    select(product(kLunchBreak));
    chart.onEvent(snapshot(at(11, 30, 30), 40000));
    chart.onEvent(history(day(at(9, 0), at(11, 30))));
    ASSERT_EQ(chart.minutes().count(), 151);
    const std::shared_ptr<Vesk3Client> stranger = Vesk3Client::newClient();
    chart.onEvent(push(at(13, 30, 5), 1, 99999, kCode, stranger));
    EXPECT_EQ(chart.minutes().count(), 151);
    chart.onEvent(push(at(13, 30, 5), 40100, 99999));
    EXPECT_EQ(chart.minutes().count(), 152);
    stranger->shutdown();
}

TEST_F(IntradayChart, ANightProductTakesAPushAfterMidnight) {
    select(product(kNight));
    chart.onEvent(snapshot(at(23, 59, 30, 9), 40000));
    chart.onEvent(history(day(at(21, 0, 0, 9), at(23, 59, 0, 9))));
    ASSERT_EQ(chart.minutes().count(), 180);
    chart.onEvent(push(at(0, 0, 5), 40010, 99999));
    ASSERT_EQ(chart.minutes().count(), 181);
    EXPECT_EQ(chart.minutes().minutes().back().time, at(0, 0));  // dated the next day
}

TEST_F(IntradayChart, OnlyTheFirstAnswerForTheProductAfterAnActionIsLaidIn) {
    select(product(kLunchBreak));
    chart.onEvent(history(day(at(9, 0), at(9, 10)), kCode + 1));  // another product
    EXPECT_TRUE(chart.minutes().empty());
    EXPECT_TRUE(chart.awaitingHistory());
    chart.onEvent(history(day(at(9, 0), at(9, 10))));
    EXPECT_EQ(chart.minutes().count(), 11);
    chart.onEvent(history(day(at(9, 0), at(9, 2))));  // an older request's answer
    EXPECT_EQ(chart.minutes().count(), 11);
    // A refresh empties the chart until its own answer arrives.
    chart.actionPerformed(kActionRefresh, {}, {});
    EXPECT_TRUE(chart.minutes().empty());
    chart.onEvent(history(day(at(9, 0), at(9, 4))));
    EXPECT_EQ(chart.minutes().count(), 5);
}

TEST_F(IntradayChart, AFailedAnswerStopsTheBusyIndicator) {
    select(product(kLunchBreak));
    auto request = std::make_shared<TQuoteHisV3>();
    request->set_hisKind(TQuoteHisV3::kKindMinutes);
    request->set_codeIndex(kCode);
    request->set_errorCode(Vesk3Request::kTransportFailure);
    auto context = std::make_shared<Vesk3Context>();
    context->set_request(request);
    chart.onEvent(std::make_shared<Vesk3Event>(context));
    EXPECT_TRUE(chart.busyIndicator()->isHidden());
    EXPECT_FALSE(chart.awaitingHistory());
    EXPECT_TRUE(chart.minutes().empty());
}

TEST_F(IntradayChart, AClickShowsTheCrossHairAndTheBoxShowsThatMinute) {
    select(product(kLunchBreak));
    chart.onEvent(snapshot(at(10, 0, 30), 39950));
    chart.onEvent(history(day(at(9, 0), at(10, 0))));
    RecordingChartPainter painter;
    chart.paintChart(painter);
    const IntradayScene& scene = chart.scene();
    const QPoint point(static_cast<int>(scene.xOf(20)), 100);
    QTest::mouseMove(&chart, point);
    EXPECT_FALSE(chart.crossSlot());
    QTest::mouseClick(&chart, Qt::LeftButton, {}, point);
    ASSERT_FALSE(chart.detailBox()->isHidden());
    ASSERT_EQ(chart.crossSlot(), 20);
    const _tAcceptDailyHQ& shown = chart.detailBox()->shownRecord();
    EXPECT_EQ(shown.time, at(9, 20));
    EXPECT_EQ(shown.acceptVol, chart.minutes().minuteVolume(20));
    EXPECT_EQ(chart.detailBox()->referencePrice(), 39950);  // the snapshot's previous close
    // Beyond the newest minute the cross-hair stays on it.
    QTest::mouseMove(&chart, QPoint(1100, 100));
    EXPECT_EQ(chart.crossSlot(), 60);
    RecordingChartPainter crossed;
    chart.paintChart(crossed);
    const bool vertical = std::any_of(crossed.lines.begin(), crossed.lines.end(), [&](const auto& line) {
        return line.from == QPointF(scene.xOf(60), scene.priceTop()) &&
               line.to == QPointF(scene.xOf(60), scene.volumeBottom()) && line.color == CocoaColor::whiteColor();
    });
    EXPECT_TRUE(vertical);
    // The minute's time on the axis, beside the axis label of the same minute.
    const auto onAxis = std::count_if(crossed.texts.begin(), crossed.texts.end(), [&](const auto& text) {
        return text.text == "10:00" && text.topLeft.y() == scene.volumeBottom();
    });
    EXPECT_EQ(onAxis, 2);
    // Keys step one minute; Escape hides the box.
    QTest::keyClick(&chart, Qt::Key_Left);
    EXPECT_EQ(chart.crossSlot(), 59);
    EXPECT_EQ(chart.detailBox()->shownRecord().time, at(9, 59));
    QTest::keyClick(&chart, Qt::Key_Escape);
    EXPECT_TRUE(chart.detailBox()->isHidden());
    EXPECT_FALSE(chart.crossSlot());
}

TEST_F(IntradayChart, AnotherProductHidesTheDetailBoxAndDropsItsMinute) {
    select(product(kLunchBreak));
    chart.onEvent(snapshot(at(10, 0, 30), 39950));
    chart.onEvent(history(day(at(9, 0), at(10, 0))));
    RecordingChartPainter painter;
    chart.paintChart(painter);
    const QPoint point(static_cast<int>(chart.scene().xOf(20)), 100);
    QTest::mouseMove(&chart, point);
    QTest::mouseClick(&chart, Qt::LeftButton, {}, point);
    ASSERT_FALSE(chart.detailBox()->isHidden());
    ASSERT_NE(chart.detailBox()->shownRecord().newPrice, 0);
    auto other = product(kLunchBreak);
    other->setCodeIndex(kCode + 1);
    select(other);
    EXPECT_TRUE(chart.detailBox()->isHidden());
    EXPECT_EQ(chart.detailBox()->shownRecord(), _tAcceptDailyHQ{});
    EXPECT_EQ(chart.detailBox()->referencePrice(), 0);
    EXPECT_FALSE(chart.crossSlot());
}

// The cross-hair's time over the day's first, a middle, the last-but-one and the last minute
// of a whole day, on the narrowest chart the main window allows and on a wide one: the label
// lies whole inside the chart, centred under the cross-hair's line.
TEST_F(IntradayChart, TheCrossHairTimeStaysWholeInsideTheChartAtBothEdges) {
    select(product(kLunchBreak));
    chart.onEvent(snapshot(at(15, 0, 30), 39950));
    chart.onEvent(history(day(at(9, 0), at(15, 0))));
    const int32_t count = chart.minutes().count();
    ASSERT_EQ(count, chart.minutes().slotCount()) << "the whole day";
    for (const int W : {testing_charts::kNarrowestChart, 1124}) {
        chart.resize(W, 860);
        RecordingChartPainter laidOut;
        chart.paintChart(laidOut);
        const auto pointAt = [&](int32_t slot) { return QPointF(chart.scene().xOf(slot), 100); };
        if (chart.detailBox()->isHidden()) QTest::mouseClick(&chart, Qt::LeftButton, {}, pointAt(0).toPoint());
        ASSERT_FALSE(chart.detailBox()->isHidden());
        for (const int32_t slot : {0, count / 2, count - 2, count - 1}) {
            SCOPED_TRACE(testing::Message() << "minute " << slot << " at width " << W);
            QMouseEvent move(QEvent::MouseMove, pointAt(slot), chart.mapToGlobal(pointAt(slot)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&chart, &move);
            ASSERT_EQ(chart.crossSlot(), slot);
            RecordingChartPainter painter;
            painter.widthPerCharacter = 6.5;  // about the 10 px system font's digits
            chart.paintChart(painter);
            painter.expectCrossHairTime(ChartTimeText::format(chart.minutes().minutes()[slot].time, "HH:mm"),
                                        chart.scene().xOf(slot), W, chart.height());
        }
    }
}

// The cursor on every minute of a whole day, in the main window from the full screen down to
// the least size it allows: its time on the axis stands on a black box that hides whole every
// axis label it comes near and keeps clear of the others (never "110:01" of the cursor 10:01
// beside the axis 10:00); the axis labels themselves never touch, and the title runs into no
// scale.
TEST_F(IntradayChart, TheCrossHairTimeCoversTheAxisLabelsBesideItAtEveryWindowSize) {
    select(product(kLunchBreak));
    chart.onEvent(snapshot(at(15, 0, 30), 39950));
    chart.onEvent(history(day(at(9, 0), at(15, 0))));
    testing_charts::expectTheCursorTimeCoversTheAxisAtEveryWindowSize(
        chart, {.count = chart.minutes().count(),
                .axisLabels = [&] { return chart.scene().axisSpans(); },
                .pointAt = [&](int32_t slot) { return QPointF(chart.scene().xOf(slot), chart.scene().priceTop() + 10); },
                .cursorOn = [&](int32_t slot) { return chart.crossSlot() == slot; },
                .axisY = [&] { return chart.scene().volumeBottom(); }});
}

}  // namespace
}  // namespace nuvela
