// The main window driven as the user drives it: toolbar buttons, function keys, Return,
// Esc, typed letters and the window buttons, checked at the view manager and the pages.
#include "AppTestSupport.h"

#include "charts/APTradeView.h"
#include "charts/ChartPage.h"
#include "charts/KLineView.h"
#include "charts/TLineSecView.h"
#include "charts/TLineView.h"
#include "foundation/APKLineEx.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "quotelist/DetailView.h"
#include "quotelist/PriceTableView.h"
#include "quotelist/SearchResultModel.h"
#include "quotelist/SearchView.h"
#include "shell/MainView.h"
#include "shell/MainWindowController.h"
#include "panels/DayTickPage.h"
#include "shell/ViewManager.h"
#include "shell/kit/APButton.h"
#include "shell/kit/APWindow.h"
#include "tradeui/TradeConsignView.h"
#include "tradeui/TradeFindView.h"
#include "tradeui/TradeMainView.h"
#include "tradeui/TradeOutLineView.h"
#include "tradeui/TradeReplyModel.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace nuvela {
namespace {

// Put in place of a chart page's chart: remembers the page actions it is sent, so that
// the routing can be seen.
class ActionRecorder : public QWidget, public Vesk3EventListener, public MainWindowActionDelegate {
public:
    ActionRecorder() = default;
    void onEvent(std::shared_ptr<Vesk3Event>) override {}
    void actionPerformed(int32_t action, const MainWindowActionObject&,
                         const MainWindowActionObject& object2) override {
        ++mActionCount;
        mLastAction = action;
        const ProductPtr* product = std::get_if<ProductPtr>(&object2);
        mLastProduct = product ? *product : nullptr;
    }
    int actionCount() const { return mActionCount; }
    int32_t lastAction() const { return mLastAction; }  // 0 before the first
    const ProductPtr& lastProduct() const { return mLastProduct; }

private:
    int mActionCount = 0;
    int32_t mLastAction = 0;
    ProductPtr mLastProduct;
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::loadCatalogueOnce();
        APData::getInstance().setCurrentSelectProductCode(nullptr);
        controller = std::make_unique<MainWindowController>();
        controller->showWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
        // The chart pages pass every action to their chart: a stand-in there counts them.
        for (int32_t id : {kViewTimeSharing, kViewKLine, kViewTick}) {
            auto* chartPage = dynamic_cast<ChartPage*>(manager().pageOfView(id));
            ASSERT_NE(chartPage, nullptr) << id;
            // The view manager puts the intraday chart on the time-sharing page.
            if (id == kViewTimeSharing) {
                EXPECT_NE(dynamic_cast<TLineView*>(chartPage->chart()), nullptr);
            }
            auto* recorder = new ActionRecorder;
            chartPage->installChart(recorder);
            chartRecorders[id] = recorder;
        }
    }
    void TearDown() override {
        controller.reset();
        APData::getInstance().setCurrentSelectProductCode(nullptr);
    }

    APWindow* window() const { return controller->window(); }
    MainView& view() const { return *controller->mainView(); }
    ViewManager& manager() const { return ViewManager::getInstance(); }
    // The recorder in place of a chart page's chart.
    ActionRecorder* page(int32_t id) const {
        if (const auto found = chartRecorders.find(id); found != chartRecorders.end()) return found->second;
        return dynamic_cast<ActionRecorder*>(manager().pageOfView(id));
    }
    DetailView* detailPage() const { return dynamic_cast<DetailView*>(manager().pageOfView(kViewDataDetail)); }
    DayTickPage* dayTickPage(int32_t id) const { return dynamic_cast<DayTickPage*>(manager().pageOfView(id)); }
    // How many page actions the page acted on: a stand-in counts them, the data-detail page
    // and the day-tick pages start one request epoch for each.
    int actionsActedOn(int32_t id) const {
        if (id == kViewDataDetail) return static_cast<int>(detailPage()->epoch());
        if (DayTickPage* dayTicks = dayTickPage(id)) return static_cast<int>(dayTicks->epoch());
        return page(id)->actionCount();
    }
    // The product the page was given: a stand-in keeps it, the other pages ask for it.
    ProductPtr productGiven(int32_t id) const {
        if (id == kViewDataDetail) return detailPage()->requestedProduct();
        if (DayTickPage* dayTicks = dayTickPage(id)) return dayTicks->product();
        return page(id)->lastProduct();
    }
    static ProductPtr anyProduct() {
        const auto& products = CodeTableV3::getInstance().productCodeFutureArray();
        return products.empty() ? nullptr : products.front();
    }
    void selectProduct() {
        ProductPtr product = anyProduct();
        ASSERT_NE(product, nullptr);
        APData::getInstance().setCurrentSelectProductCode(product);
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window(), key, modifiers);
    }

    std::unique_ptr<MainWindowController> controller;
    std::map<int32_t, ActionRecorder*> chartRecorders;  // owned by their pages
};

