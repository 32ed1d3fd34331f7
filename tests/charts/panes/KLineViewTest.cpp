// The K-line chart widget on the offscreen platform, with scripted history answers: what
// it draws, the cross-hair and the bar box, the wheel and the keys, paging triggered by
// scroll and zoom (never by painting), and the indicator menu.
#include "charts/KLineView.h"

#include "KLineTestSeries.h"
#include "charts/kit/ChartTimeText.h"
#include "charts/kit/FloatingBoxText.h"
#include "charts/kit/LeftHQView.h"
#include "charts/record/IPhConst.h"
#include "charts/support/ChartWidths.h"
#include "charts/support/RecordingChartPainter.h"
#include "foundation/APIndicator.h"
#include "foundation/APKLineEx.h"
#include "foundation/catalogue/ProductCodeV3.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3StreamBuffer.h"
#include "quote/messages/QuoteFieldId.h"
#include "quote/messages/TQuoteHisV3.h"
#include "quote/messages/TQuotePriceTableRes.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "support/protocol/QuoteReplyFrames.h"
#include "shell/MainWindowController.h"
#include "shell/kit/APFont.h"
#include "shell/kit/APProgressIndicator.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include "charts/kit/ChartPainter.h"
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <vector>

namespace nuvela {
namespace {

using testing_charts::RecordingChartPainter;

class RecordingSender : public KLineHistorySender {
public:
    bool sendHistory(int32_t, std::shared_ptr<TQuoteHisV3> request) override {
        asked.push_back(std::move(request));
        return true;
    }
    std::vector<std::shared_ptr<TQuoteHisV3>> asked;
};

ProductPtr copper() {
    auto product = std::make_shared<ProductCodeV3>();
    product->setCodeIndex(7);
    product->setName("Copper");
    product->setDot(0);
    product->setValid(true);
    product->setProductCodeType(0);
    return product;
}

// Bar i of `count` day bars: candles that rise and fall in turn.
std::vector<_tKLine> dayBars(std::size_t count) {
    auto bars = kline_test::series(count, kline_test::wire(2010, 1, 4), 86400);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (i % 2) std::swap(bars[i].openPrice, bars[i].closePrice), bars[i].openPrice += 6;
    }
    return bars;
}

// Day bars that wander around 10000, so that every indicator has a range of its own.
std::vector<_tKLine> wanderingBars(std::size_t count) {
    auto bars = kline_test::series(count, kline_test::wire(2010, 1, 4), 86400);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const auto n = static_cast<int64_t>(i);
        const int64_t close = 10000 + (n * 37) % 400 - (n * 11) % 150;
        const int64_t open = 10000 + (n * 29) % 400 - (n * 13) % 150;
        bars[i].openPrice = open;
        bars[i].closePrice = close;
        bars[i].highPrice = std::max(open, close) + 20 + n % 9;
        bars[i].lowPrice = std::min(open, close) - 20 - n % 7;
    }
    return bars;
}

// A two-decimal product: gold at about 640.00 is the integer 64000.
ProductPtr gold() {
    auto product = copper();
    product->setCodeIndex(25);
    product->setName("Gold");
    product->setDot(2);
    return product;
}

// Day bars of gold between 635.00 and 645.00.
std::vector<_tKLine> goldBars(std::size_t count) {
    auto bars = kline_test::series(count, kline_test::wire(2010, 1, 4), 86400);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const auto n = static_cast<int64_t>(i);
        const int64_t close = 64000 + (n * 37) % 300 - (n * 11) % 150;
        const int64_t open = 64000 + (n * 29) % 300 - (n * 13) % 150;
        bars[i].openPrice = open;
        bars[i].closePrice = close;
        bars[i].highPrice = std::max(open, close) + 20 + n % 9;
        bars[i].lowPrice = std::min(open, close) - 20 - n % 7;
        bars[i].avPrice = (open + close) / 2;
    }
    return bars;
}

ProductPtr zinc() {
    auto product = copper();
    product->setCodeIndex(9);
    product->setName("Zinc");
    return product;
}

class KLineViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<RecordingSender>();
        sender = owned.get();
        view = new KLineView(&page, std::move(owned));
        page.resize(1000, 800);
        view->setGeometry(0, 0, 1000, 800);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    }

    // Day bars of the catalogue, for copper, with the bar style given.
    // Day bars of the product (copper unless named) in the bar style.
    void choosePeriod(int32_t barStyle = 1, ProductPtr product = nullptr) {
        APKLineEx& catalogue = APKLineEx::getInstance();
        catalogue.setCurrentSelectKLineType(barStyle);
        catalogue.setCurrentSelectPeriod(catalogue.findAPKLineByKLinePeriodType(21));
        view->actionPerformed(kActionKLinePeriod, &catalogue, product ? product : copper());
    }
    // Answers every outstanding request from `all` until none is out.
    void answerAll(const std::vector<_tKLine>& all) {
        while (view->data().busy()) {
            const auto request = sender->asked.back();
            kline_test::answerFrom(*request, all);
            auto context = std::make_shared<Vesk3Context>();
            context->set_request(request);
            view->onEvent(std::make_shared<Vesk3Event>(context));
        }
    }
    // Scrolls back, answering every page, until the oldest bar is the first one shown.
    void pageToTheOldest(const std::vector<_tKLine>& all) {
        answerAll(all);
        for (int i = 0; i < 5000 && (view->pricePane().firstLineIndex() > 0 || view->data().busy()); ++i) {
            view->scroll(-1);
            answerAll(all);
        }
    }
    void moveTo(QPointF at) {
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
    }
    void wheel(int delta) {
        QWheelEvent event(QPointF(300, 300), view->mapToGlobal(QPointF(300, 300)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &event);
    }

    QWidget page;
    KLineView* view = nullptr;
    RecordingSender* sender = nullptr;
};

TEST_F(KLineViewTest, AHistoryDrawsCandlesTitleAndAllThreePanes) {
    choosePeriod();
    EXPECT_TRUE(view->busyIndicator()->isVisible());
    answerAll(dayBars(120));
    EXPECT_FALSE(view->busyIndicator()->isVisible());
    RecordingChartPainter painter;
    view->paintChart(painter);
    ASSERT_FALSE(painter.texts.empty());
    EXPECT_EQ(painter.texts.front().text, "Copper--" + QString::fromStdString(
                                              APKLineEx::getInstance().findAPKLineByKLinePeriodType(21)->klinePeriodTypeName()) +
                                              "线");
    EXPECT_EQ(view->pricePane().dataNum(), 120);
    EXPECT_EQ(view->volumePane().dataNum(), 120);
    EXPECT_EQ(view->indicatorPane().dataNum(), 120);
    EXPECT_STREQ(view->indicatorPane().name(), "KDJ");
    // 96 visible bars: half rising (hollow), half falling (filled cyan) in the price pane.
    int32_t cyan = 0;
    for (const auto& fill : painter.fills) cyan += fill.color == QColor(0, 255, 255) && fill.rect.bottom() < 800 - 255 + 2;
    EXPECT_EQ(cyan, 48);

    // The painted image shows them in their colours.
    const QImage image = view->grab().toImage();
    const int32_t newest = view->pricePane().dataNum() - 1;  // falls (odd index)
    const int x = view->pricePane().slotLeft(newest) + 3;
    const int y = static_cast<int>((view->pricePane().yOf(dayBars(120)[newest].openPrice) +
                                    view->pricePane().yOf(dayBars(120)[newest].closePrice)) / 2);
    EXPECT_EQ(image.pixelColor(x, y), QColor(0, 255, 255));
}

TEST_F(KLineViewTest, TheCrossHairFeedsTheBarBoxAndTheFirstBarHasNoReference) {
    choosePeriod();
    const auto bars = dayBars(40);
    answerAll(bars);
    const PricePane& price = view->pricePane();
    const struct {
        int32_t bar;
        int64_t reference;
    } cases[] = {{0, 0}, {1, bars[0].avPrice}, {39, bars[38].avPrice}};
    for (const auto& c : cases) {
        moveTo(QPointF(price.slotLeft(c.bar), 300));
        EXPECT_EQ(view->crossHairBar(), c.bar);
        EXPECT_EQ(view->barBox()->shownBar().time, bars[static_cast<size_t>(c.bar)].time);
        EXPECT_EQ(view->barBox()->referenceClose(), c.reference);
        EXPECT_EQ(view->crossHairTimeText(), ChartTimeText::format(bars[static_cast<size_t>(c.bar)].time, "yyyyMMdd"));
    }
    // Left of the oldest of 40 bars on a 96-bar screen: no bar, the box keeps its bar.
    moveTo(QPointF(100, 300));
    EXPECT_EQ(view->crossHairBar(), -1);
    EXPECT_EQ(view->barBox()->shownBar().time, bars[39].time);

    // The lines and the read-out are drawn only while the box is shown (a left click).
    moveTo(QPointF(price.slotLeft(10) + 2, 300));
    RecordingChartPainter hidden;
    view->paintChart(hidden);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(price.slotLeft(10) + 2, 300));
    ASSERT_TRUE(view->barBox()->isVisible());
    RecordingChartPainter shown;
    view->paintChart(shown);
    EXPECT_EQ(shown.lines.size(), hidden.lines.size() + 2);
    EXPECT_EQ(shown.texts.size(), hidden.texts.size() + 4);  // time label, K, D, J
}

