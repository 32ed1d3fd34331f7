// Browsing a long history on the real K-line page: the page and its K-line chart against
// the fake futures quote server over loopback, logged on through the fake boot server,
// with 5,000 one-minute bars. Scrolling back to the oldest bar loads every older page and
// keeps the view on the same bars; zooming keeps the last visible bar.
#include "AppTestSupport.h"

#include "PageTestParts.h"
#include "SessionTestSupport.h"

#include "charts/APKLineView.h"
#include "charts/KLineView.h"
#include "foundation/APKLineEx.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/ProductCodeV3.h"
#include "panels/DetailQuoteView.h"
#include "quote/session/NetClient.h"
#include "support/protocol/QuoteReplyFrames.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace nuvela {
namespace {

using sessiontest::SessionTest;

using page_test::kCopper;
using page_test::kKeepAlive;
using page_test::PageTarget;
// The period type looked up in the catalogue. The fake server's history is filed under a different
// number, the kind 2 used in SetUp.
constexpr int32_t kOneMinute = 11;


// Makes bars exactly 60 seconds apart, oldest first, so a bar's time identifies it and the tests
// compare times instead of indexes. The last of 5,000 bars starts 299,940 seconds after the first,
// still well before the servers' day.
std::vector<_tKLine> minuteBars(int32_t count) {
    std::vector<_tKLine> bars;
    const int64_t start = 3974400000LL - 10LL * 86400;  // whole days of minutes before the servers' day
    for (int32_t i = 0; i < count; ++i) {
        // Two cycles of different length make the prices uneven but repeatable: bar 0 closes at
        // 70000, bar 41 at 70000 + 5 - 54 = 69951.
        const int64_t close = 70000 + (i % 40) * 5 - (i % 7) * 9;
        bars.push_back({start + i * 60LL, close - 4, close + 12, close - 15, close, 1000 + i, 10 + i % 13, 0, close, 0});
    }
    return bars;
}

class KLineBrowsingTest : public SessionTest {
protected:
    // The history is in place before the client connects, and the client is connected before the
    // page exists. The 1316 pixel width leaves 1000 for the chart beside the 316 pixel column.
    void SetUp() override {
        SessionTest::SetUp();
        futuresMarket->setHistory(kCopper, 2, HistorySeries(all));
        connectClients();
        ChartPageParts parts{[](QWidget* page) -> ChartPagePart { return new KLineView(page); },
                             [](QWidget* page) -> ChartPagePart { return new DetailQuoteView(page); }};
        page = std::make_unique<APKLineView>(QRect(0, 0, 1316, 800), nullptr, std::move(parts));
        target.page = page.get();
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        chart = dynamic_cast<KLineView*>(page->chart());
        ASSERT_NE(chart, nullptr);
    }
    // The target lets go of the page before the page is destroyed, so no late event is sent to a
    // dead listener. The client ends before the fake servers do, and the selected product is
    // cleared because it is global and would carry over into the next test.
    void TearDown() override {
        target.page = nullptr;
        page.reset();
        NetClient::getInstance().reset();
        QCoreApplication::processEvents();
        SessionTest::TearDown();
        APData::getInstance().setCurrentSelectProductCode(nullptr);
    }

    void connectClients() {
        NetClient& front = NetClient::getInstance();
        auto login = std::make_shared<sessiontest::RecordingListener>();
        auto client = quoteClient(login);
        ASSERT_EQ(bootLogOn(client, *login), 0);
        client->setListener(front.listener());
        front.setNetClient(client);
        front.setViewDispatchTarget(&target);
        // Waits for a keep-alive on the newest logged-on connection; one from another connection
        // doesn't count.
        ASSERT_TRUE(futures.waitForFrames([&](const std::vector<InboundFrame>& frames) {
            const int connection = lastLogonConnection(*futuresDesk);
            for (const auto& frame : frames)
                if (frame.connectionId == connection && frame.opcode == kKeepAlive) return true;
            return false;
        }));
    }

