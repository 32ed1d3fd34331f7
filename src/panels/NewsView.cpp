/*
 * Builds the news page and carries each choice from click to screen. A tab choice becomes a
 * category code, sendListRequest hands it to the list fetcher, and listReplied later fills mList,
 * which the table model reads by reference. Paging and search change the same mList without a new
 * request, so each of these paths ends in a model reload, and the reload in turn lays out the
 * columns. A double click takes the other route, through the article fetcher to the floating
 * panel. The handlers assert the GUI thread, as they share mList and the widgets without a lock.
 */
#include "panels/NewsView.h"

#include "foundation/ColumnRoom.h"
#include "foundation/SampleToT.h"
#include "foundation/catalogue/APData.h"
#include "panels/NewsArticlePanel.h"
#include "panels/NewsProgressIndicator.h"
#include "panels/SegmentedControlView.h"
#include "panels/ToggleImageButton.h"
#include "panels/news/NewsArticleFetcher.h"
#include "panels/news/NewsCategory.h"
#include "panels/news/NewsListFetcher.h"
#include "panels/news/NewsSite.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/StringsTable.h"
#include "shell/kit/APFont.h"
#include "shell/kit/BundleImage.h"
#include "shell/kit/CellText.h"
#include "shell/kit/CocoaColor.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QTableView>

#include <algorithm>
#include <vector>

namespace nuvela {

namespace {

constexpr int kTopBarY = 5;
constexpr int kTopBarHeight = 25;
// The list margins count both sides: 25 on the left plus 5 on the right, and 65 above plus 5
// below. In an 800 by 600 page the table is 770 by 530 and ends 5 pixels short of the right and
// bottom edges.
constexpr int kListX = 25;
constexpr int kListY = 65;
constexpr int kListMarginW = 30;
constexpr int kListMarginH = 70;
constexpr int kSubBarX = 3;
constexpr int kSubBarWidth = 20;
constexpr int kPageButtonY = 35;
constexpr int kPageButtonWidth = 50;
constexpr int kPageButtonHeight = 25;
// Both arrays are indexed by the button tag, and that tag goes to NewsHeadlineList::pageAction, so
// the order here must match what the tags mean there.
constexpr int kPageButtonX[] = {20, 80, 140, 200};
constexpr const char* kPageButtonKeys[] = {"firstPage", "prePage", "nextPage", "lastPage"};
constexpr int kTitleColumnWidth = 1000;
constexpr int kDateColumnWidth = 300;
constexpr int kDateColumnMin = 200;
constexpr int kDateColumnMax = 500;

QString localized(const std::string& key) { return QString::fromStdString(StringsTable::localized(key)); }

QStringList localizedTitles(const std::vector<std::string>& keys) {
    QStringList titles;
    for (const auto& key : keys) titles << localized(key);
    return titles;
}

QColor screenBackground() { return CocoaColor::deviceRGB(0.1, 0.1, 0.1); }

}  // namespace

// The list is held by reference, not copied: the model has no rows of its own, and whoever changes
// the list must call reload() afterwards.
NewsListModel::NewsListModel(const NewsHeadlineList& list, QFont font, QObject* parent)
    : QAbstractTableModel(parent), mList(list), mFont(std::move(font)) {}

int NewsListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent means a cell, and cells have no children in a flat table, so Qt gets 0 for
    // it.
    return parent.isValid() ? 0 : static_cast<int>(mList.shown().size());
}

int NewsListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant NewsListModel::data(const QModelIndex& index, int role) const {
    // The row is checked against the page as it is now, since the list may have shrunk after the
    // index was made.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const NewsHeadline& row = mList.shown()[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(index.column() == kTitleColumn ? row.title : row.time);
    case Qt::ForegroundRole: return CocoaColor::orangeColor();
    case Qt::FontRole: return mFont;
    case Qt::TextAlignmentRole:
        return static_cast<int>((index.column() == kDateColumn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default: return {};
    }
}

// The caller has changed the list already, so there is nothing to do between the two calls; they
// make the table drop what it knew and read again. The modelReset signal they raise also runs
// layoutColumns.
void NewsListModel::reload() {
    beginResetModel();
    endResetModel();
}

// Both fetchers answer through callbacks that hold `this`, so the view must own them and they must
// not outlive it. initView runs last because it uses mFont and mList.
NewsView::NewsView(const QRect& frame, QWidget* parent)
    : APView(frame, parent),
      mFont(APFont::defaultFont(kFontSize)),
      mSampleTT(std::make_unique<SampleToT>()),
      mListFetcher(std::make_unique<NewsListFetcher>([this](const NewsListReply& reply) { listReplied(reply); })),
      mArticleFetcher(
          std::make_unique<NewsArticleFetcher>([this](const NewsArticleResult& result) { articleFetched(result); })) {
    setBackgroundColor(screenBackground());
    initView();
}

// Defined here because the header only forward-declares the fetchers and the converter, and
// unique_ptr needs the full types to delete them. Members go in reverse order of declaration, so
// the fetchers are gone before the converter and the list that their callbacks use.
NewsView::~NewsView() = default;

void NewsView::initView() {
    const int w = width();
    const int h = height();
    mSegment1 = new SegmentedControlView(QRect(0, kTopBarY, w, kTopBarHeight),
                                         localizedTitles(NewsCategory::topTitleKeys()), QPixmap(),
                                         BundleImage::named("news_tab_background"), SegmentedControlView::kHorizontal,
                                         this);
    mSegment1->setAction([this](SegmentedControlView& sender) { segment1Chosen(sender); });

    mModel = new NewsListModel(mList, mFont, this);
    mTable = new QTableView(this);
    mTable->setGeometry(kListX, kListY, w - kListMarginW, h - kListMarginH);
    mTable->setModel(mModel);
    mTable->horizontalHeader()->hide();
    mTable->verticalHeader()->hide();
    mTable->setShowGrid(false);
    mTable->setFrameShape(QFrame::NoFrame);
    mTable->setFocusPolicy(Qt::NoFocus);
    mTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    mTable->setSelectionMode(QAbstractItemView::SingleSelection);
    mTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mTable->setWordWrap(false);
    mTable->setTextElideMode(Qt::ElideRight);
    mTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One fixed height serves all rows, taken from a Chinese sample in the list font plus 2
    // pixels.
    mTable->verticalHeader()->setDefaultSectionSize(QFontMetrics(mFont).size(Qt::TextSingleLine, QStringLiteral("你好")).height() + 2);
    QPalette colours = mTable->palette();
    colours.setColor(QPalette::Base, screenBackground());
    colours.setColor(QPalette::Window, screenBackground());
    colours.setColor(QPalette::Highlight, CocoaColor::deviceRGB(0.25, 0.25, 0.25));
    colours.setColor(QPalette::HighlightedText, CocoaColor::orangeColor());
    mTable->setPalette(colours);
    connect(mTable, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { doubleClick(index.row()); });
    // The room beside the scroll bar changes as the bar comes and goes with the rows, and
    // the times to hold change with them.
    mTable->viewport()->installEventFilter(this);
    // Connected after setModel, so the table has handled the reset itself before the widths are
    // set.
    connect(mModel, &QAbstractItemModel::modelReset, this, &NewsView::layoutColumns);
    layoutColumns();

    for (int tag = 0; tag < 4; ++tag) {
        auto* button = new ToggleImageButton(this);
        button->setGeometry(kPageButtonX[tag], kPageButtonY, kPageButtonWidth, kPageButtonHeight);
        button->setFont(mFont);
        button->setTitleColor(CocoaColor::whiteColor());
        button->setText(localized(kPageButtonKeys[tag]));
        button->setImages(BundleImage::named("news_button_b"), BundleImage::named("news_button_b_select"));
        // The tag is captured by value; a reference to the loop variable would dangle by the time
        // of a click.
        connect(button, &QAbstractButton::clicked, this, [this, tag] { pageNumberClickAction(tag); });
        mPageButtons[static_cast<std::size_t>(tag)] = button;
    }

    mPageLabel = new QLabel(this);
    mPageLabel->setGeometry(300, kPageButtonY, 100, kPageButtonHeight);
    QPalette labelColours = mPageLabel->palette();
    labelColours.setColor(QPalette::WindowText, CocoaColor::whiteColor());
    mPageLabel->setPalette(labelColours);
    mPageLabel->setFont(mFont);

    mSpinner = new NewsProgressIndicator(QRect(200, 200, kSpinnerSize, kSpinnerSize), this);
    mSpinner->setColor(CocoaColor::whiteColor());
    mSpinner->setDisplayedWhenStopped(false);
    // Nothing is running yet, so this only sets the fading flag, which does not hold back a later
    // startAnimation. The spinner stays hidden until startSpinner.
    mSpinner->stopAnimation();
    mSpinner->hide();

    mPanel = new NewsArticlePanel(this);
}

// The sub-tab bar exists only after a category with sub-tabs was chosen, hence its null check. The
// page buttons and label keep their fixed places, and the spinner is centred again at its next
// start.
void NewsView::resizeEvent(QResizeEvent* event) {
    APView::resizeEvent(event);
    const int w = width();
    const int h = height();
    if (mSegment1) mSegment1->setGeometry(0, kTopBarY, w, kTopBarHeight);
    if (mTable) mTable->setGeometry(kListX, kListY, w - kListMarginW, h - kListMarginH);
    if (mSegment2) mSegment2->setGeometry(kSubBarX, kListY, kSubBarWidth, h - kListMarginH);
    layoutColumns();
}

bool NewsView::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed: it still goes on to the base class and the viewport.
    if (mTable && watched == mTable->viewport() && event->type() == QEvent::Resize) layoutColumns();
    return APView::eventFilter(watched, event);
}

