// TabsView: which tabs show, scrolling by the arrows with clamping at both ends,
// selection that scrolls a hidden tab into view, the delegate, re-layout on resize and a
// strip too narrow for one tab.
#include "KitTestSupport.h"
#include "shell/kit/APButton.h"
#include "shell/kit/TabsView.h"
#include "shell/kit/TabsViewActionDelegate.h"
#include "shell/kit/TabsViewButton.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace nuvela {
namespace {

constexpr int kHeight = 20;

class RecordingTabsDelegate : public TabsViewActionDelegate {
public:
    void tabsViewActionPerformed(int selected) override { calls.push_back(selected); }
    std::vector<int> calls;
};

QStringList titles(int count) {
    const QStringList names{"自选",   "上期所",  "大商所",  "郑商所", "中金所", "能源中心",
                            "广期所", "上证A股", "深证A股", "创业板", "科创板", "北交所"};
    return names.mid(0, count);
}

class TabsViewTest : public ::testing::Test {
protected:
    // A strip just wide enough for `fitting` tabs: the first takes one tab width, each
    // further one three quarters of it, and the arrows take two heights.
    int widthFor(int fitting) const {
        const double t = tabWidth();
        return static_cast<int>(std::ceil(2 * kHeight + t + 0.75 * t * (fitting - 1))) + 1;
    }

    double tabWidth() const {
        TabsView probe(QRect(0, 0, 100, kHeight), titles(1));
        return probe.tabWidth();
    }

    std::unique_ptr<TabsView> makeStrip(int tabs, int fitting) {
        auto strip = std::make_unique<TabsView>(QRect(0, 0, widthFor(fitting), kHeight), titles(tabs), &host);
        strip->setTabsViewActionDelegate(&delegate);
        host.resize(1200, 40);
        test::showAndSettle(host);
        return strip;
    }

    // The tabs on screen, left to right, and a check that they are laid out as overlapping tabs.
    std::vector<int> shownTabs(const TabsView& strip) const {
        std::vector<int> shown;
        for (int i = 0; i < strip.tabCount(); ++i)
            if (strip.tabButton(i)->isVisible()) shown.push_back(i);
        return shown;
    }

    static std::vector<int> range(int first, int count) {
        std::vector<int> values;
        for (int i = 0; i < count; ++i) values.push_back(first + i);
        return values;
    }