TEST_F(MainWindowTest, OpensOnThePriceTableWithEveryPageBuiltAndTheWindowButtonsAtTheRightEdge) {
    EXPECT_EQ(manager().currentView(), manager().priceTable());
    EXPECT_TRUE(manager().priceTable()->isVisible());
    for (int32_t id : {1, 2, 3, 4, 5, 6, 7, 9}) {
        ASSERT_NE(manager().pageOfView(id), nullptr) << id;
        EXPECT_EQ(manager().pageOfView(id)->geometry(), manager().pageFrame()) << id;
    }
    EXPECT_EQ(manager().pageFrame().height(), view().height() - MainView::kTitleBarHeight);
    APButton* close = view().buttonWithTag(kTagClose);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->geometry().right() + 1, view().width() - 10);
    EXPECT_EQ(view().buttonWithTag(kTagMaximize)->x(), view().buttonWithTag(kTagMinimize)->geometry().right() + 11);
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    int32_t toolbarTag;
    int32_t viewId;
    int32_t action;  // the action the new page gets
};

class MainWindowKeyTest : public MainWindowTest, public ::testing::WithParamInterface<KeyCase> {};

// Each product page is reached by its key and by its toolbar button, and the page gets
// the product; without a selected product neither does anything.
TEST_P(MainWindowKeyTest, KeyAndToolbarButtonReachTheirPageWithTheProduct) {
    const KeyCase& c = GetParam();
    press(c.key);
    EXPECT_EQ(manager().currentView(), manager().priceTable()) << "no product: nothing happens";

    selectProduct();
    press(c.key);
    ASSERT_EQ(manager().currentView(), manager().pageOfView(c.viewId));
    EXPECT_TRUE(manager().currentView()->isVisible());
    // The data-detail and day-tick pages act alike on product selection and refresh: what
    // they asked for shows the action.
    if (c.viewId != kViewDataDetail && !dayTickPage(c.viewId)) {
        EXPECT_EQ(page(c.viewId)->lastAction(), c.action);
    }
    EXPECT_EQ(productGiven(c.viewId), APData::getInstance().currentSelectProductCode());
    // The page shown takes the keys; a chart page hands them to its chart.
    const auto chart = chartRecorders.find(c.viewId);
    EXPECT_EQ(window()->focusWidget(),
              chart != chartRecorders.end() ? static_cast<QWidget*>(chart->second) : manager().pageOfView(c.viewId));

    manager().changeView(kViewPriceTable);
    EXPECT_EQ(window()->focusWidget(), manager().priceTable());
    QTest::mouseClick(view().buttonWithTag(c.toolbarTag), Qt::LeftButton);
    EXPECT_EQ(manager().currentView(), manager().pageOfView(c.viewId));
    EXPECT_EQ(actionsActedOn(c.viewId), 2);
}