TEST_F(KLineViewTest, WheelStepsAre120UnitsAndAZeroDeltaDoesNothing) {
    choosePeriod();
    answerAll(dayBars(300));
    const struct {
        std::vector<int> deltas;
        int32_t perScreen;
    } cases[] = {{{0}, 96}, {{120}, 92}, {{60, 60}, 92}, {{60}, 96}, {{-240}, 104}, {{240, 0}, 88}};
    for (const auto& c : cases) {
        view->zoom(0);
        while (view->pricePane().barsPerScreen() < 96) view->zoom(-1);
        while (view->pricePane().barsPerScreen() > 96) view->zoom(1);
        wheel(1), wheel(-1);  // a remainder of one unit against the first delta of the case
        for (const int delta : c.deltas) wheel(delta);
        EXPECT_EQ(view->pricePane().barsPerScreen(), c.perScreen) << c.deltas.front();
        EXPECT_EQ(view->indicatorPane().barsPerScreen(), c.perScreen);
        EXPECT_EQ(view->volumePane().barsPerScreen(), c.perScreen);
    }
}

TEST_F(KLineViewTest, ArrowKeysZoomAndScrollEveryPane) {
    choosePeriod();
    answerAll(dayBars(300));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(view->pricePane().barsPerScreen(), 92);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->pricePane().barsPerScreen(), 100);
    const int32_t first = view->pricePane().firstLineIndex();
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(view->pricePane().firstLineIndex(), first - 1);
    EXPECT_EQ(view->indicatorPane().firstLineIndex(), first - 1);
    EXPECT_EQ(view->volumePane().firstLineIndex(), first - 1);
}

TEST_F(KLineViewTest, OlderPagesAreAskedByScrollingNeverByPainting) {
    choosePeriod();
    const auto all = dayBars(1000);
    answerAll(all);
    ASSERT_EQ(sender->asked.size(), 1u);
    // Scroll back to just above the paging point; painting there asks for nothing.
    while (view->pricePane().firstLineIndex() > KLineData::kPageAheadBars) view->scroll(-1);
    const std::size_t before = sender->asked.size();
    for (int i = 0; i < 3; ++i) (void)view->grab();
    EXPECT_EQ(sender->asked.size(), before);
    view->scroll(-1);
    EXPECT_EQ(sender->asked.size(), before + 1);
    EXPECT_TRUE(view->busyIndicator()->isVisible());
    // The page lands and the view stays on the same bars.
    const int64_t firstTime = view->pricePane().records()[static_cast<size_t>(view->pricePane().firstLineIndex())].time;
    answerAll(all);  // the older page ends on the oldest bar held: 199 bars before it join
    EXPECT_EQ(view->pricePane().dataNum(), 320);
    EXPECT_EQ(view->pricePane().records()[static_cast<size_t>(view->pricePane().firstLineIndex())].time, firstTime);
}

TEST_F(KLineViewTest, AMenuChoiceRebuildsOnlyTheIndicatorPane) {
    APIndicator::getInstance().load();
    view->actionPerformed(kActionKLinePeriod, &APKLineEx::getInstance(), copper());
    answerAll(dayBars(200));
    const int32_t rebuilds = view->columns().rebuilds();
    RecordingChartPainter before;
    view->pricePane().drawing().paint(before);
    view->volumePane().drawing().paint(before);

    const struct {
        int32_t tag;
        const char* pane;
    } cases[] = {{13, "KDJ"}, {47, "VOL"}, {20, "MACD"}, {12, "KLNA"}, {99, "KDJ"}};
    for (const auto& c : cases) {
        view->chooseIndicator(c.tag, QString("title %1").arg(c.tag));
        EXPECT_STREQ(view->indicatorPane().name(), c.pane);
        EXPECT_EQ(view->indicatorPane().title(), QString("title %1").arg(c.tag));
        EXPECT_EQ(view->indicatorPane().dataNum(), 120);
        EXPECT_EQ(view->indicatorPane().firstLineIndex(), view->pricePane().firstLineIndex());
        EXPECT_FALSE(view->indicatorPane().drawing().empty());
    }
    EXPECT_EQ(view->columns().rebuilds(), rebuilds);
    RecordingChartPainter after;
    view->pricePane().drawing().paint(after);
    view->volumePane().drawing().paint(after);
    ASSERT_EQ(after.lines.size(), before.lines.size());
    for (std::size_t i = 0; i < after.lines.size(); ++i) EXPECT_EQ(after.lines[i].from, before.lines[i].from);

    // The menu holds the catalogue's entries; choosing one swaps the pane.
    QAction* macd = nullptr;
    for (QAction* group : view->indicatorMenu()->actions())
        for (QAction* entry : group->menu()->actions())
            if (entry->data().toInt() == 20) macd = entry;
    ASSERT_NE(macd, nullptr);
    view->chooseIndicator(13, "KDJ");
    macd->trigger();
    EXPECT_STREQ(view->indicatorPane().name(), "MACD");
    EXPECT_EQ(view->indicatorTag(), 20);
    EXPECT_EQ(view->indicatorPane().title(), "MACD");
}

// A change of the newest bar inside the scales repaints only its end of the chart, and
// that repaint gives the same pixels as a whole new paint; a change that moves a scale
// repaints everything.
TEST_F(KLineViewTest, ANewestBarChangeRepaintsWhatItTouched) {
    choosePeriod();
    const auto bars = dayBars(150);
    answerAll(bars);
    const auto render = [this](QImage& image, const QRegion& area) {
        QPainter painter(&image);
        QtChartPainter chart(painter);
        for (const QRect& part : area) {
            painter.setClipRect(part);
            view->paintChart(chart, part);
        }
    };
    const KLinePanes panes = view->data().panes();
    const auto change = [&](int64_t close) {
        _tKLine newest = bars.back();
        newest.closePrice = close;
        for (KLinePane* pane : {panes.price, panes.indicator, panes.volume}) pane->updateLastData(newest);
        view->preparePanes();
    };
    QImage image(view->size(), QImage::Format_RGB32);
    render(image, view->rect());
    const KLineView::Layout before = view->layout();
    change(bars.back().closePrice + 1);
    const QRegion area = view->changedArea(before);
    ASSERT_NE(area, QRegion(view->rect()));
    // The strip of the two newest bars, and at most the indicator pane whose scale moved.
    int64_t pixels = 0;
    for (const QRect& part : area) pixels += part.width() * part.height();
    EXPECT_LT(pixels, view->width() * view->height() / 4);
    // Both slots over the whole height, and nothing of the empty margin right of the newest.
    const int32_t newest = view->pricePane().dataNum() - 1;
    for (const int y : {0, 30, view->height() - 1}) {
        EXPECT_TRUE(area.contains(QPoint(view->pricePane().slotLeft(newest - 1), y)));
        EXPECT_TRUE(area.contains(QPoint(view->pricePane().slotLeft(newest) + 1, y)));
    }
    EXPECT_FALSE(area.contains(QPoint(view->width() - 1, 30)));
    EXPECT_FALSE(area.contains(QPoint(view->pricePane().slotLeft(100), 30)));
    render(image, area);
    QImage whole(view->size(), QImage::Format_RGB32);
    render(whole, view->rect());
    EXPECT_TRUE(image == whole);

    // A run of pushes on the newest bar, each repainting only what it touched on top of the
    // picture before: every picture is the pixels of a whole paint. The pushes turn the bar
    // from rising to falling to flat and grow its volume past the others' (the volume scale
    // moves), inside the bar's own high and low (the price scale stays).
    struct Push {
        const char* what;
        int64_t closeStep;
        int64_t volume;
    };
    const _tKLine last = bars.back();
    const int64_t tallest = std::max_element(bars.begin(), bars.end(), [](const _tKLine& a, const _tKLine& b) {
                                return a.acceptVol < b.acceptVol;
                            })->acceptVol;
    int volumeMoves = 0, indicatorMoves = 0;
    for (const Push& push : {Push{"a close one up", 1, last.acceptVol}, Push{"a falling bar", -3, last.acceptVol + 1},
                             Push{"a flat bar", 0, last.acceptVol + 2}, Push{"the tallest volume", 2, tallest * 2},
                             Push{"taller still", -1, tallest * 3}, Push{"a rising bar again", 4, tallest * 3 + 5}}) {
        const KLineView::Layout shown = view->layout();
        _tKLine newest = last;
        newest.closePrice = std::clamp(last.openPrice + push.closeStep, last.lowPrice, last.highPrice);
        newest.acceptVol = push.volume;
        for (KLinePane* pane : {panes.price, panes.indicator, panes.volume}) pane->updateLastData(newest);
        view->preparePanes();
        const QRegion touched = view->changedArea(shown);
        ASSERT_NE(touched, QRegion(view->rect())) << push.what;
        render(image, touched);
        render(whole, view->rect());
        EXPECT_TRUE(image == whole) << push.what;
        volumeMoves += !(view->layout().volume == shown.volume);
        indicatorMoves += !(view->layout().indicator == shown.indicator);
    }
    EXPECT_GE(volumeMoves, 2) << "the volume pane was repainted whole on the way";
    EXPECT_GE(indicatorMoves, 1) << "the indicator pane was repainted whole on the way";

    const KLineView::Layout again = view->layout();
    change(bars.back().highPrice * 2);  // far above the scale
    EXPECT_EQ(view->changedArea(again), QRegion(view->rect()));
}

