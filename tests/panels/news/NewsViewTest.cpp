// The news screen against fake servers over loopback: the list request of every tab on a
// client of the screen's own (second-generation protocol), thirty headlines a page, the
// answers that must not reach the list (an earlier tab's) or must empty it (failed,
// empty), undecodable records, a missing news site; the article fetched over HTTP (a
// 404, a silent server cut at the deadline, two quick double clicks, an id that needs
// escaping) and the threads that all of it leaves behind.
#include "foundation/HqSite.h"
#include "foundation/catalogue/APData.h"
#include "panels/APNewsView.h"
#include "panels/NewsArticlePanel.h"
#include "panels/NewsProgressIndicator.h"
#include "panels/NewsView.h"
#include "panels/SegmentedControlView.h"
#include "panels/ToggleImageButton.h"
#include "panels/news/NewsArticleFetcher.h"
#include "panels/news/NewsListFetcher.h"
#include "platform/StringsTable.h"
#include "platform/Timing.h"
#include "support/CellTextRoom.h"
#include "support/FakeQuoteServer.h"
#include "support/FrameReader.h"
#include "support/Responder.h"
#include "support/ThreadCounter.h"
#include "support/news/FakeNewsArticleServer.h"
#include "support/protocol/QuoteReplyFrames.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace nuvela {
namespace {

// A spinner told to stop fades out, and under load the fade may already be over by the
// time a test looks: either way it no longer spins.
bool stopped(const NewsProgressIndicator& spinner) { return spinner.isFadingOut() || !spinner.isAnimating(); }

using namespace std::chrono_literals;

constexpr uint16_t kNewsOpcode = 147;
constexpr uint32_t kMorning = 1796607300;  // 2026-12-07 09:35 at UTC+8

// The category a request names: its mar, or -1 for all news.
struct ListAsk {
    int kind = -1;
    int category = -2;
    std::string condition;
};

ListAsk askOf(const InboundFrame& frame) {
    FrameReader reader(frame);
    ListAsk ask;
    ask.kind = static_cast<int>(reader.readByte());
    reader.readWord();
    const auto mar = static_cast<int>(reader.readWord());
    bool allOnes = mar == 0xFFFF;
    for (int i = 0; i < 8; ++i) allOnes = reader.readByte() == 0xFF && allOnes;
    ask.category = allOnes ? -1 : mar;
    for (int word = 0; word < 7; ++word) reader.readDWord();  // base price, token, auth
    // The condition field is as wide as the text plus four bytes.
    const int width = static_cast<int>(std::string(NewsListFetcher::kCondition).size()) + 4;
    ask.condition = reader.readString(width).value_or("");
    return ask;
}

// `count` records of a category, oldest first, a minute apart from 09:35.
std::vector<TServersideNews> newsOf(int category, int count) {
    std::vector<TServersideNews> list;
    for (int i = 0; i < count; ++i) {
        TServersideNews item;
        item.set_newsKind(category);
        item.set_newsTime(kMorning + 60u * static_cast<uint32_t>(i));
        item.set_title("类" + std::to_string(category) + "第" + std::to_string(i) + "条");
        item.set_url("c" + std::to_string(category) + "-" + std::to_string(i));
        list.push_back(std::move(item));
    }
    return list;
}

Bytes replyOf(const std::vector<TServersideNews>& news, int resCode = 0) {
    NewsAnswer answer;
    answer.resCode = resCode;
    answer.condition = NewsListFetcher::kCondition;
    answer.news = news;
    return QuoteReplyFrames::newsReply(answer);
}

// Replaces the first occurrence of `marker` in the frame by bytes of the same length.
void patch(Bytes& frame, const std::string& marker, const Bytes& replacement) {
    const auto at = std::search(frame.begin(), frame.end(), marker.begin(), marker.end());
    ASSERT_NE(at, frame.end());
    std::copy(replacement.begin(), replacement.end(), at);
}

class NewsViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Timing timing = Timing::current();
        timing.connectTimeout = 1000ms;
        timing.exchangeDeadline = 800ms;
        Timing::set(timing);
        ASSERT_TRUE(quotes_.start());
        ASSERT_TRUE(articles_.start());
        // Each category answers its own records; all news answers category 99.
        quotes_.onOpcode(kNewsOpcode, [this](const InboundFrame& frame, Responder& responder) {
            const ListAsk ask = askOf(frame);
            std::function<void(Responder&)> script;
            {
                std::lock_guard lock(mutex_);
                asks_.push_back(ask);
                if (const auto found = scripts_.find(ask.category); found != scripts_.end()) script = found->second;
            }
            asked_.notify_all();
            if (script) {
                script(responder);
                return;
            }
            responder.send(replyOf(newsOf(ask.category < 0 ? 99 : ask.category, 3)));
        });
        useSite(std::to_string(quotes_.port()), std::to_string(articles_.port()));
        UserInformation user;
        user.setUsername("trader01");
        user.setPassword("secret");
        APData::getInstance().setUserInfo(user);
    }

    void TearDown() override {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        asked_.notify_all();
        host_.reset();
        view_.reset();
        quotes_.stop();
        articles_.stop();
        HqSite::getInstance().arrayHqSiteV2().clear();
        Timing::reset();
    }

    static void useSite(std::string port, std::string httpPort) {
        HqSite::getInstance().arrayHqSiteV2() = {std::make_shared<HqSite>("news", "127.0.0.1", std::move(port),
                                                                          std::move(httpPort), std::nullopt, std::nullopt)};
    }

    // Answers a category by script (on the server's connection thread).
    void script(int category, std::function<void(Responder&)> answer) {
        std::lock_guard lock(mutex_);
        scripts_[category] = std::move(answer);
    }
    // A script that holds its answer until release().
    void holdAnswer(int category, Bytes reply) {
        script(category, [this, reply](Responder& responder) {
            std::unique_lock lock(mutex_);
            asked_.wait(lock, [this] { return released_; });
            lock.unlock();
            responder.send(reply);
        });
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        asked_.notify_all();
    }
    std::vector<ListAsk> asks() const {
        std::lock_guard lock(mutex_);
        return asks_;
    }

    static bool waitUntil(const std::function<bool()>& ready, std::chrono::milliseconds timeout = 5000ms) {
        QElapsedTimer clock;
        clock.start();
        while (!ready()) {
            if (clock.elapsed() > timeout.count()) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    NewsView& makeView() {
        view_ = std::make_unique<NewsView>(QRect(0, 0, 1200, 800), nullptr);
        view_->show();
        return *view_;
    }
    NewsView& view() { return host_ ? *host_->newsView() : *view_; }

    bool listSettled() {
        return waitUntil([this] { return view().listFetcher().clientsInFlight() == 0; });
    }
    void chooseTop(int index) { view().segment1()->buttons()[static_cast<std::size_t>(index)]->click(); }
    void chooseSub(int index) { view().segment2()->buttons()[static_cast<std::size_t>(index)]->click(); }
    QString cell(int row, int column) {
        return view().model()->data(view().model()->index(row, column), Qt::DisplayRole).toString();
    }
    int rows() { return view().model()->rowCount(); }

    FakeQuoteServer quotes_;
    FakeNewsArticleServer articles_;
    mutable std::mutex mutex_;
    std::condition_variable asked_;
    std::vector<ListAsk> asks_;
    std::map<int, std::function<void(Responder&)>> scripts_;
    bool released_ = false;
    std::unique_ptr<APNewsView> host_;
    std::unique_ptr<NewsView> view_;
};

TEST_F(NewsViewTest, ThePageAsksAllNewsAtOnceAndShowsItNewestFirstThirtyAPage) {
    script(-1, [](Responder& responder) { responder.send(replyOf(newsOf(99, 45))); });
    host_ = std::make_unique<APNewsView>(QRect(0, 0, 1200, 800));
    ASSERT_TRUE(listSettled());
    ASSERT_EQ(asks().size(), 1u);
    EXPECT_EQ(asks()[0].kind, 10);
    EXPECT_EQ(asks()[0].category, -1);
    EXPECT_EQ(asks()[0].condition, NewsListFetcher::kCondition);
    EXPECT_FALSE(view().listSpinner()->isAnimating());  // the start-up list turns no spinner

    ASSERT_EQ(rows(), 30);
    EXPECT_EQ(cell(0, 0), QString::fromUtf8("类99第44条"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("2026-12-07 10:19"));
    EXPECT_EQ(cell(29, 0), QString::fromUtf8("类99第15条"));
    EXPECT_EQ(view().pageLabel()->text(), QStringLiteral("1/2"));

    view().pageButton(2)->click();
    ASSERT_EQ(rows(), 15);
    EXPECT_EQ(cell(0, 0), QString::fromUtf8("类99第14条"));
    EXPECT_EQ(cell(14, 0), QString::fromUtf8("类99第0条"));
    EXPECT_EQ(view().pageLabel()->text(), QStringLiteral("2/2"));
    view().pageButton(0)->click();
    EXPECT_EQ(view().pageLabel()->text(), QStringLiteral("1/2"));
}

// The search has no field on the screen: it is called as the field's action would be.
TEST_F(NewsViewTest, SearchShowsEveryMatchIgnoringCaseOnOneUnpagedList) {
    script(-1, [](Responder& responder) {
        auto news = newsOf(99, 70);
        for (int i = 0; i < 70; ++i) {
            // Every third headline names copper, in either case.
            if (i % 3 == 0) news[static_cast<std::size_t>(i)].set_title((i % 2 ? "COPPER " : "Copper ") + std::to_string(i));
        }
        responder.send(replyOf(news));
    });
    host_ = std::make_unique<APNewsView>(QRect(0, 0, 1200, 800));
    ASSERT_TRUE(listSettled());
    view().pageButton(2)->click();
    ASSERT_EQ(view().pageLabel()->text(), QStringLiteral("2/3"));

    view().search(QStringLiteral("copper"));
    ASSERT_EQ(rows(), 24) << "all 24 matches, more than a page of 30 would hold after paging";
    EXPECT_EQ(cell(0, 0), QStringLiteral("COPPER 69"));  // newest first, as the list
    EXPECT_EQ(cell(23, 0), QStringLiteral("Copper 0"));
    EXPECT_EQ(view().pageLabel()->text(), QStringLiteral("2/3")) << "the page fields stay";
    view().search(QString::fromUtf8("第4"));
    EXPECT_EQ(rows(), 8);  // 4 and 40-49, less the copper ones (42, 45, 48)
    view().search(QStringLiteral("nickel"));
    EXPECT_EQ(rows(), 0);

    view().search(QString());
    ASSERT_EQ(rows(), 30);
    EXPECT_EQ(cell(0, 0), QStringLiteral("COPPER 69"));
    EXPECT_EQ(view().pageLabel()->text(), QStringLiteral("1/3")) << "an empty search is the first page again";
}

TEST_F(NewsViewTest, TimesReadTheSameInEveryMachineZone) {
    const char* saved = std::getenv("TZ");
    const std::string restore = saved ? saved : "";
    for (const char* zone : {"UTC", "Asia/Shanghai"}) {
        setenv("TZ", zone, 1);
        tzset();
        makeView();
        view().requestNewsTable();
        ASSERT_TRUE(listSettled());
        ASSERT_EQ(rows(), 3) << zone;
        EXPECT_EQ(cell(0, 1), QStringLiteral("2026-12-07 09:37")) << zone;
        EXPECT_EQ(cell(2, 1), QStringLiteral("2026-12-07 09:35")) << zone;
    }
    if (saved)
        setenv("TZ", restore.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(NewsViewTest, EveryTabAndSubTabSendsItsOwnCategory) {
    makeView();
    struct Step {
        bool top;
        int index;
        int category;
    };
    const Step steps[] = {{true, 2, 1},  {false, 5, 13}, {false, 7, 15}, {false, 0, 1}, {true, 6, 5},
                          {true, 4, 3},  {false, 4, 24}, {false, 1, 21}, {true, 1, 0},  {false, 3, 8},
                          {true, 3, 2},  {false, 5, 20}, {true, 3, 2},   {true, 5, 4},  {true, 0, -1}};
    std::size_t sent = 0;
    for (const Step& step : steps) {
        step.top ? chooseTop(step.index) : chooseSub(step.index);
        ++sent;
        ASSERT_TRUE(listSettled());
        ASSERT_EQ(asks().size(), sent);
        EXPECT_EQ(asks().back().category, step.category) << (step.top ? "top " : "sub ") << step.index;
        EXPECT_EQ(asks().back().kind, 10);
        // The list is the category's own.
        const int shown = step.category < 0 ? 99 : step.category;
        EXPECT_EQ(cell(0, 0), QString::fromStdString("类" + std::to_string(shown) + "第2条"));
    }
}

TEST_F(NewsViewTest, SubTabRowFollowsTheTopTab) {
    makeView();
    EXPECT_EQ(view().segment2(), nullptr);
    chooseTop(2);
    ASSERT_NE(view().segment2(), nullptr);
    EXPECT_EQ(view().segment2()->buttons().size(), 8u);
    EXPECT_FALSE(view().segment2()->isHidden());
    chooseSub(5);
    chooseTop(6);
    EXPECT_TRUE(view().segment2()->isHidden());
    // Tab 2 again: a fresh row at "all items".
    chooseTop(2);
    EXPECT_FALSE(view().segment2()->isHidden());
    EXPECT_EQ(view().segment2()->getSelected(), 0);
    EXPECT_EQ(view().segment2()->geometry(), QRect(3, 65, 20, 730));
    ASSERT_TRUE(listSettled());
}

TEST_F(NewsViewTest, AnAnswerToAnEarlierTabIsDropped) {
    makeView();
    holdAnswer(1, replyOf(newsOf(1, 5)));
    chooseTop(2);  // metals: its answer is held back
    ASSERT_TRUE(waitUntil([this] { return asks().size() == 1; }));
    chooseTop(3);  // farm products: answered at once
    ASSERT_TRUE(waitUntil([this] { return view().listFetcher().clientsInFlight() == 1; }));
    EXPECT_EQ(cell(0, 0), QString::fromUtf8("类2第2条"));
    EXPECT_TRUE(stopped(*view().listSpinner()));

    release();  // the metals answer arrives last
    ASSERT_TRUE(listSettled());
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(cell(0, 0), QString::fromUtf8("类2第2条"));
}

TEST_F(NewsViewTest, LeavingThePageEndsTheSpinnerButTheAnswerStillFillsTheList) {
    makeView();
    holdAnswer(2, replyOf(newsOf(2, 4)));
    chooseTop(3);
    EXPECT_TRUE(view().listSpinner()->isAnimating());
    view().hide();  // another page is shown
    EXPECT_FALSE(view().listSpinner()->isAnimating());
    EXPECT_FALSE(view().listSpinner()->timerRunning());
    release();
    ASSERT_TRUE(listSettled());
    EXPECT_EQ(rows(), 4);
    view().show();
    EXPECT_TRUE(view().listSpinner()->isHidden());
}

TEST_F(NewsViewTest, AFailedOrEmptyAnswerEmptiesTheListAndStopsTheSpinner) {
    struct Case {
        const char* what;
        std::function<void(Responder&)> answer;
    };
    const std::vector<Case> cases = {
        {"empty", [](Responder& r) { r.send(replyOf({})); }},
        {"refused", [](Responder& r) { r.send(replyOf(newsOf(4, 3), 1)); }},
        {"closed without an answer", [](Responder& r) { r.close(); }},
        {"cut short", [](Responder& r) { r.dropAfterBytes(20); r.send(replyOf(newsOf(4, 3))); }},
        {"no answer before the deadline", [](Responder& r) { r.stall(); }},
    };
    makeView();
    for (const Case& c : cases) {
        view().requestNewsTable();
        ASSERT_TRUE(listSettled()) << c.what;
        ASSERT_EQ(rows(), 3) << c.what;
        script(4, c.answer);
        chooseTop(5);
        EXPECT_TRUE(view().listSpinner()->isAnimating()) << c.what;
        EXPECT_FALSE(view().listSpinner()->isFadingOut()) << c.what;
        ASSERT_TRUE(listSettled()) << c.what;
        EXPECT_EQ(rows(), 0) << c.what;
        EXPECT_EQ(view().pageLabel()->text(), QString()) << c.what;
        EXPECT_TRUE(stopped(*view().listSpinner())) << c.what;
        EXPECT_TRUE(waitUntil([this] { return view().listSpinner()->isHidden(); })) << c.what;
        // The page buttons do nothing on an empty list.
        view().pageButton(3)->click();
        EXPECT_EQ(rows(), 0) << c.what;
    }
}

TEST_F(NewsViewTest, AnUndecodableRecordIsSkipped) {
    auto news = newsOf(99, 4);
    news[1].set_title("BADTITLE");
    news[2].set_url("BADURL");
    Bytes reply = replyOf(news);
    patch(reply, "BADTITLE", {0xE4, 0xB8, 0xFF, 0xFE, 0x80, 0x41, 0x42, 0x43});  // not UTF-8
    patch(reply, "BADURL", {0x81, 0x20, 0xFF, 0x30, 0x81, 0x7F});                // not GB 18030
    script(-1, [reply](Responder& r) { r.send(reply); });
    makeView();
    view().requestNewsTable();
    ASSERT_TRUE(listSettled());
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(cell(0, 0), QString::fromUtf8("类99第3条"));
    EXPECT_EQ(cell(1, 0), QString::fromUtf8("类99第0条"));
}

TEST_F(NewsViewTest, WithoutAUsableNewsSiteNothingIsSent) {
    for (const char* port : {"", "0", "99999"}) {
        if (*port)
            useSite(port, std::to_string(articles_.port()));
        else
            HqSite::getInstance().arrayHqSiteV2().clear();
        host_ = std::make_unique<APNewsView>(QRect(0, 0, 1200, 800));
        chooseTop(2);
        chooseSub(1);
        view().doubleClick(0);  // no rows: nothing opens
        EXPECT_EQ(view().listFetcher().latestSequence(), 0u) << port;
        EXPECT_FALSE(view().listSpinner()->isAnimating()) << port;
        EXPECT_FALSE(view().articlePanel()->isVisible()) << port;
        host_.reset();
    }
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(quotes_.connectionCount(), 0);
}

// The time of every headline reads whole at each size the main window allows, with the
// trade panel open or not: measured in the list's font against its cell's margins, and
// where its right alignment puts it, left of the scroll bar.
TEST_F(NewsViewTest, EveryTimeReadsWholeBesideTheScrollBarAtEveryWindowSize) {
    script(-1, [](Responder& responder) { responder.send(replyOf(newsOf(99, 45))); });
    host_ = std::make_unique<APNewsView>(QRect(0, 0, 1200, 800));
    host_->show();
    ASSERT_TRUE(listSettled());
    ASSERT_EQ(rows(), 30);
    // The page's height is the window's less the title bar (64) and, with the trade panel
    // open, the panel's 280.
    struct Size {
        int window;
        int page;
        bool scrolls;  // thirty rows do not fit
    };
    std::vector<Size> sizes;
    for (const int width : {1600, 800, 620, 500}) {
        sizes.push_back({width, 1000 - 64 - 280, true});
        sizes.push_back({width, 420 - 64 - 280, true});
        sizes.push_back({width, 600 - 64, true});
        sizes.push_back({width, 300 - 64, true});
        sizes.push_back({width, 1000 - 64, false});
    }
    QTableView& table = *view().table();
    for (const Size& size : sizes) {
        host_->resize(size.window, size.page);
        QCoreApplication::processEvents();
        const std::string where = std::to_string(size.window) + " x " + std::to_string(size.page);
        ASSERT_EQ(table.verticalScrollBar()->isVisible(), size.scrolls) << where;
        for (int row = 0; row < rows(); ++row) {
            const std::string cut = test::cutCellText(table, view().model()->index(row, NewsListModel::kDateColumn));
            ASSERT_EQ(cut, "") << where;
        }
        const int headlineEnd = table.columnViewportPosition(NewsListModel::kTitleColumn) +
                                table.columnWidth(NewsListModel::kTitleColumn);
        EXPECT_EQ(headlineEnd, table.columnViewportPosition(NewsListModel::kDateColumn)) << where;
        EXPECT_GT(table.columnWidth(NewsListModel::kTitleColumn), table.viewport()->width() / 2)
            << where << ": the headline has the most room";
    }
}

// At every width the main window allows, each top tab stands whole inside its bar, its title
// whole, apart from the others, and choosing the last one (现货资讯) picks it.
TEST_F(NewsViewTest, EveryTopTabReadsWholeAndIsReachedAtEveryWindowWidth) {
    makeView();
    for (const int width : {1600, 800, 620, 500}) {
        SCOPED_TRACE(testing::Message() << width << " px");
        view().resize(width, 300 - 64);
        QCoreApplication::processEvents();
        SegmentedControlView& tabs = *view().segment1();
        ASSERT_EQ(tabs.width(), width);
        const auto& buttons = tabs.buttons();
        ASSERT_EQ(buttons.size(), 7u);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const SegmentButton& button = *buttons[i];
            SCOPED_TRACE(button.text().toStdString());
            EXPECT_TRUE(button.isVisible());
            EXPECT_TRUE(tabs.rect().contains(button.geometry())) << "past the bar's edge";
            EXPECT_FALSE(button.stacksTitle());
            EXPECT_LE(QFontMetrics(button.font()).horizontalAdvance(button.text()), button.width() - 2) << "title cut";
            if (i > 0) {
                EXPECT_GE(button.x(), buttons[i - 1]->geometry().right() + 1);
            }
        }
        EXPECT_EQ(buttons.back()->text(), QString::fromStdString(StringsTable::localized("spotNews")));
        buttons.back()->click();
        EXPECT_EQ(tabs.getSelected(), 6);
        ASSERT_TRUE(listSettled());
        buttons.front()->click();
        ASSERT_TRUE(listSettled());
    }
}

class NewsArticleTest : public NewsViewTest {
protected:
    void SetUp() override {
        NewsViewTest::SetUp();
        script(-1, [](Responder& r) {
            auto news = newsOf(99, 3);
            news[0].set_url("a&b=c 新");
            r.send(replyOf(news));
        });
        makeView();
        view().requestNewsTable();
        ASSERT_TRUE(listSettled());
        ASSERT_EQ(rows(), 3);
    }
    bool articleSettled() {
        return waitUntil([this] { return view().articleFetcher().fetchesRunning() == 0; }, 8000ms);
    }
    QString failureText() const { return QString::fromStdString(StringsTable::localized("newsArticleFailed")); }
    NewsArticlePanel& panel() { return *view().articlePanel(); }
};

TEST_F(NewsArticleTest, TheArticleOpensInThePanelWithItsHeadlineAsTitle) {
    articles_.setArticle("c99-1", {200, "【正文】铜价震荡。\n\n第二段。", 150ms, false});
    view().doubleClick(1);
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().windowTitle(), QString::fromUtf8("类99第1条"));
    EXPECT_EQ(panel().text(), QString::fromUtf8("类99第1条"));  // provisional
    EXPECT_TRUE(panel().spinner()->isAnimating());
    ASSERT_TRUE(articleSettled());
    EXPECT_EQ(panel().text(), QString::fromUtf8("【正文】铜价震荡。\n\n第二段。"));
    EXPECT_TRUE(stopped(*panel().spinner()));
}

TEST_F(NewsArticleTest, LeavingThePageStopsTheArticleSpinnerAndTheTextStillArrives) {
    articles_.setArticle("c99-1", {200, "正文到了", 300ms, false});
    view().doubleClick(1);
    ASSERT_TRUE(panel().spinner()->isAnimating());
    view().hide();  // another page is shown; the panel's window stays open
    EXPECT_FALSE(panel().spinner()->isAnimating());
    EXPECT_FALSE(panel().spinner()->timerRunning());
    ASSERT_TRUE(articleSettled());
    ASSERT_TRUE(waitUntil([this] { return panel().text() == QString::fromUtf8("正文到了"); }));
    EXPECT_FALSE(panel().spinner()->timerRunning());
    // Closing the panel while an article loads stops its spinner too.
    view().show();
    articles_.setArticle("c99-2", {200, "第二篇", 300ms, false});
    view().doubleClick(0);
    ASSERT_TRUE(panel().spinner()->isAnimating());
    panel().hide();
    EXPECT_FALSE(panel().spinner()->timerRunning());
    ASSERT_TRUE(articleSettled());
}

TEST_F(NewsArticleTest, AFailedFetchShowsTheFailureText) {
    struct Case {
        const char* what;
        ArticleAnswer answer;
    };
    const Case cases[] = {{"404", {404, "not here"}},
                          {"500", {500, "broken"}},
                          {"not text", {200, std::string("\xC3\x28\xA0\xA1", 4)}}};
    for (const Case& c : cases) {
        articles_.setArticle("c99-2", c.answer);
        view().doubleClick(0);
        ASSERT_TRUE(articleSettled()) << c.what;
        EXPECT_EQ(panel().text(), failureText()) << c.what;
        EXPECT_TRUE(stopped(*panel().spinner())) << c.what;
    }
}

// An article server that redirects elsewhere (another port, another host name) shows the
// failure text; the other server's body never reaches the panel and it is never asked.
TEST_F(NewsArticleTest, ARedirectToAnotherServerShowsTheFailureNotItsBody) {
    FakeNewsArticleServer other;
    other.setArticle("c99-2", {200, "别处的正文"});
    ASSERT_TRUE(other.start());
    const std::string elsewhere[] = {"http://127.0.0.1:" + std::to_string(other.port()) + "/?id1=c99-2",
                                     "http://localhost:" + std::to_string(articles_.port()) + "/?id1=c99-1"};
    articles_.setArticle("c99-1", {200, "本机另一篇"});
    for (const std::string& target : elsewhere) {
        ArticleAnswer redirect{302, "moved"};
        redirect.location = target;
        articles_.setArticle("c99-2", redirect);
        view().doubleClick(0);
        ASSERT_TRUE(articleSettled()) << target;
        EXPECT_EQ(panel().text(), failureText()) << target;
    }
    EXPECT_TRUE(other.requests().empty());
    EXPECT_EQ(articles_.requests().size(), 2u);  // the two redirects only: "localhost" was not asked again
}

// Direction overrides in an article and a headline are removed: "txt.exe" stays in that order.
TEST_F(NewsArticleTest, DirectionOverridesInTheArticleAreRemoved) {
    articles_.setArticle("c99-2", {200, "附件\u202Eexe.txt\u202C与\u2066说明\u2069"});
    view().doubleClick(0);
    ASSERT_TRUE(articleSettled());
    EXPECT_EQ(panel().text(), QString::fromUtf8("附件exe.txt与说明"));
}

TEST_F(NewsArticleTest, ASilentServerIsCutAtTheDeadline) {
    articles_.setArticle("c99-2", {200, "never", 0ms, true});
    QElapsedTimer clock;
    clock.start();
    view().doubleClick(0);
    ASSERT_TRUE(articleSettled());
    const auto waited = clock.elapsed();
    EXPECT_EQ(panel().text(), failureText());
    EXPECT_GE(waited, 700);   // the 800 ms deadline, not before
    EXPECT_LT(waited, 4000);  // nor much after
}

TEST_F(NewsArticleTest, TwoQuickDoubleClicksShowTheSecondArticle) {
    articles_.setArticle("c99-2", {200, "第一篇正文", 400ms, false});
    articles_.setArticle("c99-1", {200, "第二篇正文", 0ms, false});
    view().doubleClick(0);
    ASSERT_TRUE(articles_.waitForRequests(1));  // the first is on its way, not yet answered
    view().doubleClick(1);
    EXPECT_EQ(panel().windowTitle(), QString::fromUtf8("类99第1条"));
    ASSERT_TRUE(waitUntil([this] { return panel().text() == QString::fromUtf8("第二篇正文"); }));
    // The first answer comes later and changes nothing.
    ASSERT_TRUE(articles_.waitForAnswered(2));
    ASSERT_TRUE(articleSettled());
    std::this_thread::sleep_for(50ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel().text(), QString::fromUtf8("第二篇正文"));
    EXPECT_EQ(panel().windowTitle(), QString::fromUtf8("类99第1条"));
}

TEST_F(NewsArticleTest, AnIdWithReservedCharactersArrivesPercentEncoded) {
    articles_.setArticle("a&b=c 新", {200, "特殊编号的文章"});
    view().doubleClick(2);  // the oldest record is the last row
    ASSERT_TRUE(articleSettled());
    ASSERT_EQ(articles_.requests().size(), 1u);
    EXPECT_EQ(articles_.requests()[0].rawQuery, "id1=a%26b%3Dc%20%E6%96%B0");
    EXPECT_EQ(articles_.requests()[0].id, "a&b=c 新");
    EXPECT_EQ(panel().text(), QString::fromUtf8("特殊编号的文章"));
}

TEST_F(NewsViewTest, EveryThreadEndsOnceTheAnswersAreIn) {
    makeView();
    QCoreApplication::processEvents();
    articles_.setArticle("c1-2", {200, "正文", 100ms, false});
    articles_.setArticle("c1-1", {200, "正文二"});
    // Servers and the view are up: what follows must leave no thread behind.
    const ThreadCounter threads;
    holdAnswer(3, replyOf(newsOf(3, 2)));
    chooseTop(4);  // held
    chooseTop(2);
    ASSERT_TRUE(waitUntil([this] { return rows() == 3 && cell(0, 0) == QString::fromUtf8("类1第2条"); }));
    view().doubleClick(0);
    view().doubleClick(1);
    release();
    ASSERT_TRUE(listSettled());
    ASSERT_TRUE(waitUntil([this] { return view().articleFetcher().fetchesRunning() == 0; }));
    EXPECT_EQ(view().listFetcher().clientsInFlight(), 0u);
    // The servers' threads for these exchanges are theirs: only the client's count.
    quotes_.stop();
    articles_.stop();
    EXPECT_TRUE(threads.waitForBaseline()) << ThreadCounter::current() << " threads, " << threads.baseline() << " before";
}

TEST_F(NewsViewTest, ClosingTheScreenWithExchangesInFlightEndsThem) {
    // A first screen starts Qt's own helper threads: they are not the screen's.
    makeView();
    QCoreApplication::processEvents();
    view_.reset();
    const ThreadCounter threads;
    Timing timing = Timing::current();
    timing.exchangeDeadline = 10000ms;  // far beyond what the close may take
    Timing::set(timing);
    script(1, [](Responder& r) { r.stall(); });
    articles_.setArticle("c99-2", {200, "never", 0ms, true});
    makeView();
    view().requestNewsTable();
    ASSERT_TRUE(listSettled());
    view().doubleClick(0);  // the article server stays silent
    chooseTop(2);           // the list server stalls
    ASSERT_TRUE(articles_.waitForRequests(1));
    ASSERT_TRUE(waitUntil([this] { return asks().size() == 2; }));
    QElapsedTimer clock;
    clock.start();
    view_.reset();
    EXPECT_LT(clock.elapsed(), 3000);  // both exchanges are ended, not waited out
    // The servers' threads are their own (the HTTP server's pool may still be growing when
    // the count starts): only the client's count.
    quotes_.stop();
    articles_.stop();
    EXPECT_TRUE(threads.waitForBaseline()) << ThreadCounter::current() << " threads, " << threads.baseline() << " before";
}

}  // namespace
}  // namespace nuvela