void NewsView::hideEvent(QHideEvent* event) {
    // Off screen nothing turns: the spinners end for good (the article panel's too, though
    // its window stays open), the list still fills.
    if (mSpinner) mSpinner->actuallyStopAnimation();
    if (mPanel) mPanel->spinner()->actuallyStopAnimation();
    APView::hideEvent(event);
}

void NewsView::layoutColumns() {
    if (!mTable) return;
    // The columns share the room beside the scroll bar in the proportion of their natural
    // widths; the time stays whole, the headline gives way.
    const int room = mTable->viewport()->width();
    // The time column starts from 300/1300 of the room, held between 200 and 500: a room of 1300
    // gives 300, 800 gives 184 and so 200, and 2600 gives 600 and so 500.
    const int date = std::clamp(room * kDateColumnWidth / (kTitleColumnWidth + kDateColumnWidth), kDateColumnMin,
                                kDateColumnMax);
    const QFontMetricsF metrics(mFont);
    int widestTime = 0;
    // Only the rows on show are measured, so the column may change width from page to page.
    for (const NewsHeadline& row : mList.shown())
        widestTime = std::max(widestTime, CellText::widthNeeded(*mTable, metrics, QString::fromStdString(row.time)));
    const std::vector<int> widths =
        ColumnRoom::widths({{std::max(0, room - date), 0, true}, {date, widestTime}}, room);
    mTable->setColumnWidth(NewsListModel::kTitleColumn, widths[NewsListModel::kTitleColumn]);
    mTable->setColumnWidth(NewsListModel::kDateColumn, widths[NewsListModel::kDateColumn]);
}

// Asked anew for each text, so nothing here has to be refreshed when the strings table changes
// language; texts converted earlier stay as they are.
bool NewsView::traditional() const { return StringsTable::localized("language") == "Hant"; }

std::string NewsView::shownText(const std::string& text) const {
    return traditional() ? mSampleTT->sampleToTraditional(text) : text;
}

void NewsView::requestNewsTable() { sendListRequest(NewsCategory::allNews()); }

void NewsView::segment1Chosen(SegmentedControlView& sender) {
    assertGuiThread();
    const int index = sender.getSelected();
    const auto code = NewsCategory::topCode(index);
    // An index without a category code changes nothing: the sub-tabs, the list and the spinner
    // stay as they were.
    if (!code) return;
    if (NewsCategory::hasSubTabs(index)) {
        buildSubTabs(index);
    } else if (mSegment2) {
        // The bar is only hidden; buildSubTabs deletes it when the next one is made.
        mSegment2->hide();
    }
    // The spinner starts only if a request went out. Without one no reply would come, and it is
    // listReplied that stops it.
    if (sendListRequest(*code)) startSpinner();
}

void NewsView::segment2Chosen(SegmentedControlView& sender) {
    assertGuiThread();
    // A sub-category is found from both bars, since the same sub-tab index means different codes
    // under different top tabs.
    const auto code = NewsCategory::subCode(mSegment1->getSelected(), sender.getSelected());
    if (!code) return;
    if (sendListRequest(*code)) startSpinner();
}