INSTANTIATE_TEST_SUITE_P(
    ProductPages, MainWindowKeyTest,
    ::testing::Values(KeyCase{"F1", Qt::Key_F1, kTagDataDetail, kViewDataDetail, kActionProductSelected},
                      KeyCase{"F2", Qt::Key_F2, kTagStatistics, kViewStatistics, kActionProductSelected},
                      KeyCase{"F3", Qt::Key_F3, kTagTick, kViewTick, kActionProductSelected},
                      KeyCase{"F4", Qt::Key_F4, kTagTimeSharing, kViewTimeSharing, kActionProductSelected},
                      KeyCase{"F5", Qt::Key_F5, kTagKLine, kViewKLine, kActionKLinePeriod}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, PagesWithoutProductAndTheSellBuyButton) {
    press(Qt::Key_F7);
    EXPECT_EQ(manager().currentView(), manager().pageOfView(kViewNews));
    const int requests = manager().priceTable()->windowRequests();
    press(Qt::Key_F6);
    EXPECT_EQ(manager().currentView(), manager().priceTable());
    EXPECT_EQ(manager().priceTable()->windowRequests(), requests + 1) << "the table asks for its rows again";

    selectProduct();
    QTest::mouseClick(view().buttonWithTag(kTagSellBuy), Qt::LeftButton);
    EXPECT_EQ(manager().currentView(), manager().pageOfView(kViewSellBuy));
    EXPECT_EQ(actionsActedOn(kViewSellBuy), 1);
    EXPECT_EQ(productGiven(kViewSellBuy), anyProduct());

    // No quote client here: the load failed at once, and a refresh loads it again.
    ASSERT_EQ(dayTickPage(kViewSellBuy)->dayTicks().state(), DayTickLoad::State::Failed);
    QTest::mouseClick(view().buttonWithTag(kTagRefresh), Qt::LeftButton);
    EXPECT_EQ(actionsActedOn(kViewSellBuy), 2);
}

// The connection of the page's product type came back: the page on screen loads its day
// again; another type's connection, or a page not on screen, asks nothing.
TEST_F(MainWindowTest, ARestoredConnectionReachesThePageOnScreenOnly) {
    selectProduct();
    QTest::mouseClick(view().buttonWithTag(kTagSellBuy), Qt::LeftButton);
    QTest::mouseClick(view().buttonWithTag(kTagStatistics), Qt::LeftButton);
    ASSERT_EQ(manager().currentView(), manager().pageOfView(kViewStatistics));
    const int statistics = actionsActedOn(kViewStatistics);
    const int sellBuy = actionsActedOn(kViewSellBuy);
    manager().quoteConnectionRestored(ProductCodeV3::kStocks);
    EXPECT_EQ(actionsActedOn(kViewStatistics), statistics) << "a future's page keeps its day on a stock reconnect";
    manager().quoteConnectionRestored(ProductCodeV3::kFutures);
    EXPECT_EQ(actionsActedOn(kViewStatistics), statistics + 1);
    EXPECT_EQ(actionsActedOn(kViewSellBuy), sellBuy) << "hidden: it loads again when shown";
}

TEST_F(MainWindowTest, PeriodButtonsChooseThePeriodAndShowTheKLine) {
    selectProduct();
    for (int32_t tag = kTagFirstPeriod; tag <= kTagLastPeriod; ++tag) {
        manager().changeView(kViewPriceTable);
        APButton* button = view().buttonWithTag(tag);
        ASSERT_NE(button, nullptr) << tag;
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_NE(APKLineEx::getInstance().currentSelectPeriod(), nullptr) << tag;
        EXPECT_EQ(APKLineEx::getInstance().currentSelectPeriod(),
                  APKLineEx::getInstance().findAPKLineByKLinePeriodType(tag));
        EXPECT_EQ(manager().currentView(), manager().pageOfView(kViewKLine)) << tag;
        EXPECT_EQ(page(kViewKLine)->lastAction(), kActionKLinePeriod) << tag;
    }
}

// The arrows move the price table's selection while the table is on screen; on another
// page they leave it (and the selected product) alone. The row buttons move it from any
// page, and announce the product to the page shown.
TEST_F(MainWindowTest, ArrowsMoveThePriceTableOnlyWhenShownAndRowButtonsFromAnyPage) {
    PriceTableView* table = manager().priceTable();
    ASSERT_GE(table->currentProducts().size(), 2u) << "the bundle's second market lists several products";
    press(Qt::Key_Down);  // nothing selected: the first row
    EXPECT_EQ(table->selectedRow(), 0);
    press(Qt::Key_Down);
    EXPECT_EQ(table->selectedRow(), 1);
    press(Qt::Key_Up);
    EXPECT_EQ(table->selectedRow(), 0);
    press(Qt::Key_F7);
    press(Qt::Key_Down);
    EXPECT_EQ(table->selectedRow(), 0) << "the hidden table stays";
    EXPECT_EQ(APData::getInstance().currentSelectProductCode(), table->currentProducts()[0]);
    QTest::mouseClick(view().buttonWithTag(kTagNextRow), Qt::LeftButton);
    EXPECT_EQ(table->selectedRow(), 1);
    EXPECT_EQ(APData::getInstance().currentSelectProductCode(), table->currentProducts()[1]);
    QTest::mouseClick(view().buttonWithTag(kTagPreviousRow), Qt::LeftButton);
    EXPECT_EQ(table->selectedRow(), 0);
    EXPECT_EQ(APData::getInstance().currentSelectProductCode(), table->currentProducts()[0]);
    EXPECT_EQ(manager().currentView(), manager().pageOfView(kViewNews));
}

// Up and Down on the intraday, tick and K-line pages act on the chart shown or on nothing,
// whether the chart has the keys or nothing on the page has: the product of the page, the
// selected product and the hidden table's row stay as they were. The keys go in as the
// window system delivers them.
TEST_F(MainWindowTest, UpAndDownOnAChartPageLeaveTheHiddenTableAndTheProduct) {
    auto pageOf = [this](int32_t id) { return dynamic_cast<ChartPage*>(manager().pageOfView(id)); };
    auto* intraday = new TLineView(pageOf(kViewTimeSharing));
    pageOf(kViewTimeSharing)->installChart(intraday);
    auto* tick = new TLineSecView(pageOf(kViewTick));
    pageOf(kViewTick)->installChart(tick);
    auto* kline = new KLineView(pageOf(kViewKLine));
    pageOf(kViewKLine)->installChart(kline);

    PriceTableView* table = manager().priceTable();
    ASSERT_GE(table->currentProducts().size(), 3u);
    press(Qt::Key_Down);
    press(Qt::Key_Down);  // the second row: both arrows would have somewhere to go
    const auto row = table->selectedRow();
    const ProductPtr selected = APData::getInstance().currentSelectProductCode();
    ASSERT_EQ(selected, table->currentProducts()[1]);

    struct Case {
        const char* name;
        Qt::Key pageKey;
        int32_t viewId;
        QWidget* chart;
        std::function<int64_t()> shownCode;  // the code index of the product the chart shows
    };
    const Case cases[] = {
        {"intraday", Qt::Key_F4, kViewTimeSharing, intraday, [&] { return intraday->product()->CodeIndex(); }},
        {"tick", Qt::Key_F3, kViewTick, tick, [&] { return tick->product()->CodeIndex(); }},
        {"K-line", Qt::Key_F5, kViewKLine, kline, [&] { return int64_t{kline->data().product()->codeIndex}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        press(c.pageKey);
        ASSERT_EQ(manager().currentView(), manager().pageOfView(c.viewId));
        ASSERT_EQ(c.shownCode(), selected->CodeIndex());
        for (const bool chartHasTheKeys : {true, false}) {
            SCOPED_TRACE(chartHasTheKeys ? "the chart has the keys" : "nothing on the page has the keys");
            if (chartHasTheKeys) {
                ASSERT_EQ(window()->focusWidget(), c.chart);
            } else {
                c.chart->clearFocus();
                ASSERT_EQ(window()->focusWidget(), nullptr);
            }
            for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Down}) {
                QTest::keyClick(window()->windowHandle(), key);
                EXPECT_EQ(table->selectedRow(), row) << key;
                EXPECT_EQ(APData::getInstance().currentSelectProductCode(), selected) << key;
                EXPECT_EQ(c.shownCode(), selected->CodeIndex()) << key;
                EXPECT_EQ(manager().currentView(), manager().pageOfView(c.viewId)) << key;
            }
        }
    }
    // On the K-line page with the keys, Up is the chart's zoom.
    press(Qt::Key_F5);
    const int32_t perScreen = kline->pricePane().barsPerScreen();
    QTest::keyClick(window()->windowHandle(), Qt::Key_Up);
    EXPECT_EQ(kline->pricePane().barsPerScreen(), perScreen - 4);
}

// Every page switch gives the keys to the page now on screen (a chart page's to its chart),
// in any order, also back to a page shown before.
TEST_F(MainWindowTest, EveryPageSwitchGivesTheKeysToThePageShown) {
    selectProduct();
    const int32_t order[] = {kViewNews,       kViewTimeSharing, kViewSellBuy,    kViewKLine, kViewDataDetail,
                             kViewStatistics, kViewTick,        kViewPriceTable, kViewNews,  kViewKLine};
    for (const int32_t id : order) {
        manager().changeView(id);
        const auto chart = chartRecorders.find(id);
        QWidget* expected = chart != chartRecorders.end() ? chart->second : manager().pageOfView(id);
        EXPECT_EQ(window()->focusWidget(), expected) << id;
        EXPECT_TRUE(expected->isVisible()) << id;
    }
    // The trade panel beside the page takes nothing away from it.
    manager().changeView(kViewTradeToggle);
    EXPECT_EQ(window()->focusWidget(), chartRecorders[kViewKLine]);
}

// Arrows go to the chart on screen, not to the hidden price table, without a click.
TEST_F(MainWindowTest, ArrowsActOnTheChartShownWithoutAClick) {
    auto* klinePage = dynamic_cast<ChartPage*>(manager().pageOfView(kViewKLine));
    ASSERT_NE(klinePage, nullptr);
    auto* chart = new KLineView(klinePage);
    klinePage->installChart(chart);
    selectProduct();
    PriceTableView* table = manager().priceTable();
    const auto row = table->selectedRow();
    press(Qt::Key_F5);
    ASSERT_EQ(manager().currentView(), klinePage);
    ASSERT_EQ(window()->focusWidget(), chart);
    QTest::keyClick(window()->focusWidget(), Qt::Key_Up);
    EXPECT_EQ(chart->pricePane().barsPerScreen(), 92) << "the chart zoomed in";
    EXPECT_EQ(table->selectedRow(), row) << "the hidden table did not move";
    // Back on the price table, the arrows move its selection again.
    press(Qt::Key_F6);
    ASSERT_EQ(window()->focusWidget(), table);
    QTest::keyClick(window()->focusWidget(), Qt::Key_Down);
    EXPECT_NE(table->selectedRow(), row);
}

TEST_F(MainWindowTest, ReturnCyclesTimeSharingAndKLineAndReannouncesElsewhere) {
    press(Qt::Key_Return);
    EXPECT_EQ(manager().currentView(), manager().priceTable()) << "no product: nothing";
    selectProduct();
    press(Qt::Key_Return);
    EXPECT_EQ(manager().currentView(), manager().pageOfView(kViewTimeSharing));
    press(Qt::Key_Enter);
    EXPECT_EQ(manager().currentView(), manager().pageOfView(kViewKLine));
    press(Qt::Key_Return);
    EXPECT_EQ(manager().currentView(), manager().pageOfView(kViewTimeSharing));
    press(Qt::Key_F1);
    const int before = actionsActedOn(kViewDataDetail);
    press(Qt::Key_Return);
    EXPECT_EQ(manager().currentView(), manager().pageOfView(kViewDataDetail));
    EXPECT_EQ(actionsActedOn(kViewDataDetail), before + 1);
    EXPECT_EQ(productGiven(kViewDataDetail), APData::getInstance().currentSelectProductCode());
}

TEST_F(MainWindowTest, EscGoesBackExactlyOnceAlongTheHistoryOfFirstVisits) {
    selectProduct();
    press(Qt::Key_F4);  // history: price, time-sharing
    press(Qt::Key_F5);  // history: price, time-sharing, K-line
    press(Qt::Key_Escape);
    EXPECT_EQ(manager().currentView(), manager().pageOfView(kViewTimeSharing));
    EXPECT_EQ(manager().history().size(), 2u);
    EXPECT_EQ(page(kViewTimeSharing)->lastAction(), kActionRefresh);
    press(Qt::Key_Escape);
    EXPECT_EQ(manager().currentView(), manager().priceTable());
    EXPECT_EQ(manager().history().size(), 1u);
    const int priceRequests = manager().priceTable()->windowRequests();
    press(Qt::Key_Escape);  // only the price table left: nothing happens, nothing is sent
    EXPECT_EQ(manager().currentView(), manager().priceTable());
    EXPECT_EQ(manager().priceTable()->windowRequests(), priceRequests);
}

TEST_F(MainWindowTest, BackShowsTheSecondToLastPageEvenWhenItIsOnScreen) {
    selectProduct();
    manager().changeView(kViewTimeSharing);
    manager().changeView(kViewKLine);
    manager().changeView(kViewTimeSharing);  // visited before: the history stays
    QTest::mouseClick(view().buttonWithTag(kTagBack), Qt::LeftButton);
    EXPECT_EQ(manager().currentView(), manager().pageOfView(kViewTimeSharing));
    const std::vector<QWidget*> expected{manager().priceTable(), manager().pageOfView(kViewTimeSharing)};
    EXPECT_EQ(manager().history(), expected);
}

TEST_F(MainWindowTest, TradePanelShowsAndHidesWithoutChangingThePage) {
    selectProduct();
    press(Qt::Key_F4);
    const int fullHeight = manager().pageFrame().height();
    press(Qt::Key_F8);
    EXPECT_TRUE(manager().isTradeShow());
    EXPECT_TRUE(manager().tradeView()->isVisible());
    EXPECT_EQ(manager().pageOfView(kViewNews)->height(), fullHeight - ViewManager::kTradeShare);
    EXPECT_EQ(manager().currentView(), manager().pageOfView(kViewTimeSharing));
    EXPECT_EQ(manager().history().size(), 2u);

    QTest::mouseClick(manager().tradeView()->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(manager().isTradeShow());
    EXPECT_FALSE(manager().tradeView()->isVisible());
    EXPECT_EQ(manager().pageOfView(kViewNews)->height(), fullHeight);

    QTest::mouseClick(view().buttonWithTag(kTagTrade), Qt::LeftButton);
    EXPECT_TRUE(manager().isTradeShow());
    manager().changeView(kViewTradeToggle);
    EXPECT_FALSE(manager().isTradeShow());
}

TEST_F(MainWindowTest, ResizeReframesPagesAndKeepsTheWindowButtonsAtTheRightEdge) {
    manager().changeView(kViewTradeToggle);
    window()->resize(700, 500);
    ASSERT_TRUE(test::waitUntil([&] { return view().width() == 700; }));
    EXPECT_EQ(manager().pageFrame().height(), 500 - 64 - 280);
    EXPECT_EQ(manager().priceTable()->width(), 700);
    EXPECT_EQ(view().buttonWithTag(kTagClose)->geometry().right() + 1, 700 - 10);
}

TEST_F(MainWindowTest, MaximizeRestoresTo800By600AndBack) {
    ASSERT_TRUE(view().isMax());
    QTest::mouseClick(view().buttonWithTag(kTagMaximize), Qt::LeftButton);
    EXPECT_FALSE(view().isMax());
    ASSERT_TRUE(test::waitUntil([&] { return window()->size() == QSize(800, 600); }));
    QTest::mouseDClick(&view(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 70));  // below the strip
    EXPECT_FALSE(view().isMax());
    QTest::mouseDClick(&view(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 30));
    EXPECT_TRUE(view().isMax());
    EXPECT_TRUE(test::waitUntil([&] { return window()->size() == MainWindowController::visibleFrame().size(); }));
}

// A window made small another way (the window system, a resize) is maximised by the first
// press of its maximise button; a maximised one is restored.
TEST_F(MainWindowTest, TheMaximiseButtonMaximisesAWindowMadeSmallAnotherWay) {
    const QSize visible = MainWindowController::visibleFrame().size();
    ASSERT_TRUE(view().isMax());
    window()->resize(620, 500);
    ASSERT_TRUE(test::waitUntil([&] { return window()->size() == QSize(620, 500); }));
    EXPECT_FALSE(view().isMax()) << "the window no longer fills the visible frame";
    QTest::mouseClick(view().buttonWithTag(kTagMaximize), Qt::LeftButton);
    EXPECT_TRUE(view().isMax());
    EXPECT_TRUE(test::waitUntil([&] { return window()->size() == visible; }));
    QTest::mouseClick(view().buttonWithTag(kTagMaximize), Qt::LeftButton);
    EXPECT_FALSE(view().isMax()) << "a maximised window is restored";
}

// At the restored width and narrower, every toolbar item is within reach, in the toolbar's
// order: a button standing whole in the title bar, then, for those the row has no room for,
// an entry of the menu that the button at the row's end opens. The day K-line is chosen
// through that menu, which shows it checked when it opens again.
TEST_F(MainWindowTest, EveryToolbarItemIsReachedAtEveryWidth) {
    selectProduct();
    std::vector<int32_t> tags;
    for (const ToolBarItem& item : view().toolbarItems())
        if (item.action()) tags.push_back(item.tag());
    const auto insideTheTitleBar = [&](const QWidget* button) {
        return button->isVisible() && QRect(QPoint(0, 0), view().titleBar()->size()).contains(button->geometry());
    };
    const auto openMenu = [&](APButton* overflow) -> QMenu* {
        QTest::mouseClick(overflow, Qt::LeftButton);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    for (const int width : {800, 620, 500}) {
        SCOPED_TRACE(testing::Message() << width << " px");
        manager().changeView(kViewPriceTable);
        window()->resize(width, 600);
        ASSERT_TRUE(test::waitUntil([&] { return view().width() == width; }));
        auto* overflow = view().titleBar()->findChild<APButton*>(QStringLiteral("ToolbarOverflow"));
        ASSERT_NE(overflow, nullptr) << "no overflow button";
        ASSERT_TRUE(insideTheTitleBar(overflow));
        std::size_t standing = 0;
        while (standing < tags.size() && insideTheTitleBar(view().buttonWithTag(tags[standing]))) ++standing;
        ASSERT_LT(standing, tags.size()) << "the whole toolbar in the row";
        APKLineEx& periods = APKLineEx::getInstance();
        periods.setCurrentSelectPeriod(periods.findAPKLineByKLinePeriodType(kTagFirstPeriod));
        QMenu* menu = openMenu(overflow);
        ASSERT_NE(menu, nullptr) << "the button opened no menu";
        std::vector<int32_t> inMenu;
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) inMenu.push_back(action->data().toInt());
        EXPECT_EQ(inMenu, std::vector<int32_t>(tags.begin() + static_cast<std::ptrdiff_t>(standing), tags.end()))
            << "the items the row has no room for, in order";
        for (std::size_t i = standing; i < tags.size(); ++i) EXPECT_FALSE(view().buttonWithTag(tags[i])->isVisible());

        // The day K-line, from the menu.
        const QList<QAction*> entries = menu->actions();
        const auto day = std::find_if(entries.begin(), entries.end(), [](QAction* action) { return action->data().toInt() == 21; });
        ASSERT_NE(day, entries.end());
        EXPECT_EQ((*day)->text(), QStringLiteral("日"));
        EXPECT_FALSE((*day)->isChecked());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(*day).center());
        EXPECT_EQ(manager().currentView(), manager().pageOfView(kViewKLine));
        EXPECT_EQ(periods.currentSelectPeriod(), periods.findAPKLineByKLinePeriodType(21));
        EXPECT_EQ(page(kViewKLine)->lastAction(), kActionKLinePeriod);

        menu = openMenu(overflow);
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            const int32_t tag = action->data().toInt();
            EXPECT_EQ(action->isCheckable(), tag >= kTagFirstPeriod && tag <= kTagLastPeriod) << tag;
            EXPECT_EQ(action->isChecked(), tag == 21) << tag;
        }
        menu->close();
    }
}