// Pushes on the newest bar, each repainting only the area the chart names on top of the
// picture before, give the pixels of a fresh chart loaded with the same bars: the pushes
// that keep every scale (drawn by rewriting the newest bar alone), those that move the
// volume or the indicator scale, turn the bar from rising to falling or flat, or move the
// price scale, and a push after the bar style or the decimals changed (the widget repaints
// the whole chart for that change). Each indicator pane kind, at 96 bars and zoomed out to
// slots under two pixels.
TEST_F(KLineViewTest, APushRepaintedInPartShowsWhatAFreshChartOfTheSameBarsShows) {
    const auto render = [](const KLineView& chart, QImage& image, const QRegion& area) {
        QPainter painter(&image);
        QtChartPainter chartPainter(painter);
        for (const QRect& part : area) {
            painter.setClipRect(part);
            chartPainter.fillRect(part, Qt::magenta);  // what a missed pixel would keep
            chart.paintChart(chartPainter, part);
        }
    };
    // A second chart, loaded from scratch with `bars`, its whole picture.
    const auto freshPicture = [&](const std::vector<_tKLine>& bars, int32_t tag, KLineBarStyle style, uint32_t dot) {
        QWidget otherPage;
        auto owned = std::make_unique<RecordingSender>();
        RecordingSender* asked = owned.get();
        KLineView fresh(&otherPage, std::move(owned));
        fresh.setGeometry(view->geometry());
        APKLineEx& catalogue = APKLineEx::getInstance();
        fresh.actionPerformed(kActionKLinePeriod, &catalogue, copper());
        while (fresh.data().busy()) {
            const auto request = asked->asked.back();
            kline_test::answerFrom(*request, bars);
            auto context = std::make_shared<Vesk3Context>();
            context->set_request(request);
            fresh.onEvent(std::make_shared<Vesk3Event>(context));
        }
        fresh.chooseIndicator(tag, view->indicatorPane().title());
        while (fresh.pricePane().barsPerScreen() < view->pricePane().barsPerScreen()) fresh.zoom(-1);
        fresh.pricePane().setBarStyle(style);
        fresh.pricePane().setDecimals(dot);
        fresh.preparePanes();
        QImage image(fresh.size(), QImage::Format_RGB32);
        render(fresh, image, fresh.rect());
        // A whole paint leaves no pixel as it was.
        int64_t missed = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            missed += std::count(row, row + image.width(), QColor(Qt::magenta).rgb());
        }
        EXPECT_EQ(missed, 0);
        return image;
    };
    struct Push {
        const char* what;
        int64_t closeStep;     // from the open
        int64_t volumePercent;  // of the tallest column shown, 0: the bar's own
        int64_t highStep;      // above the bar's own high
        KLineBarStyle style;
        uint32_t dot;
        bool whole;  // the price scale moved: the whole chart is repainted
    };
    const auto candles = KLineBarStyle::Candles;
    const Push pushes[] = {
        {"a close well up", 15, 0, 0, candles, 0, false},
        {"a close two up", 2, 0, 0, candles, 0, false},
        {"a falling bar", -18, 0, 0, candles, 0, false},
        {"a flat bar", 0, 0, 0, candles, 0, false},
        {"half the tallest volume", 12, 50, 0, candles, 0, false},
        {"a third of it", 14, 33, 0, candles, 0, false},
        {"the tallest volume", 5, 200, 0, candles, 0, false},
        {"taller still", 9, 300, 0, candles, 0, false},
        {"OHLC bars", 9, 300, 0, KLineBarStyle::OhlcBars, 0, false},
        {"a flat OHLC bar", 0, 300, 0, KLineBarStyle::OhlcBars, 0, false},
        {"two decimals", 0, 300, 0, KLineBarStyle::OhlcBars, 2, false},
        {"a high above the scale", 1, 300, 500, candles, 0, true},
        {"a close inside it again", 20, 300, 500, candles, 0, false},
        {"the high back", 2, 300, 0, candles, 0, true},
    };
    const struct {
        int32_t tag;
        int32_t zoomOut;
    } charts[] = {{20, 0}, {20, 30}, {13, 0}, {1, 0}, {26, 0}, {12, 0}, {99, 30}};
    const auto bars = wanderingBars(150);
    const _tKLine last = bars.back();
    const int64_t tallest = std::max_element(bars.begin(), bars.end(), [](const _tKLine& a, const _tKLine& b) {
                                return a.acceptVol < b.acceptVol;
                            })->acceptVol;
    choosePeriod();
    answerAll(bars);
    for (const auto& chart : charts) {
        SCOPED_TRACE(testing::Message() << "indicator " << chart.tag << ", zoomed out " << chart.zoomOut);
        view->chooseIndicator(chart.tag, QString("tag %1").arg(chart.tag));
        while (view->pricePane().barsPerScreen() > KLinePaneWindow::kDefaultBarsPerScreen) view->zoom(1);
        for (int32_t n = 0; n < chart.zoomOut; ++n) view->zoom(-1);
        view->pricePane().setBarStyle(candles);
        view->pricePane().setDecimals(0);
        const KLinePanes panes = view->data().panes();
        _tKLine newest = last;
        for (KLinePane* pane : {panes.price, panes.indicator, panes.volume}) pane->updateLastData(newest);
        view->preparePanes();
        QImage image(view->size(), QImage::Format_RGB32);
        render(*view, image, view->rect());
        int partial = 0, scaleMoves = 0;
        for (const Push& push : pushes) {
            const KLineView::Layout shown = view->layout();
            newest = last;
            newest.highPrice = last.highPrice + push.highStep;
            newest.closePrice = std::clamp(last.openPrice + push.closeStep, last.lowPrice, newest.highPrice);
            newest.acceptVol = push.volumePercent ? tallest * push.volumePercent / 100 : last.acceptVol;
            newest.acceptVol += push.closeStep;
            const bool restyled =
                push.style != view->pricePane().barStyle() || push.dot != view->pricePane().decimals();
            view->pricePane().setBarStyle(push.style);
            view->pricePane().setDecimals(push.dot);
            for (KLinePane* pane : {panes.price, panes.indicator, panes.volume}) pane->updateLastData(newest);
            view->preparePanes();
            QRegion area = view->changedArea(shown);
            if (!restyled) EXPECT_EQ(area == QRegion(view->rect()), push.whole) << push.what;
            else area = view->rect();
            partial += area != QRegion(view->rect());
            scaleMoves += !(view->layout().volume == shown.volume) || !(view->layout().indicator == shown.indicator);
            render(*view, image, area);
            std::vector<_tKLine> now = bars;
            now.back() = newest;
            EXPECT_TRUE(image == freshPicture(now, chart.tag, push.style, push.dot)) << push.what;
        }
        EXPECT_GE(partial, 9);
        EXPECT_GE(scaleMoves, 1) << "a scale of the lower panes moved on the way";
    }
}

TEST_F(KLineViewTest, OhlcBarsAreDrawnWithoutBodies) {
    choosePeriod(2);
    answerAll(dayBars(50));
    RecordingChartPainter painter;
    view->pricePane().drawing().paint(painter);
    EXPECT_TRUE(painter.fills.empty());
    EXPECT_TRUE(painter.outlines.empty());
    int32_t ticks = 0, whiteCloses = 0;
    for (const auto& line : painter.lines) {
        if (line.from.y() != line.to.y()) continue;
        if (line.color != Qt::white) ++ticks;
        else if (line.dash.isEmpty() && line.from.x() > 60) ++whiteCloses;  // not the frame
    }
    EXPECT_EQ(ticks + whiteCloses, 2 * 50);  // an open tick and a close tick per bar
    EXPECT_EQ(whiteCloses, 25) << "every other bar is flat: its close tick is white";
    APKLineEx::getInstance().setCurrentSelectKLineType(1);
}