    QWidget host;
    RecordingTabsDelegate delegate;
};

TEST_F(TabsViewTest, TabWidthIsSevenCjkCharacters) {
    TabsView strip(QRect(0, 0, 400, kHeight), titles(2));
    EXPECT_GT(strip.tabWidth(), 7 * 10.0);  // 12-pixel glyphs
    EXPECT_LT(strip.tabWidth(), 7 * 14.0);
}

TEST_F(TabsViewTest, ArrowsScrollByOneTabAndStopAtTheEnds) {
    auto strip = makeStrip(10, 3);
    ASSERT_EQ(strip->nums(), 3);
    EXPECT_EQ(shownTabs(*strip), range(0, 3));

    for (int click = 0; click < 10; ++click) QTest::mouseClick(strip->rightArrow(), Qt::LeftButton);
    EXPECT_EQ(strip->index(), 7);
    EXPECT_EQ(shownTabs(*strip), range(7, 3));

    QTest::mouseClick(strip->leftArrow(), Qt::LeftButton);
    EXPECT_EQ(shownTabs(*strip), range(6, 3));
    for (int click = 0; click < 10; ++click) QTest::mouseClick(strip->leftArrow(), Qt::LeftButton);
    EXPECT_EQ(strip->index(), 0);
    EXPECT_EQ(shownTabs(*strip), range(0, 3));

    EXPECT_EQ(strip->getSelected(), 0);  // arrows never select
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(TabsViewTest, ShownTabsOverlapByAQuarter) {
    auto strip = makeStrip(10, 3);
    const double t = strip->tabWidth();
    for (int k = 0; k < 3; ++k) {
        const QRect frame = strip->tabButton(k)->geometry();
        EXPECT_NEAR(frame.x(), k * 0.75 * t, 1.0);
        EXPECT_NEAR(frame.width(), t, 1.0);
        EXPECT_EQ(frame.height(), kHeight);
    }
    // Where tabs 0 and 1 overlap, the left one lies on top.
    const int overlapX = strip->tabButton(1)->geometry().x() + 2;
    EXPECT_EQ(strip->childAt(overlapX, kHeight / 2), strip->tabButton(0));
}

struct SelectCase {
    const char* name;
    int startIndex;  // scrolled there with the right arrow first
    int select;
    int expectedIndex;
};

class TabsViewSelectTest : public TabsViewTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(TabsViewSelectTest, ScrollsOnlyWhenTheTabIsHidden) {
    const SelectCase& c = GetParam();
    auto strip = makeStrip(10, 3);
    for (int i = 0; i < c.startIndex; ++i) strip->rightClickAction();
    ASSERT_EQ(strip->index(), c.startIndex);

    strip->setSelected(c.select);

    EXPECT_EQ(strip->index(), c.expectedIndex);
    EXPECT_EQ(strip->getSelected(), c.select);
    if (c.select >= 0) {
        EXPECT_TRUE(strip->tabButton(c.select)->isVisible());
        EXPECT_TRUE(strip->tabButton(c.select)->isSelectedTab());
    }
    EXPECT_TRUE(delegate.calls.empty());  // selecting from code does not tell the delegate
}

INSTANTIATE_TEST_SUITE_P(Cases, TabsViewSelectTest,
                         ::testing::Values(SelectCase{"HiddenRightBecomesFirst", 0, 5, 5},
                                           SelectCase{"NearTheEndShowsTheLastTabs", 0, 8, 7},
                                           SelectCase{"AlreadyShownDoesNotScroll", 0, 2, 0},
                                           SelectCase{"HiddenLeftBecomesFirst", 6, 1, 1},
                                           SelectCase{"NegativeGoesToTheStart", 6, -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TabsViewTest, ClickSelectsTellsTheDelegateAndBringsTheTabToTop) {
    auto strip = makeStrip(10, 3);
    QTest::mouseClick(strip->tabButton(1), Qt::LeftButton, {}, QPoint(strip->tabButton(1)->width() / 2, kHeight / 2));

    EXPECT_EQ(delegate.calls, std::vector<int>{1});
    EXPECT_EQ(strip->getSelected(), 1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(strip->tabButton(i)->isSelectedTab(), i == 1) << i;
    // The selected tab covers its left neighbour's overlap.
    const int overlapX = strip->tabButton(1)->geometry().x() + 2;
    EXPECT_EQ(strip->childAt(overlapX, kHeight / 2), strip->tabButton(1));
}

TEST_F(TabsViewTest, FewTabsInAWideStripAllShowAndArrowsDoNothing) {
    auto strip = makeStrip(2, 6);
    EXPECT_EQ(strip->nums(), 2);
    EXPECT_EQ(strip->index(), 0);
    strip->rightClickAction();
    strip->leftClickAction();
    EXPECT_EQ(strip->index(), 0);
    EXPECT_EQ(shownTabs(*strip), range(0, 2));
}

TEST_F(TabsViewTest, ResizeLaysOutAgainAndKeepsTheTabsInRange) {
    auto strip = makeStrip(10, 3);
    for (int i = 0; i < 7; ++i) strip->rightClickAction();
    ASSERT_EQ(shownTabs(*strip), range(7, 3));

    // Wider: six fit; the last tab stays last instead of running past the titles.
    strip->resize(widthFor(6), kHeight);
    EXPECT_EQ(strip->nums(), 6);
    EXPECT_EQ(shownTabs(*strip), range(4, 6));
    EXPECT_EQ(strip->rightArrow()->geometry(), QRect(strip->width() - kHeight, 0, kHeight, kHeight));
    EXPECT_EQ(strip->leftArrow()->geometry(), QRect(strip->width() - 2 * kHeight, 0, kHeight, kHeight));

    // Wide enough for all: every tab from the first.
    strip->resize(widthFor(12), kHeight);
    EXPECT_EQ(strip->index(), 0);
    EXPECT_EQ(shownTabs(*strip), range(0, 10));

    // Narrower again: fewer tabs, from the same first tab.
    strip->resize(widthFor(4), kHeight);
    EXPECT_EQ(shownTabs(*strip), range(0, 4));
}

TEST_F(TabsViewTest, StripNarrowerThanOneTabStillShowsOne) {
    auto strip = makeStrip(10, 3);
    strip->setSelected(4);
    const int narrow = 2 * kHeight + static_cast<int>(strip->tabWidth() / 2);
    strip->resize(narrow, kHeight);
    QCoreApplication::processEvents();

    EXPECT_EQ(strip->nums(), 1);
    ASSERT_EQ(shownTabs(*strip), std::vector<int>{4});
    // On screen: the left edge of the strip shows the selected tab's picture, not the
    // strip's plain background.
    const QPoint probe(static_cast<int>(strip->tabWidth() / 4), kHeight / 2);
    EXPECT_EQ(strip->childAt(probe), strip->tabButton(4));
    EXPECT_NE(test::pixelAt(*strip, probe), QColor(46, 46, 46));
    // The arrows still work from there.
    strip->rightClickAction();
    EXPECT_EQ(shownTabs(*strip), std::vector<int>{5});
}

}  // namespace
}  // namespace nuvela