TEST_F(MainWindowTest, NewsTakesNoActionsAndSelectInPriceTableAlwaysReachesTheTable) {
    press(Qt::Key_F7);
    ProductPtr product = anyProduct();
    manager().notifyAction(kActionSelectInPriceTable, {}, product);
    ASSERT_GE(product->marketIndexInArray(), 0);
    const PriceTableView* table = manager().priceTable();
    EXPECT_EQ(table->marketArrayIndex(), product->marketIndexInArray()) << "the table shows the product's market";
    ASSERT_TRUE(table->selectedRow().has_value());
    EXPECT_EQ(table->currentProducts()[static_cast<std::size_t>(*table->selectedRow())], product);
    EXPECT_EQ(dynamic_cast<MainWindowActionDelegate*>(manager().currentView()), nullptr);
}

// ---- keyboard search

class KeyboardSearchTest : public MainWindowTest {
protected:
    // Runs `inDialog` once the search window is up, from inside its modal run.
    void whenSearchOpens(std::function<void(SearchView&)> inDialog) {
        opened = false;
        poller = std::make_unique<QTimer>();
        poller->setInterval(5);
        QObject::connect(poller.get(), &QTimer::timeout, [this, inDialog] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == QLatin1String("SearchWindow") && w->isVisible()) {
                    poller->stop();
                    opened = true;
                    inDialog(*w->findChild<SearchView*>());
                    return;
                }
            }
        });
        poller->start();
    }
    static QWidget* visibleSearchWindow() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("SearchWindow") && w->isVisible()) return w;
        }
        return nullptr;
    }
    std::unique_ptr<QTimer> poller;
    bool opened = false;
};