    ProductPtr copper() const {
        auto product = std::make_shared<ProductCodeV3>();
        product->setCodeIndex(kCopper);
        product->setName("Copper");
        product->setDot(0);
        product->setValid(true);
        product->setProductCodeType(0);
        return product;
    }
    // Returns false if the chart's data is still busy after 15 seconds.
    bool settled() const {
        return test::waitUntil([this] { return !chart->data().busy(); }, 15000);
    }
    // The index is not checked, so the bar must already be loaded.
    int64_t timeOf(int32_t bar) const { return chart->pricePane().records()[static_cast<size_t>(bar)].time; }
    int64_t firstShownTime() const { return timeOf(chart->pricePane().visibleBegin()); }
    // visibleEnd is one past the last visible bar, hence the minus one; the pane must hold bars.
    int64_t lastShownTime() const { return timeOf(chart->pricePane().visibleEnd() - 1); }

    // Both what the server serves and what the test expects back.
    const std::vector<_tKLine> all = minuteBars(5000);
    PageTarget target;
    std::unique_ptr<APKLineView> page;
    // Belongs to the page and dangles once the page is reset.
    KLineView* chart = nullptr;
};

TEST_F(KLineBrowsingTest, ScrollingBackToTheOldestBarLoadsEveryPageAndKeepsTheViewOnItsBars) {
    APKLineEx& catalogue = APKLineEx::getInstance();
    catalogue.setCurrentSelectPeriod(catalogue.findAPKLineByKLinePeriodType(kOneMinute));
    const ProductPtr product = copper();
    APData::getInstance().setCurrentSelectProductCode(product);
    page->actionPerformed(kActionKLinePeriod, &catalogue, product);
    // Waiting for bars first keeps settled() from passing before the first answer has arrived.
    ASSERT_TRUE(test::waitUntil([this] { return chart->pricePane().dataNum() > 0; }, 15000));
    ASSERT_TRUE(settled());
    EXPECT_EQ(chart->pricePane().dataNum(), 120);
    EXPECT_EQ(lastShownTime(), all.back().time);

    chart->setFocus();
    int32_t pages = 0;
    // Index 0 is only the oldest loaded bar, so the loop also goes on while older pages may
    // remain.
    while (chart->pricePane().firstLineIndex() > 0 || chart->data().pagingOpen()) {
        const int64_t before = firstShownTime();
        QTest::keyClick(chart, Qt::Key_Left);
        if (chart->data().busy()) {
            ASSERT_TRUE(settled());
            ++pages;
            // The page landed in front; the view shows the bars it showed.
            ASSERT_EQ(firstShownTime(), before - 60) << pages;
        }
        // Ends the test if pages keep coming without end.
        ASSERT_LT(pages, 40);
    }
    // The first load brought 120 bars; the other 4,880 take 25 more.
    EXPECT_EQ(pages, 25);
    ASSERT_EQ(chart->pricePane().dataNum(), 5000);
    EXPECT_EQ(firstShownTime(), all.front().time);
    // Samples bars 0, 499, 998 up to 4990, to catch pages joined in the wrong order.
    for (std::size_t i = 0; i < all.size(); i += 499) EXPECT_EQ(timeOf(static_cast<int32_t>(i)), all[i].time) << i;

    // Back in the middle of the history, zooming either way keeps the last visible bar.
    for (int i = 0; i < 700; ++i) chart->scroll(1);
    const int64_t last = lastShownTime();
    for (const int key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}) {
        QTest::keyClick(chart, static_cast<Qt::Key>(key));
        EXPECT_EQ(lastShownTime(), last);
        EXPECT_EQ(chart->indicatorPane().firstLineIndex(), chart->pricePane().firstLineIndex());
        EXPECT_EQ(chart->volumePane().firstLineIndex(), chart->pricePane().firstLineIndex());
    }
    // Two steps in and three out leave one step out: by the recording pane's steps of four, 96,
    // 92, 88, 92, 96, 100.
    EXPECT_EQ(chart->pricePane().barsPerScreen(), 100);
}

}  // namespace
}  // namespace nuvela