// A flood of pushes is applied as it comes and drawn once the frame is over, as a fresh
// preparation would draw it; a push that changes no bar asks for no drawing at all.
TEST_F(KLineViewTest, AFloodOfPushesIsDrawnOnceAFrameAndAPushThatChangesNoBarDrawsNothing) {
    choosePeriod();
    const auto bars = dayBars(150);
    answerAll(bars);
    const auto deliver = [this](std::shared_ptr<Vesk3Request> message, const Bytes& frame) {
        auto context = std::make_shared<Vesk3Context>();
        context->set_reader(std::make_shared<Vesk3Reader>(Vesk3StreamBuffer::inputBufferWithData(frame)));
        context->set_request(message);
        message->receiveContext(context);
        view->onEvent(std::make_shared<Vesk3Event>(context));
    };
    _tCurrentHQ quote;
    quote.CodeIndex = 7;
    quote.UpdateTime = bars.back().time + 10 * 3600;
    quote.Last_Price = bars.back().closePrice;
    quote.Accept_Vol = bars.back().acceptVol;
    deliver(std::make_shared<TQuotePriceTableRes>(), QuoteReplyFrames::priceTablePush({quote}));
    const int refreshes = view->pushRefreshes();

    for (int n = 1; n <= 200; ++n) {
        const std::vector<TSingleHQV3> last{TSingleHQV3(7, QuoteFieldId::kLast, static_cast<int32_t>(quote.Last_Price + n % 9))};
        deliver(std::make_shared<TQuoteZipHQV3>(), QuoteReplyFrames::fieldPush(10, n / 60, n % 60, last));
    }
    EXPECT_EQ(view->pricePane().records().back().closePrice, quote.Last_Price + 200 % 9) << "applied at once";
    EXPECT_TRUE(view->pushesPending());
    EXPECT_EQ(view->pushRefreshes(), refreshes) << "drawn once the frame is over";
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->pushesPending(); }));
    EXPECT_EQ(view->pushRefreshes(), refreshes + 1);
    RecordingChartPainter drawn;
    view->paintChart(drawn);
    view->preparePanes();
    RecordingChartPainter fresh;
    view->paintChart(fresh);
    // Every draw call the same, in the same order: place, colour, pen and text.
    ASSERT_EQ(drawn.lines.size(), fresh.lines.size());
    for (std::size_t i = 0; i < fresh.lines.size(); ++i) {
        EXPECT_EQ(drawn.lines[i].from, fresh.lines[i].from) << i;
        EXPECT_EQ(drawn.lines[i].to, fresh.lines[i].to) << i;
        EXPECT_EQ(drawn.lines[i].color, fresh.lines[i].color) << i;
        EXPECT_EQ(drawn.lines[i].width, fresh.lines[i].width) << i;
        EXPECT_EQ(drawn.lines[i].dash, fresh.lines[i].dash) << i;
    }
    for (const auto& [was, now] : {std::pair{&drawn.outlines, &fresh.outlines}, std::pair{&drawn.fills, &fresh.fills}}) {
        ASSERT_EQ(was->size(), now->size());
        for (std::size_t i = 0; i < now->size(); ++i) {
            EXPECT_EQ((*was)[i].rect, (*now)[i].rect) << i;
            EXPECT_EQ((*was)[i].color, (*now)[i].color) << i;
        }
    }
    ASSERT_EQ(drawn.texts.size(), fresh.texts.size());
    for (std::size_t i = 0; i < fresh.texts.size(); ++i) {
        EXPECT_EQ(drawn.texts[i].text, fresh.texts[i].text) << i;
        EXPECT_EQ(drawn.texts[i].topLeft, fresh.texts[i].topLeft) << i;
    }
    // And the pixels the frame's repaint gave are those of a whole new paint.
    QImage shown(view->size(), QImage::Format_RGB32);
    QImage whole(view->size(), QImage::Format_RGB32);
    for (QImage* image : {&shown, &whole}) {
        QPainter painter(image);
        QtChartPainter chart(painter);
        view->paintChart(chart);
    }
    EXPECT_TRUE(shown == whole);

    // Another product's push, and a push of a field the bars do not show.
    deliver(std::make_shared<TQuoteZipHQV3>(),
            QuoteReplyFrames::fieldPush(10, 4, 0, {TSingleHQV3(8, QuoteFieldId::kLast, 1234)}));
    deliver(std::make_shared<TQuoteZipHQV3>(),
            QuoteReplyFrames::fieldPush(10, 4, 1, {TSingleHQV3(7, QuoteFieldId::levelId(1, QuoteFieldId::kBuyPrice), 99)}));
    EXPECT_FALSE(view->pushesPending());
}

// ---- values not yet defined, the averages after older pages, the boxes ------------------

// For every indicator of the menu, paged back to the oldest bar: each line starts at the
// first bar whose value is defined (an average's window is full), and the scale is that of
// the defined values only, so no line is squeezed flat by the zeros before its first value.
TEST_F(KLineViewTest, PagedToTheOldestBarNoIndicatorDrawsOrScalesAValueNotYetDefined) {
    choosePeriod();
    const auto all = wanderingBars(700);
    pageToTheOldest(all);
    ASSERT_EQ(view->pricePane().dataNum(), 700);
    ASSERT_EQ(view->pricePane().firstLineIndex(), 0);
    struct Case {
        int32_t tag;
        const char* title;
        std::vector<int32_t> countedFrom;  // per result series: the first defined bar
        std::vector<int32_t> drawnFrom;    // per drawn line
        bool symmetric;
    };
    const Case cases[] = {
        {1, "BOLL", {25, 25, 25}, {25, 25, 25}, false},
        {2, "CDP", {0, 0, 0, 0}, {0, 0, 0, 0}, false},
        {3, "ENV", {13, 13}, {13, 13}, false},
        {4, "MIKE", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, false},
        {5, "BBIBOLL", {23, 32, 32}, {23, 32, 32}, false},
        {8, "AV", {9, 9, 9}, {9, 9, 9}, false},
        {9, "PBX", {15, 23, 35, 51, 71, 95}, {15, 23, 35, 51, 71, 95}, false},
        {10, "MKL", {4, 9, 19, 29}, {4, 9, 19, 29}, false},
        {13, "KDJ", {0, 0, 0}, {0, 0, 0}, false},
        {14, "BBI", {23}, {23}, false},
        {15, "DMA", {49, 58}, {49, 58}, false},
        {16, "DMI", {0, 0, 5, 11}, {0, 0, 5, 11}, false},
        {20, "MACD", {0, 0, 0}, {0, 0}, true},
        // BIAS lines start one bar after their average, at the bar of their period.
        {26, "BIAS", {5, 11, 23}, {6, 12, 24}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        view->chooseIndicator(c.tag, c.title);
        view->preparePanes();
        const IndicatorPane& pane = view->indicatorPane();
        ASSERT_STREQ(pane.name(), c.title);
        ASSERT_EQ(pane.compute().seriesCount(), static_cast<int32_t>(c.countedFrom.size()));
        const int32_t begin = pane.visibleBegin();
        const int32_t end = pane.visibleEnd();
        ASSERT_EQ(begin, 0);

        int64_t low = INT64_MAX, high = INT64_MIN, magnitude = 0;
        for (int32_t k = 0; k < pane.compute().seriesCount(); ++k) {
            for (int32_t i = std::max(begin, c.countedFrom[static_cast<size_t>(k)]); i < end; ++i) {
                const int64_t v = pane.compute().series(k).getIntAtIndex(i);
                low = std::min(low, v);
                high = std::max(high, v);
                magnitude = std::max<int64_t>(magnitude, std::llabs(v));
            }
        }
        const ValueRange expected = c.symmetric ? ValueRange{std::max<int64_t>(magnitude, 1), -std::max<int64_t>(magnitude, 1)}
                                                : ValueRange{high == low ? low + 1 : high, low};
        EXPECT_EQ(pane.range(), expected);

        // Each line in its own colour: its segments and where its first one starts.
        std::map<QRgb, std::pair<int32_t, qreal>> drawn;  // colour -> segments, leftmost x
        RecordingChartPainter painter;
        pane.drawing().paint(painter);
        for (const auto& line : painter.lines) {
            if (!line.dash.isEmpty() || line.from.x() == line.to.x()) continue;  // grid, histogram
            auto [at, fresh] = drawn.try_emplace(line.color.rgb(), 0, line.from.x());
            ++at->second.first;
            at->second.second = std::min(at->second.second, line.from.x());
        }
        const qreal offset = c.tag == 26 ? 0.0 : pane.cxPerLine() / 2.0;
        std::vector<std::pair<int32_t, qreal>> wanted;
        for (const int32_t from : c.drawnFrom) {
            const int32_t start = std::max(begin, from);
            if (end - start - 1 > 0) wanted.emplace_back(end - start - 1, pane.slotLeft(start) + offset);
        }
        std::vector<std::pair<int32_t, qreal>> got;
        for (const auto& [colour, line] : drawn) got.push_back(line);
        std::sort(wanted.begin(), wanted.end());
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got.size(), wanted.size());
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].first, wanted[k].first) << k;
            EXPECT_NEAR(got[k].second, wanted[k].second, 0.01) << k;
        }
    }
}