TEST_F(KeyboardSearchTest, TypedLetterOpensTheSearchAndTheChoiceSelectsTheProduct) {
    ProductPtr target = anyProduct();
    ASSERT_NE(target, nullptr);
    const QString first = QString::fromStdString(target->Alias()).left(1);
    ASSERT_FALSE(first.isEmpty());
    QString shownInput;
    int rows = 0;
    whenSearchOpens([&](SearchView& search) {
        shownInput = search.input()->text();
        QTest::keyClicks(search.input(), QString::fromStdString(target->Alias()).mid(1));
        rows = search.model().rowCount();
        // Move to the product's row, then choose with Return.
        while (search.selectedRow() >= 0 && search.model().products()[search.selectedRow()] != target &&
               search.selectedRow() + 1 < rows) {
            QTest::keyClick(search.input(), Qt::Key_Down);
        }
        QTest::keyClick(search.input(), Qt::Key_Return);
    });
    QTest::keyClicks(window(), first);
    ASSERT_TRUE(opened);
    EXPECT_EQ(shownInput.toLower(), first.toLower());
    EXPECT_GE(rows, 1);
    EXPECT_EQ(APData::getInstance().currentSelectProductCode(), target);
    const PriceTableView* table = manager().priceTable();
    ASSERT_TRUE(table->selectedRow().has_value()) << "the table moved to the product";
    EXPECT_EQ(table->currentProducts()[static_cast<std::size_t>(*table->selectedRow())], target);
}