// Replaces the bar rather than refilling it. It must not be called from the sub-tab bar's own
// action, as it would delete the sender while its callback is still running.
void NewsView::buildSubTabs(int topIndex) {
    delete mSegment2;
    mSegment2 = new SegmentedControlView(QRect(kSubBarX, kListY, kSubBarWidth, height() - kListMarginH),
                                         localizedTitles(NewsCategory::subTitleKeys(topIndex)),
                                         BundleImage::named("news_tab_b"), BundleImage::named("news_tab_b_sele"),
                                         SegmentedControlView::kVertical, this);
    mSegment2->setBackgroundColor(screenBackground());
    mSegment2->setAction([this](SegmentedControlView& sender) { segment2Chosen(sender); });
    // Qt does not show a child by itself when it is added to a parent already on screen.
    mSegment2->show();
}

bool NewsView::sendListRequest(const _tQuoteAlias2& code) {
    // Site and user are read at each request, so a change to either counts from the next one.
    const auto site = NewsSite::fromConfig();
    if (!site) {
        nlog("newsNoSite");
        return false;
    }
    const UserInformation& user = APData::getInstance().userInfo();
    mListFetcher->request(*site, user.username(), user.password(), code);
    return true;
}

void NewsView::startSpinner() {
    mSpinner->move(width() / 2 - mSpinner->width() / 2, height() / 2 - mSpinner->height() / 2);
    // A sub-tab bar made after the spinner lies above it in the stacking order, so the spinner is
    // raised each time.
    mSpinner->raise();
    mSpinner->startAnimation();
}

// Takes the reply through to the screen in a fixed order: the list first, then the model that
// reads it, then the label. Titles pass through shownText here, once per reply, not at each paint.
// A reply to requestNewsTable finds no spinner running, and stopping it is then harmless.
void NewsView::listReplied(const NewsListReply& reply) {
    assertGuiThread();
    if (reply.failed) nlog("newsListFailed");  // shown as an empty list
    mList.replace(NewsHeadlineList::fromRecords(reply.records, [this](const std::string& title) { return shownText(title); }));
    mModel->reload();
    mPageLabel->setText(QString::fromStdString(mList.pageLabel()));
    mSpinner->stopAnimation();
}

void NewsView::pageNumberClickAction(int tag) {
    assertGuiThread();
    mList.pageAction(tag);
    mTable->clearSelection();
    mTable->scrollToTop();
    mModel->reload();
    mPageLabel->setText(QString::fromStdString(mList.pageLabel()));
}

// Works on the headlines already received and sends nothing. Only the branch for an empty text
// renews the page label; during a search it keeps its last text.
void NewsView::search(const QString& text) {
    assertGuiThread();
    if (text.isEmpty()) {
        mList.showFirstPage();
        mPageLabel->setText(QString::fromStdString(mList.pageLabel()));
    } else {
        mList.showMatches([&text](const std::string& title) {
            return QString::fromStdString(title).contains(text, Qt::CaseInsensitive);
        });
    }
    mTable->clearSelection();
    mTable->scrollToTop();
    mModel->reload();
}

void NewsView::doubleClick(int row) {
    assertGuiThread();
    if (row < 0 || row >= static_cast<int>(mList.shown().size())) return;
    // A copy, so it stays valid even if a new reply replaces the list while the article is being
    // opened.
    const NewsHeadline headline = mList.shown()[static_cast<std::size_t>(row)];
    // The panel opens before the site is looked up, so a missing site also has a place to show its
    // message.
    mPanel->showLoading(QString::fromStdString(headline.title));
    const auto site = NewsSite::fromConfig();
    if (!site) {
        nlog("newsNoSite");
        mPanel->showText(localized("newsArticleFailed"));
        return;
    }
    mArticleFetcher->fetch(site->articleUrl(headline.articleId));
}

void NewsView::articleFetched(const NewsArticleResult& result) {
    assertGuiThread();
    // Only the article text is converted; the failure message comes from the strings table in the
    // right language already.
    mPanel->showText(result.ok ? QString::fromStdString(shownText(result.text)) : localized("newsArticleFailed"));
}

}  // namespace nuvela