// The price pane's averages over bars that came in pages, newest first: for the first N-1
// bars the bar's own close, then the truncated mean of the last N closes, so the lines
// start on the candles of the oldest page.
TEST_F(KLineViewTest, PriceAveragesAfterOlderPagesAreThoseOfTheWholeSeries) {
    choosePeriod();
    const auto all = wanderingBars(700);
    answerAll(all);
    ASSERT_LT(view->pricePane().dataNum(), 700) << "the first answer is one page";
    pageToTheOldest(all);
    ASSERT_EQ(view->pricePane().dataNum(), 700);
    const DrawKlineCompute& averages = view->pricePane().averages();
    for (int32_t k = 0; k < averages.avCount(); ++k) {
        const int32_t period = averages.getValueAtIndex(k);
        const NSIntArray& series = averages.averageSeries(k);
        ASSERT_EQ(series.dataCount(), 700);
        for (int32_t i = 0; i < 700; ++i) {
            int64_t expected = all[static_cast<size_t>(i)].closePrice;
            if (i >= period - 1) {
                int64_t sum = 0;
                for (int32_t j = i - period + 1; j <= i; ++j) sum += all[static_cast<size_t>(j)].closePrice;
                expected = sum / period;
            }
            ASSERT_EQ(series.getIntAtIndex(i), expected) << "period " << period << " bar " << i;
        }
    }
    // Shown from the oldest bar, the scale is no wider than the candles and averages need.
    view->preparePanes();
    int64_t low = INT64_MAX, high = INT64_MIN;
    for (int32_t i = 0; i < view->pricePane().visibleEnd(); ++i) {
        low = std::min(low, all[static_cast<size_t>(i)].lowPrice);
        high = std::max(high, all[static_cast<size_t>(i)].highPrice);
    }
    EXPECT_EQ(view->pricePane().range(), (ValueRange{high, low}));
}

TEST_F(KLineViewTest, AnotherProductHidesTheBarBoxAndDropsItsBar) {
    choosePeriod();
    answerAll(dayBars(60));
    const PricePane& price = view->pricePane();
    moveTo(QPointF(price.slotLeft(30) + 2, 300));
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(price.slotLeft(30) + 2, 300));
    ASSERT_TRUE(view->barBox()->isVisible());
    ASSERT_NE(view->barBox()->shownBar().closePrice, 0);
    // The same product again (a refresh of the period) keeps the cross-hair: the box shows
    // again over the bar once the bars are back (while they load, no bar stands there).
    view->actionPerformed(kActionProductSelected, {}, copper());
    EXPECT_TRUE(view->crossHairOn());
    answerAll(dayBars(60));
    EXPECT_TRUE(view->barBox()->isVisible());
    view->actionPerformed(kActionProductSelected, {}, zinc());
    EXPECT_FALSE(view->barBox()->isVisible());
    EXPECT_EQ(view->barBox()->shownBar(), _tKLine{});
    EXPECT_EQ(view->barBox()->referenceClose(), 0);
    EXPECT_EQ(view->crossHairBar(), -1);
    RecordingChartPainter painter;
    view->paintChart(painter);
    for (const auto& text : painter.texts) EXPECT_FALSE(text.text.startsWith("K=")) << "no read-out without the box";
}

// The box shows a 15-minute bar; the day chart then chosen hides it and drops that bar, and
// the new period's bars do not bring it back until a click. The same period chosen again
// (the K-line key on the page shown) keeps it.
TEST_F(KLineViewTest, APeriodChangeHidesTheBarBoxAndDropsItsBar) {
    APKLineEx& catalogue = APKLineEx::getInstance();
    catalogue.setCurrentSelectKLineType(1);
    catalogue.setCurrentSelectPeriod(catalogue.findAPKLineByKLinePeriodType(16));
    view->actionPerformed(kActionKLinePeriod, &catalogue, copper());
    answerAll(kline_test::series(80, kline_test::wire(2010, 1, 4, 9), 900));
    const PricePane& price = view->pricePane();
    const QPoint at(price.slotLeft(price.visibleEnd() - 5) + 2, 300);
    moveTo(at);
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    ASSERT_TRUE(view->barBox()->isVisible());
    ASSERT_EQ(view->barBox()->periodType(), 16);
    const _tKLine quarterHour = view->barBox()->shownBar();
    ASSERT_NE(quarterHour.closePrice, 0);

    view->actionPerformed(kActionKLinePeriod, &catalogue, copper());
    EXPECT_TRUE(view->crossHairOn()) << "the same period again";
    answerAll(kline_test::series(80, kline_test::wire(2010, 1, 4, 9), 900));
    EXPECT_TRUE(view->barBox()->isVisible()) << "the same period again, its bars back";
    EXPECT_EQ(view->barBox()->shownBar(), quarterHour);

    catalogue.setCurrentSelectPeriod(catalogue.findAPKLineByKLinePeriodType(21));
    view->actionPerformed(kActionKLinePeriod, &catalogue, copper());
    EXPECT_FALSE(view->barBox()->isVisible());
    EXPECT_NE(view->barBox()->shownBar(), quarterHour);
    EXPECT_EQ(view->barBox()->referenceClose(), 0);
    answerAll(dayBars(60));
    moveTo(at);
    EXPECT_FALSE(view->barBox()->isVisible()) << "the day bars do not bring it back";
    EXPECT_NE(view->barBox()->shownBar(), quarterHour);
    RecordingChartPainter painter;
    view->paintChart(painter);
    for (const auto& text : painter.texts) EXPECT_FALSE(text.text.startsWith("K=")) << "no read-out without the box";
    // A click shows it again, with a day bar.
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    EXPECT_TRUE(view->barBox()->isVisible());
    EXPECT_EQ(view->barBox()->periodType(), 21);
    EXPECT_EQ(view->barBox()->shownBar().time % 86400, 0) << "a day bar";
}

// On a two-decimal product every pane whose values are prices labels its scale and reads
// out in prices ("640.12"), never in the raw integers ("64012"); the panes of other units
// keep their whole numbers. Levels lie among the bars' prices, differences near zero.
TEST_F(KLineViewTest, PriceIndicatorsLabelAndReadOutInTheProductsDecimals) {
    APKLineEx& catalogue = APKLineEx::getInstance();
    catalogue.setCurrentSelectKLineType(1);
    catalogue.setCurrentSelectPeriod(catalogue.findAPKLineByKLinePeriodType(21));
    view->actionPerformed(kActionKLinePeriod, &catalogue, gold());
    const auto bars = goldBars(150);
    pageToTheOldest(bars);  // where the averages start
    ASSERT_EQ(view->pricePane().dataNum(), 150);
    ASSERT_EQ(view->pricePane().firstLineIndex(), 0);

    enum class Reads { Level, Difference, Whole };
    const struct {
        int32_t tag;
        const char* pane;
        Reads reads;
    } cases[] = {
        {1, "BOLL", Reads::Level},    {2, "CDP", Reads::Level},         {3, "ENV", Reads::Level},
        {4, "MIKE", Reads::Level},    {5, "BBIBOLL", Reads::Level},     {6, "Close", Reads::Level},
        {7, "Open", Reads::Level},    {8, "AV", Reads::Level},          {9, "PBX", Reads::Level},
        {10, "MKL", Reads::Level},    {12, "KLNA", Reads::Level},       {14, "BBI", Reads::Level},
        {15, "DMA", Reads::Difference}, {20, "MACD", Reads::Difference}, {13, "KDJ", Reads::Whole},
        {16, "DMI", Reads::Whole},
    };
    const QRegularExpression price(QStringLiteral("^-?\\d+\\.\\d\\d$"));
    const QRegularExpression whole(QStringLiteral("^-?\\d+$"));
    const auto readsRight = [&](const QString& text, Reads reads) -> ::testing::AssertionResult {
        if (reads == Reads::Whole) {
            if (whole.match(text).hasMatch()) return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "not a whole number: " << text.toStdString();
        }
        if (!price.match(text).hasMatch()) return ::testing::AssertionFailure() << "not a price: " << text.toStdString();
        const double value = text.toDouble();
        const bool near = reads == Reads::Level ? value > 580 && value < 700 : std::abs(value) < 20;
        if (near) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "out of the bars' range: " << text.toStdString();
    };
    const int32_t newest = 149;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pane);
        view->chooseIndicator(c.tag, QString::fromLatin1(c.pane));
        ASSERT_STREQ(view->indicatorPane().name(), c.pane);
        RecordingChartPainter painter;
        view->indicatorPane().drawing().paint(painter);
        int32_t labels = 0;
        for (const auto& text : painter.texts) {
            if (text.text == c.pane || text.text == "0") continue;  // the title, the zero line's label
            ++labels;
            EXPECT_TRUE(readsRight(text.text, c.reads));
            EXPECT_GE(text.topLeft.x(), 0) << text.text.toStdString();
        }
        EXPECT_GE(labels, 4);
        // Each item is its bare label (as outside the bars) followed by the value.
        const std::vector<ReadOutItem> items = view->indicatorPane().readOut(newest);
        const std::vector<ReadOutItem> bare = view->indicatorPane().readOut(-1);
        EXPECT_EQ(items.empty(), c.tag == 12) << "every pane but the candles reads out";
        for (std::size_t k = 0; k < items.size(); ++k) {
            const QString& text = items[k].text;
            SCOPED_TRACE(text.toStdString());
            const auto valueStart = k < bare.size() ? bare[k].text.size() : text.lastIndexOf(' ') + 1;
            if (k < bare.size()) {
                EXPECT_TRUE(text.startsWith(bare[k].text));
            }
            EXPECT_TRUE(readsRight(text.mid(valueStart), c.reads));
        }
    }
    // The close and open lines read out the bar's own prices.
    view->chooseIndicator(6, "Close");
    EXPECT_EQ(view->indicatorPane().readOut(newest).at(0).text,
              "Close = " + QString::fromStdString(ToDot(bars[newest].closePrice, 2)));
    view->chooseIndicator(7, "Open");
    EXPECT_EQ(view->indicatorPane().readOut(0).at(0).text, "Open = 640.00");
    // A whole-number product keeps whole numbers.
    view->actionPerformed(kActionKLinePeriod, &catalogue, copper());
    pageToTheOldest(bars);
    EXPECT_EQ(view->indicatorPane().readOut(0).at(0).text, "Open = 64000");
}