// After the search has chosen a product the main window has the keys again, without a
// click: Ctrl+Q reaches the quit item and F-keys switch pages. The keys go in as the window
// system delivers them, to the window that has the focus.
TEST_F(KeyboardSearchTest, AfterTheChoiceCtrlQAndThePageKeysWorkWithoutAClick) {
    selectProduct();
    press(Qt::Key_F5);
    ASSERT_EQ(manager().currentView(), manager().pageOfView(kViewKLine));
    ProductPtr target = anyProduct();
    whenSearchOpens([&](SearchView& search) {
        QTest::keyClicks(search.input(), QString::fromStdString(target->Alias()).mid(1));
        QTest::keyClick(search.input(), Qt::Key_Return);
    });
    QTest::keyClicks(window(), QString::fromStdString(target->Alias()).left(1));
    ASSERT_TRUE(opened);
    ASSERT_NE(APData::getInstance().currentSelectProductCode(), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), window());
    EXPECT_EQ(window()->focusWidget(), chartRecorders[kViewKLine]) << "the chart shown has the keys";

    // The quit item's own handler would end the test program: count the triggers instead.
    QAction* quit = view().quitAction();
    QObject::disconnect(quit, &QAction::triggered, nullptr, nullptr);
    int quits = 0;
    QObject::connect(quit, &QAction::triggered, [&quits] { ++quits; });
    ASSERT_NE(QGuiApplication::focusWindow(), nullptr);
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_F4);
    EXPECT_EQ(manager().currentView(), manager().pageOfView(kViewTimeSharing));
}

