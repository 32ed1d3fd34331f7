#pragma once
// The news screen: seven category tabs along the top, for four of them a column of
// sub-category tabs on the left, the headlines of the chosen category thirty a page
// (headline and time) with first / previous / next / last page buttons and a page label,
// and a spinner while a list request runs. A double click on a headline opens the
// article in a floating panel. The time of each headline stays whole beside the list's
// scroll bar; the headline gives way.
//
// The list comes over the second-generation quote protocol on a client of the screen's
// own, one per request; only the newest request's answer is shown, whether the screen is
// on show or not. The article comes over HTTP from the news host. Both answers reach the
// screen on the GUI thread.
#include "panels/news/NewsHeadlineList.h"
#include "quote/messages/TQuoteAlias2.h"
#include "shell/kit/APView.h"

#include <QAbstractTableModel>
#include <QFont>

#include <array>
#include <memory>

class QLabel;
class QTableView;

namespace nuvela {

class NewsArticleFetcher;
class NewsArticlePanel;
class NewsListFetcher;
class NewsProgressIndicator;
class SampleToT;
class SegmentedControlView;
class ToggleImageButton;
struct NewsArticleResult;
struct NewsListReply;

// The rows of the page on show: headline, then time.
class NewsListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kTitleColumn = 0;
    static constexpr int kDateColumn = 1;

    NewsListModel(const NewsHeadlineList& list, QFont font, QObject* parent);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void reload();

private:
    const NewsHeadlineList& mList;
    QFont mFont;
};

class NewsView : public APView {
    Q_OBJECT
public:
    static constexpr int kSpinnerSize = 50;
    static constexpr int kFontSize = 16;

    NewsView(const QRect& frame, QWidget* parent);
    ~NewsView() override;

    // Asks the all-news list (no spinner): sent once when the page is made.
    void requestNewsTable();
    // A top tab or a sub-tab was chosen (the bars' actions).
    void segment1Chosen(SegmentedControlView& sender);
    void segment2Chosen(SegmentedControlView& sender);
    // The page buttons, by tag (first, previous, next, last).
    void pageNumberClickAction(int tag);
    // Filters the headlines by `text`, ignoring case: every match on one unpaged list; an
    // empty text shows the first page again. The screen places no field for it.
    void search(const QString& text);
    // Opens the article of a row of the page on show; rows outside the page do nothing.
    void doubleClick(int row);

    SegmentedControlView* segment1() const { return mSegment1; }
    SegmentedControlView* segment2() const { return mSegment2; }
    QTableView* table() const { return mTable; }
    NewsListModel* model() const { return mModel; }
    QLabel* pageLabel() const { return mPageLabel; }
    ToggleImageButton* pageButton(int tag) const { return mPageButtons[static_cast<std::size_t>(tag)]; }
    NewsProgressIndicator* listSpinner() const { return mSpinner; }
    NewsArticlePanel* articlePanel() const { return mPanel; }
    const NewsHeadlineList& headlines() const { return mList; }
    const NewsListFetcher& listFetcher() const { return *mListFetcher; }
    const NewsArticleFetcher& articleFetcher() const { return *mArticleFetcher; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initView();
    void buildSubTabs(int topIndex);
    // Sends the list request of the category; false when no news site is set up.
    bool sendListRequest(const _tQuoteAlias2& code);
    void startSpinner();
    void listReplied(const NewsListReply& reply);
    void articleFetched(const NewsArticleResult& result);
    void layoutColumns();
    bool traditional() const;
    std::string shownText(const std::string& text) const;

    QFont mFont;
    NewsHeadlineList mList;
    SegmentedControlView* mSegment1 = nullptr;  // children
    SegmentedControlView* mSegment2 = nullptr;
    QTableView* mTable = nullptr;
    NewsListModel* mModel = nullptr;
    QLabel* mPageLabel = nullptr;
    std::array<ToggleImageButton*, 4> mPageButtons{};
    NewsProgressIndicator* mSpinner = nullptr;
    NewsArticlePanel* mPanel = nullptr;  // a window of its own, owned as a child
    std::unique_ptr<SampleToT> mSampleTT;
    std::unique_ptr<NewsListFetcher> mListFetcher;
    std::unique_ptr<NewsArticleFetcher> mArticleFetcher;
};

}  // namespace nuvela