// The chart draws a frame around its indicator pane; every indicator of the menu, and the
// pane the chart starts with, writes its title inside that frame and clear of every other
// text of the chart (value labels, read-out row): on gold, whose price labels fill the
// label column from the pane's bottom line up.
TEST_F(KLineViewTest, EveryIndicatorTitleStandsInsideItsPaneFrameClearOfOtherTexts) {
    APIndicator::getInstance().load();
    APKLineEx& catalogue = APKLineEx::getInstance();
    catalogue.setCurrentSelectKLineType(1);
    catalogue.setCurrentSelectPeriod(catalogue.findAPKLineByKLinePeriodType(21));
    view->actionPerformed(kActionKLinePeriod, &catalogue, gold());
    answerAll(goldBars(150));
    const QFontMetricsF titleFont(APFont::defaultFont(12));
    const qreal W = view->width();

    const auto titleInside = [&](const QString& title) {
        SCOPED_TRACE(title.toStdString());
        const IndicatorPane& pane = view->indicatorPane();
        ASSERT_EQ(pane.title(), title);
        RecordingChartPainter painter;
        view->paintChart(painter);
        pane.drawReadOut(painter, pane.dataNum() - 1);
        // The frame: the nearest solid lines across the chart above the pane and below it.
        qreal frameTop = -1e9, frameBottom = 1e9;
        for (const auto& line : painter.lines) {
            const bool across = line.dash.isEmpty() && line.from.y() == line.to.y() &&
                                std::min(line.from.x(), line.to.x()) <= 60 && std::max(line.from.x(), line.to.x()) >= W - 2;
            if (!across) continue;
            if (line.from.y() <= pane.top()) frameTop = std::max(frameTop, line.from.y());
            if (line.from.y() >= pane.bottom()) frameBottom = std::min(frameBottom, line.from.y());
        }
        ASSERT_GT(frameTop, 0);
        ASSERT_LT(frameBottom, view->height());
        const auto drawn = std::find_if(painter.texts.begin(), painter.texts.end(),
                                        [&](const auto& text) { return text.text == title; });
        ASSERT_NE(drawn, painter.texts.end()) << "the title is drawn";
        // What the title's glyphs cover, from the top-left corner it was drawn at.
        const QRectF ink =
            titleFont.tightBoundingRect(title).translated(drawn->topLeft.x(), drawn->topLeft.y() + titleFont.ascent());
        EXPECT_GT(ink.top(), frameTop);
        EXPECT_LT(ink.bottom(), frameBottom);
        EXPECT_GE(ink.left(), 0);
        for (auto other = painter.texts.begin(); other != painter.texts.end(); ++other) {
            if (other == drawn) continue;
            const QFontMetricsF font(APFont::defaultFont(static_cast<float>(other->pixelSize)));
            const QRectF box(other->topLeft, QSizeF(font.horizontalAdvance(other->text), font.height()));
            EXPECT_FALSE(ink.intersects(box)) << "the title covers " << other->text.toStdString();
        }
    };

    titleInside("KDJ(9,3,3)");  // as the chart starts
    std::set<int32_t> tags;
    for (QAction* group : view->indicatorMenu()->actions()) {
        for (QAction* entry : group->menu()->actions()) {
            entry->trigger();
            titleInside(entry->text());
            tags.insert(view->indicatorTag());
        }
    }
    EXPECT_EQ(tags, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 15, 16, 20, 26, 31, 47}));
}

// What a text drawn in the system font covers: its advance and a line of the font.
QRectF fontBox(const testing_charts::RecordedText& text) {
    const QFontMetricsF font(APFont::defaultFont(static_cast<float>(text.pixelSize)));
    return {text.topLeft, QSizeF(font.horizontalAdvance(text.text), font.height())};
}

// The pixels a solid axis-aligned line covers.
QRectF linePixels(const testing_charts::RecordedLine& line) {
    return QRectF(QPointF(std::min(line.from.x(), line.to.x()), std::min(line.from.y(), line.to.y())),
                  QPointF(std::max(line.from.x(), line.to.x()) + 1, std::max(line.from.y(), line.to.y()) + 1));
}

// A pane's title as the chart's first pane has it: its name and its parameters, "KDJ(9,3,3)".
QString titleWithParameters(const IndicatorPane& pane) {
    const kline_index_params p = pane.compute().getIndexParams();
    QStringList parameters;
    for (const int32_t value : {p.param0, p.param1, p.param2, p.param3}) {
        if (value != 0) parameters << QString::number(value);
    }
    const QString name = QString::fromLatin1(pane.name());
    return parameters.isEmpty() ? name : name + "(" + parameters.join(',') + ")";
}

// Every pane the menu offers, titled with its parameters, on the narrowest chart the main
// window allows and on wider ones: the title's box crosses no frame line (the lines around
// the pane and the one between its label column and its plot), lies inside the chart and
// clear of every other text. Every such title fits whole; a longer one is cut at its end,
// and only where the plot is narrower than it.
TEST_F(KLineViewTest, ATitleWithItsParametersStaysInsideItsPaneFrameAtEveryWidth) {
    choosePeriod(1, gold());
    answerAll(goldBars(150));
    const QFontMetricsF titleFont(APFont::defaultFont(12));
    const QColor yellow(255, 255, 0);
    const int32_t tags[] = {31, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 15, 16, 20, 26, 47};
    const QString longest = QStringLiteral("BBIBOLL(3,6,12,24,11,6)");
    int32_t cut = 0;
    for (const int W : {testing_charts::kNarrowestChart, 480, 1000}) {
        view->setGeometry(0, 0, W, 800);
        for (const int32_t tag : tags) {
            view->chooseIndicator(tag, QString());
            const QString title = tag == 5 ? longest : titleWithParameters(view->indicatorPane());
            view->chooseIndicator(tag, title);
            SCOPED_TRACE(testing::Message() << title.toStdString() << " at width " << W);
            const IndicatorPane& pane = view->indicatorPane();
            RecordingChartPainter painter;
            view->paintChart(painter);

            // The title: the yellow 12 px text beside the pane (the chart's own title is at the top).
            const auto drawn = std::find_if(painter.texts.begin(), painter.texts.end(), [&](const auto& text) {
                return text.color == yellow && text.pixelSize == 12 && text.topLeft.y() > pane.top() - 20;
            });
            ASSERT_NE(drawn, painter.texts.end()) << "the title is drawn";
            const QRectF box = fontBox(*drawn);
            if (drawn->text != title) {
                ++cut;
                EXPECT_EQ(title, longest);
                EXPECT_TRUE(drawn->text.endsWith(QChar(0x2026)));
                EXPECT_TRUE(title.startsWith(drawn->text.chopped(1))) << drawn->text.toStdString();
                // The plot, two pixels clear of its frame lines on either side.
                EXPECT_GT(titleFont.horizontalAdvance(title), W - 1 - 60 - 4) << "cut though the plot holds it";
            }

            // The frame: the solid white lines across the chart and the long ones down it.
            const QColor white(255, 255, 255);
            qreal frameTop = -1, frameBottom = 1e9;
            int32_t downLines = 0;
            for (const auto& line : painter.lines) {
                if (!line.dash.isEmpty() || line.color != white || line.width != 1) continue;
                const bool across = line.from.y() == line.to.y() && std::min(line.from.x(), line.to.x()) <= 60 &&
                                    std::max(line.from.x(), line.to.x()) >= W - 2;
                const bool down = line.from.x() == line.to.x() && std::abs(line.to.y() - line.from.y()) > 110;
                if (!across && !down) continue;
                EXPECT_FALSE(box.intersects(linePixels(line)))
                    << "crosses the line " << line.from.x() << "," << line.from.y() << " " << line.to.x() << ","
                    << line.to.y();
                if (down && line.from.y() <= box.top() && line.to.y() >= box.bottom()) ++downLines;
                if (across && line.from.y() <= pane.top()) frameTop = std::max(frameTop, line.from.y());
                if (across && line.from.y() >= pane.bottom()) frameBottom = std::min(frameBottom, line.from.y());
            }
            EXPECT_EQ(downLines, 2) << "the line beside the label column and the chart's right edge";
            EXPECT_GT(box.top(), frameTop);
            EXPECT_LT(box.bottom(), frameBottom);
            EXPECT_GE(box.left(), 0);
            EXPECT_LT(box.right(), W - 1);
            for (auto other = painter.texts.begin(); other != painter.texts.end(); ++other) {
                if (other == drawn) continue;
                EXPECT_FALSE(box.intersects(fontBox(*other))) << "covers " << other->text.toStdString();
            }
        }
    }
    EXPECT_EQ(cut, 1) << "the longest title, on the narrowest chart";
}