// A trade panel table with the keys, on the price table's page: a typed digit opens the
// keyboard search with it, as over a chart; the table's own keys stay the table's (the
// arrows move its selection, and neither an arrow past its last row nor Return moves the
// price table or changes the page); the F-keys switch pages as ever. The keys go in as the
// window system delivers them.
TEST_F(KeyboardSearchTest, ATradeTableLeavesTypedDigitsToTheSearchAndKeepsItsOwnKeys) {
    selectProduct();
    PriceTableView* prices = manager().priceTable();
    const auto priceRow = prices->selectedRow();
    manager().changeView(kViewTradeToggle);
    TradeOutLineView* orders = manager().tradeView()->tradeMainView()->findView()->consignView()->outlineView();
    auto rows = std::make_shared<TradeReplyTable>();  // two open orders, as an answer puts them
    rows->push_back(TradeReplyRow{"已报", "1", "TRADER7731", "cu2503"});
    rows->push_back(TradeReplyRow{"已报", "2", "TRADER7731", "rb2505"});
    auto* model = qobject_cast<TradeReplyModel*>(orders->model());
    ASSERT_NE(model, nullptr);
    model->setRows(rows);
    model->setReloaded(true);
    ASSERT_TRUE(orders->isVisible());
    const auto clickRow = [&](int row) {
        QTest::mouseClick(orders->viewport(), Qt::LeftButton, {}, orders->visualRect(model->index(row, 0)).center());
        ASSERT_EQ(window()->focusWidget(), orders);
        ASSERT_EQ(orders->selectedRow(), row);
    };
    const auto type = [](Qt::Key key) { QTest::keyClick(QGuiApplication::focusWindow(), key); };

    clickRow(0);
    type(Qt::Key_Down);
    EXPECT_EQ(orders->selectedRow(), 1);
    type(Qt::Key_Down);
    EXPECT_EQ(orders->selectedRow(), 1);
    EXPECT_EQ(prices->selectedRow(), priceRow) << "Down past the last order moved the price table";
    type(Qt::Key_Up);
    EXPECT_EQ(orders->selectedRow(), 0);
    type(Qt::Key_Return);
    EXPECT_EQ(manager().currentView(), prices) << "Return in the orders opened a chart";

    QString shownInput;
    whenSearchOpens([&](SearchView& search) {
        shownInput = search.input()->text();
        QTest::keyClick(search.input(), Qt::Key_Escape);
    });
    clickRow(1);
    type(Qt::Key_6);
    EXPECT_TRUE(opened) << "the digit stayed in the orders table";
    EXPECT_EQ(shownInput.toStdString(), "6");

    clickRow(0);
    type(Qt::Key_F4);
    EXPECT_EQ(manager().currentView(), manager().pageOfView(kViewTimeSharing));
}