// The chart's own title above the price pane: whole where the chart holds it, cut at its end
// where the narrowest chart cannot hold a long name, and never past the chart's edge.
TEST_F(KLineViewTest, TheChartTitleStaysInsideTheChartAtEveryWidth) {
    auto product = copper();
    product->setName("沪深300股指期货主力连续合约加权指数");
    choosePeriod(1, product);
    for (const int W : {testing_charts::kNarrowestChart, 1000}) {
        SCOPED_TRACE(testing::Message() << "width " << W);
        view->setGeometry(0, 0, W, 800);
        RecordingChartPainter painter;
        view->paintChart(painter);
        const auto title = std::find_if(painter.texts.begin(), painter.texts.end(),
                                        [](const auto& text) { return text.topLeft.y() < 20; });
        ASSERT_NE(title, painter.texts.end());
        EXPECT_LE(fontBox(*title).right(), W);
        if (W == testing_charts::kNarrowestChart) {
            EXPECT_TRUE(title->text.endsWith(QChar(0x2026))) << title->text.toStdString();
            EXPECT_TRUE(view->titleText().startsWith(title->text.chopped(1)));
        } else {
            EXPECT_EQ(title->text, view->titleText());
        }
    }
}

// The cross-hair's time label over the first, a middle, the last-but-one and the last bar of
// the screen, on day bars ("yyyyMMdd") and one-minute bars ("MMdd-HH:mm"), on the narrowest
// chart and a wide one: the label lies whole inside the chart, and starts at the cross-hair
// wherever the chart has room for it there.
TEST_F(KLineViewTest, TheCrossHairTimeLabelStaysWholeInsideTheChartAtBothEdges) {
    const struct {
        int32_t periodType;
        int64_t step;
        const char* pattern;
    } periods[] = {{21, 86400, "yyyyMMdd"}, {11, 60, "MMdd-HH:mm"}};
    APKLineEx& catalogue = APKLineEx::getInstance();
    for (const int W : {testing_charts::kNarrowestChart, 1000}) {
        view->setGeometry(0, 0, W, 800);
        for (const auto& period : periods) {
            catalogue.setCurrentSelectKLineType(1);
            catalogue.setCurrentSelectPeriod(catalogue.findAPKLineByKLinePeriodType(period.periodType));
            view->actionPerformed(kActionKLinePeriod, &catalogue, copper());
            const auto bars = kline_test::series(300, kline_test::wire(2026, 12, 10, 9, 0), period.step);
            answerAll(bars);
            const PricePane& price = view->pricePane();
            const auto pointAt = [&](int32_t bar) { return QPointF(price.slotLeft(bar) + price.cxPerLine() / 2, 300); };
            if (!view->crossHairOn())
                QTest::mouseClick(view, Qt::LeftButton, {}, pointAt(price.visibleBegin()).toPoint());
            ASSERT_TRUE(view->barBox()->isVisible());
            const int32_t begin = price.visibleBegin(), end = price.visibleEnd();
            for (const int32_t bar : {begin, (begin + end) / 2, end - 2, end - 1}) {
                SCOPED_TRACE(testing::Message() << period.pattern << ", bar " << bar << " at width " << W);
                moveTo(pointAt(bar));
                ASSERT_EQ(view->crossHairBar(), bar);
                const QString time = ChartTimeText::format(price.records()[static_cast<size_t>(bar)].time, period.pattern);
                RecordingChartPainter painter;
                painter.widthPerCharacter = 6.5;  // about the 10 px system font's digits
                view->paintChart(painter);
                const auto label = std::find_if(painter.texts.begin(), painter.texts.end(),
                                                [&](const auto& text) { return text.text == time; });
                ASSERT_NE(label, painter.texts.end()) << time.toStdString();
                const QRectF box = painter.boxOf(*label);
                EXPECT_GE(box.left(), 0);
                EXPECT_LE(box.right(), W);
                EXPECT_LE(box.bottom(), view->height());
                if (pointAt(bar).x() + box.width() <= W) {
                    EXPECT_EQ(box.left(), pointAt(bar).x());
                }
            }
        }
    }
}

// What a text's glyphs cover, drawn with its top-left corner where it was recorded.
QRectF inkOf(const testing_charts::RecordedText& text) {
    const QFontMetricsF font(APFont::defaultFont(static_cast<float>(text.pixelSize)));
    return font.tightBoundingRect(text.text).translated(text.topLeft.x(), text.topLeft.y() + font.ascent());
}

// The cursor's read-out over a bar of a two-decimal product, on the pane the chart starts
// with (KDJ), MACD and MIKE (six prices), in the main window from the full screen down to its
// least width, tall and short: every value it names is drawn, whole inside the chart right of
// the label column, across no other and clear of the bar box (which reaches down over the
// row in a short window), as is the cursor's date; rows under the first stand on black; and
// where the steps hold them (the full screen), the items stand at their steps from x 100.
TEST_F(KLineViewTest, TheReadOutShowsEveryValueItNamesAtEveryWindowWidth) {
    choosePeriod(1, gold());
    answerAll(goldBars(150));
    const struct {
        int32_t tag;
        const char* title;
    } panes[] = {{KLineView::kStartIndicatorTag, "KDJ(9,3,3)"}, {20, "MACD"}, {4, "MIKE"}};
    for (const int windowWidth : testing_charts::kWindowWidths) {
        for (const int windowHeight : {1000, MainWindowController::kMinimumHeight}) {
            view->setGeometry(QRect(QPoint(0, 0), testing_charts::chartIn(windowWidth, windowHeight)));
            const qreal W = view->width();
            const PricePane& price = view->pricePane();
            const QPointF over(price.slotLeft(price.visibleEnd() - 3) + 1, 30);
            moveTo(over);
            if (!view->crossHairOn()) QTest::mouseClick(view, Qt::LeftButton, {}, over.toPoint());
            ASSERT_TRUE(view->barBox()->isVisible());
            const QRectF barBox(view->barBox()->geometry());
            for (const auto& pane : panes) {
                SCOPED_TRACE(testing::Message() << pane.title << " in a window " << windowWidth << "x" << windowHeight);
                view->chooseIndicator(pane.tag, pane.title);
                const IndicatorPane& indicator = view->indicatorPane();
                const std::vector<ReadOutItem> items = indicator.readOut(view->crossHairBar());
                ASSERT_GE(items.size(), 3u);
                RecordingChartPainter painter;
                painter.measuresFont = true;
                view->paintChart(painter);
                // The read-out is drawn last of all, after the cursor's date.
                ASSERT_GT(painter.texts.size(), items.size());
                const std::size_t first = painter.texts.size() - items.size();
                const auto& date = painter.texts[first - 1];
                ASSERT_EQ(date.text, view->crossHairTimeText());
                EXPECT_FALSE(painter.boxOf(date).intersects(barBox)) << "the date under the bar box";
                const qreal firstRow = painter.texts[first].topLeft.y();
                for (std::size_t k = 0; k < items.size(); ++k) {
                    const auto& text = painter.texts[first + k];
                    SCOPED_TRACE(text.text.toStdString());
                    EXPECT_TRUE(text.text == items[k].text || text.text == items[k].brief());
                    const QRectF box = painter.boxOf(text);
                    EXPECT_GE(box.left(), kPlotLeft);
                    EXPECT_LE(box.right(), W - 1);
                    EXPECT_FALSE(box.intersects(barBox)) << "under the bar box";
                    for (std::size_t j = 0; j < k; ++j)
                        EXPECT_FALSE(box.intersects(painter.boxOf(painter.texts[first + j])));
                    if (text.topLeft.y() > firstRow) {
                        EXPECT_TRUE(std::any_of(painter.fills.begin(), painter.fills.end(), [&](const auto& fill) {
                            return fill.color == QColor(0, 0, 0) && fill.rect.contains(inkOf(text));
                        })) << "a row over the plot on black";
                    }
                    if (windowWidth == 1600 && windowHeight == 1000) {
                        EXPECT_EQ(text.topLeft, QPointF(100 + 80.0 * static_cast<qreal>(k), indicator.top() - 20));
                    }
                }
            }
        }
    }
}