// Typed with no pause: the first key opens the search, and the window system hands the keys
// after it to the main window until the dialog has the focus. Every one reaches the search's
// input, in order, and a Return typed as fast chooses what they found. While the search is
// open the main window acts on nothing else: neither a click on its toolbar nor Ctrl+Q.
TEST_F(KeyboardSearchTest, KeysTypedWhileTheSearchOpensReachItsInputInOrder) {
    // The quit item's own handler would end the test program: count the triggers instead.
    QAction* quit = view().quitAction();
    QObject::disconnect(quit, &QAction::triggered, nullptr, nullptr);
    int quits = 0;
    QObject::connect(quit, &QAction::triggered, [&quits] { ++quits; });
    QWindow* main = window()->windowHandle();
    APButton* news = view().buttonWithTag(kTagNews);
    const QPoint overNews = news->mapTo(window(), news->rect().center());
    for (const char* typed : {"IM", "zz1000"}) {
        SCOPED_TRACE(typed);
        const QString keys = QString::fromLatin1(typed);
        const std::vector<ProductPtr> found = CodeTableV3::getInstance().searchProduct(typed);
        ASSERT_FALSE(found.empty());
        QString shownInput;
        bool closedByReturn = false;
        // The first turn of the search's modal run, before the dialog has taken the keys.
        QTimer::singleShot(0, [&] {
            for (const QChar key : keys.mid(1)) QTest::keyClick(main, key.toLatin1());
            QTest::mouseClick(main, Qt::LeftButton, {}, overNews);
            QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier);
            if (QWidget* search = visibleSearchWindow()) shownInput = search->findChild<SearchView*>()->input()->text();
            QTest::keyClick(main, Qt::Key_Return);
            closedByReturn = visibleSearchWindow() == nullptr;
            if (QWidget* search = visibleSearchWindow()) search->close();  // the keys never reached it
        });
        QTest::keyClick(main, keys.front().toLatin1());
        EXPECT_EQ(shownInput.toStdString(), typed);
        EXPECT_TRUE(closedByReturn);
        EXPECT_EQ(APData::getInstance().currentSelectProductCode(), found.front()) << "the product listed first";
        EXPECT_EQ(manager().currentView(), manager().priceTable()) << "the click reached the toolbar";
        EXPECT_EQ(quits, 0);
    }
    // The search closed, the window acts on its toolbar again.
    QTest::mouseClick(main, Qt::LeftButton, {}, overNews);
    EXPECT_EQ(manager().currentView(), manager().pageOfView(kViewNews));
}

TEST_F(KeyboardSearchTest, EscLeavesWithoutAProduct) {
    whenSearchOpens([](SearchView& search) { QTest::keyClick(search.input(), Qt::Key_Escape); });
    QTest::keyClick(window(), Qt::Key_A);
    ASSERT_TRUE(opened);
    EXPECT_EQ(APData::getInstance().currentSelectProductCode(), nullptr);
    EXPECT_EQ(APData::getInstance().searchProductCode(), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), window()) << "the keys come back without a choice too";
    EXPECT_EQ(window()->focusWidget(), manager().priceTable());
}

TEST_F(KeyboardSearchTest, CloseBoxLeavesWithoutAProduct) {
    whenSearchOpens([](SearchView& search) {
        QTest::keyClick(search.input(), Qt::Key_Down);
        search.window()->close();
    });
    QTest::keyClick(window(), Qt::Key_1);
    ASSERT_TRUE(opened);
    EXPECT_EQ(APData::getInstance().currentSelectProductCode(), nullptr);
}

TEST_F(KeyboardSearchTest, OnlyPlainSingleLettersAndDigitsOpenTheSearch) {
    // A search that started would store its letter first (and block in its modal run).
    APData::getInstance().setSearchCode("untouched");
    const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> ignored = {
        {Qt::Key_A, Qt::ControlModifier}, {Qt::Key_A, Qt::AltModifier}, {Qt::Key_A, Qt::MetaModifier},
        {Qt::Key_Exclam, Qt::ShiftModifier}, {Qt::Key_F9, Qt::NoModifier}, {Qt::Key_Space, Qt::NoModifier}};
    for (const auto& [key, modifiers] : ignored) {
        press(key, modifiers);  // a search would block here in its modal run
        for (QWidget* w : QApplication::topLevelWidgets()) {
            EXPECT_FALSE(w->objectName() == QLatin1String("SearchWindow") && w->isVisible()) << key;
        }
    }
    QKeyEvent twoCharacters(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ab"));
    view().doKeySearch(&twoCharacters);
    EXPECT_EQ(APData::getInstance().searchCode(), "untouched");
}

}  // namespace
}  // namespace nuvela