// The bar box over a bar, in the main window from its restored size down to its least and in
// short windows: each row it names (label and value) stands whole inside the box, apart from
// every other text of the box, and the box inside the chart. Where the chart has no room
// for any form of it (a short window with the trade panel open), it does not show.
TEST_F(KLineViewTest, TheBarBoxKeepsEveryRowItNamesInsideTheChart) {
    choosePeriod(1, gold());
    answerAll(goldBars(150));
    const struct {
        int windowWidth, windowHeight;
        int tradePanel;  // the height the trade panel takes from the page
        bool shows;
    } cases[] = {{800, 600, 0, true},  {620, 500, 0, true},  {900, 360, 0, true},
                 {1600, 420, 0, true}, {500, 300, 0, true}, {1600, 420, ViewManager::kTradeShare, false}};
    const char* const labels[] = {"idOpenPrice", "idHighPrice",    "idLowPrice", "idClosePrice", "idAcceptVol",
                                  "idHoldVol",   "idAccountPrice", "idUpDown",   "idUpDownRange"};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowWidth << "x" << c.windowHeight << (c.tradePanel ? " with the trade panel" : ""));
        const QSize chart = testing_charts::chartIn(c.windowWidth, c.windowHeight) - QSize(0, c.tradePanel);
        view->setGeometry(QRect(QPoint(0, 0), chart));
        const PricePane& price = view->pricePane();
        const QPointF over(price.slotLeft(price.visibleEnd() - 3) + 1, std::min(30, chart.height() - 1));
        moveTo(over);
        if (!view->crossHairOn()) QTest::mouseClick(view, Qt::LeftButton, {}, over.toPoint());
        ASSERT_TRUE(view->crossHairOn());
        ASSERT_GE(view->crossHairBar(), 0);
        LeftHQView& box = *view->barBox();
        if (!c.shows) {
            EXPECT_FALSE(box.isVisible()) << "a box cut by the chart's edge";
            continue;
        }
        ASSERT_TRUE(box.isVisible());
        EXPECT_TRUE(view->rect().contains(box.geometry())) << "the box crosses the chart's edge";
        RecordingChartPainter painter;
        painter.measuresFont = true;
        box.layOut(painter);
        // The date, the time, then each row's label and value.
        ASSERT_EQ(painter.texts.size(), 2 + 2 * std::size(labels));
        const QRectF inside(0, 0, box.width(), box.height());
        for (std::size_t i = 0; i < painter.texts.size(); ++i) {
            const auto& text = painter.texts[i];
            SCOPED_TRACE(text.text.toStdString());
            if (i >= 2 && i % 2 == 0) {
                EXPECT_EQ(text.text, FloatingBoxText::label(labels[(i - 2) / 2]));
            }
            EXPECT_TRUE(inside.contains(painter.boxOf(text))) << "cut by the box's edge";
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(inkOf(text).intersects(inkOf(painter.texts[j]))) << "across " << painter.texts[j].text.toStdString();
        }
    }
}

// Scrolled to the newest bars, which stand right-aligned with empty slots on their left: with
// the cross-hair on, the bar box and the read-out show over a bar and hide over the empty
// slots, the margin and outside the chart, and show the bar the pointer comes back to.
TEST_F(KLineViewTest, TheBarBoxHidesWhereNoBarStands) {
    choosePeriod();
    const auto bars = dayBars(120);
    answerAll(bars);
    const PricePane& price = view->pricePane();
    while (view->pricePane().firstLineIndex() < price.dataNum() - 4) view->scroll(1);
    const int32_t newest = price.dataNum() - 1;
    ASSERT_EQ(price.visibleEnd() - price.visibleBegin(), 4);
    const QPointF overNewest(price.slotLeft(newest) + 2, 300);
    moveTo(overNewest);
    QTest::mouseClick(view, Qt::LeftButton, {}, overNewest.toPoint());
    ASSERT_TRUE(view->barBox()->isVisible());
    const struct {
        const char* where;
        QPointF at;
        int32_t bar;  // -1: none, the box hidden
    } cases[] = {
        {"over the empty slots", QPointF(price.slotLeft(newest - 3) - 40, 300), -1},
        {"over the oldest bar shown", QPointF(price.slotLeft(newest - 3) + 2, 300), newest - 3},
        {"over the margin left of the plot", QPointF(58, 300), -1},
        {"over the newest bar", overNewest, newest},
        {"over the first empty slot", QPointF(price.slotLeft(newest - 4) + 2, 300), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        moveTo(c.at);
        EXPECT_EQ(view->crossHairBar(), c.bar);
        EXPECT_EQ(view->barBox()->isVisible(), c.bar >= 0);
        if (c.bar >= 0) {
            EXPECT_EQ(view->barBox()->shownBar().time, bars[static_cast<std::size_t>(c.bar)].time);
        }
        RecordingChartPainter painter;
        view->paintChart(painter);
        const bool readOut = std::any_of(painter.texts.begin(), painter.texts.end(),
                                         [](const auto& text) { return text.text.startsWith("K="); });
        EXPECT_EQ(readOut, c.bar >= 0);
    }
    // The pointer leaving the chart takes the box with it; it comes back over a bar.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view, &leave);
    EXPECT_FALSE(view->barBox()->isVisible());
    moveTo(overNewest);
    EXPECT_TRUE(view->barBox()->isVisible());
}

// In short windows (900x420, 900x360 and the least, 500x300) as in tall ones, on gold with
// panes of five and six rows: the price pane keeps a usable height (its bars span at least
// 100 px), the lower panes giving way first, and no text of the chart runs into another
// (the page title over the price scale least of all) or leaves the chart.
TEST_F(KLineViewTest, AShortWindowKeepsAUsablePricePaneAndNoTextRunsIntoAnother) {
    choosePeriod(1, gold());
    answerAll(goldBars(150));
    const QSize windows[] = {{1600, 1000}, {800, 600}, {900, 420}, {900, 360}, {620, 300}, {500, 300}};
    const int32_t tags[] = {KLineView::kStartIndicatorTag, 20, 16, 47, 1, 26};
    for (const QSize& window : windows) {
        const QSize chartSize = testing_charts::chartIn(window.width(), window.height());
        view->setGeometry(QRect(QPoint(0, 0), chartSize));
        for (const int32_t tag : tags) {
            view->chooseIndicator(tag, QString());
            view->chooseIndicator(tag, titleWithParameters(view->indicatorPane()));
            SCOPED_TRACE(testing::Message() << view->indicatorPane().title().toStdString() << " in a window "
                                            << window.width() << "x" << window.height());
            RecordingChartPainter bars;
            view->pricePane().drawing().paint(bars);
            qreal high = 1e9, low = -1e9;
            for (const auto& line : bars.lines) {
                if (line.color != QColor(255, 0, 0) && line.color != QColor(0, 255, 255)) continue;  // wicks
                high = std::min({high, line.from.y(), line.to.y()});
                low = std::max({low, line.from.y(), line.to.y()});
            }
            EXPECT_GE(low - high, 100) << "the bars' span";
            RecordingChartPainter painter;
            view->paintChart(painter);
            for (std::size_t i = 0; i < painter.texts.size(); ++i) {
                const QRectF ink = inkOf(painter.texts[i]);
                SCOPED_TRACE(painter.texts[i].text.toStdString());
                EXPECT_GE(ink.left(), 0);
                EXPECT_LE(ink.right(), chartSize.width());
                EXPECT_GE(ink.top(), 0);
                EXPECT_LE(ink.bottom(), chartSize.height());
                for (std::size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(ink.intersects(inkOf(painter.texts[j]))) << "over " << painter.texts[j].text.toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace nuvela
