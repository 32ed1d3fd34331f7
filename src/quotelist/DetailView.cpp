#include "quotelist/DetailView.h"

#include "shell/kit/LocalizedText.h"
#include "shell/AskAgainAfterDayBefore.h"

#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "foundation/catalogue/Period.h"
#include "marketday/DayMinutes.h"
#include "marketday/DayTickList.h"
#include "marketday/HistoryBars.h"
#include "platform/MainThread.h"
#include "platform/StringsTable.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/TQuoteHisV3.h"
#include "quote/messages/TQuoteReqPriceTable.h"
#include "quote/messages/TQuoteSetCodeV3.h"
#include "quote/messages/WireCode.h"
#include "quote/session/NetClient.h"
#include "quotelist/DetailTabKind.h"
#include "quotelist/DetailTableModel.h"
#include "quotelist/ExtendsKLine.h"
#include "shell/kit/APFont.h"
#include "shell/kit/APLabel.h"
#include "shell/kit/APTableHeaderView.h"
#include "shell/kit/APTableView.h"
#include "shell/kit/CocoaColor.h"
#include "shell/kit/TabsView.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QHideEvent>
#include <QResizeEvent>

#include <algorithm>

namespace nuvela {

namespace {


QStringList tabTitles() {
    QStringList titles;
    for (const DetailTabKind& tab : DetailTabKind::table()) {
        titles << (tab.titleIsKey ? localizedText(tab.title) : QString::fromUtf8(tab.title));
    }
    return titles;
}

// The decimals and zone of the product, and the reference price known when asking.
HistoryCellContext contextOf(const ProductPtr& product) {
    HistoryCellContext context;
    context.referencePrice = APData::getInstance().Fore_Close_Price();
    if (!product) return context;
    context.dot = static_cast<int>(product->Dot());
    context.zoneHours = CodeTableV3::getInstance().getTimeZoneByProductCode(product);
    return context;
}

// The day's minutes as the intraday chart takes them (DayMinutes): one per minute in time
// order, the reference record (its price the previous close) known by what it carries
// wherever the server put it, and never listed as a minute.
std::vector<TAcceptMinHQ> dayMinutes(const TQuoteHisV3& answer, std::optional<int64_t>& reference) {
    std::vector<_tAcceptMinHQ> records;
    records.reserve(answer._resp_minutes().size());
    for (const TAcceptMinHQ& record : answer._resp_minutes()) records.push_back(record._data());
    const DayMinutes day = DayMinutes::of(records, answer._resp_offset());
    if (day.referenceRecord()) reference = day.referenceRecord()->newPrice;
    return {day.minutes().begin(), day.minutes().end()};
}

// The day's deals as every page takes them (DayTickList): the reference record known by
// what it carries wherever it stands, a deal the server re-sent or sent out of place left
// out, so that the tab lists the deals the tick table and the tick chart show.
std::vector<TAcceptDailyHQ> dayDeals(const TQuoteHisV3& answer, std::optional<int64_t>& reference) {
    std::vector<_tAcceptDailyHQ> records;
    records.reserve(answer._resp_deals().size());
    for (const TAcceptDailyHQ& record : answer._resp_deals()) records.push_back(record._data());
    DayTickList day;
    day.load(records, answer._resp_offset());
    if (day.referenceRecord()) reference = day.referenceRecord()->newPrice;
    std::vector<TAcceptDailyHQ> deals;
    deals.reserve(day.size());
    for (const _tAcceptDailyHQ& deal : day.ticks()) deals.emplace_back(deal);
    return deals;
}

std::vector<TKLine> recordsOf(const std::vector<_tKLine>& bars) { return {bars.begin(), bars.end()}; }

}  // namespace

DetailView::DetailView(const QRect& frame, QWidget* parent)
    : APView(frame, parent),
      mLabelProductCode(new APLabel(this)),
      mTableView(new APTableView(this)),
      mModel(new DetailTableModel(this)),
      mTabView(new TabsView(QRect(), tabTitles(), this)),
      mLoadFailed(new APLabel(this)),
      mTabSelectIndex(DetailTabKind::kFirstTab) {
    setBackgroundColor(CocoaColor::blackColor());

    mLabelProductCode->setTextColor(CocoaColor::redColor());
    mLabelProductCode->setTextSide(APLabel::kCenter);
    if (const ProductPtr& product = APData::getInstance().currentSelectProductCode()) {
        mTitle = QString::fromStdString(product->Name() + "  " + product->Alias2());
    }

    mTableView->setModel(mModel);
    QPalette palette = mTableView->palette();
    palette.setColor(QPalette::Base, CocoaColor::blackColor());
    palette.setColor(QPalette::Window, CocoaColor::blackColor());
    mTableView->setPalette(palette);
    mTableView->setFont(APFont::defaultFont());
    mTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QHeaderView* rows = mTableView->verticalHeader();
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(kRowHeight);
    QHeaderView* header = mTableView->horizontalHeader();
    header->setFixedHeight(kHeaderHeight);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setMinimumSectionSize(kMinimumColumnWidth);
    header->setMaximumSectionSize(kMaximumColumnWidth);
    header->setStretchLastSection(false);
    applyColumns();

    mLoadFailed->setObjectName(QStringLiteral("DetailLoadFailed"));
    mLoadFailed->setTextColor(CocoaColor::yellowColor());
    mLoadFailed->setTextSide(APLabel::kCenter);
    mLoadFailed->setFont(APFont::defaultFont());
    mLoadFailed->setText(localizedText("detailLoadFailed"));
    mLoadFailed->hide();

    mTabView->setTabsViewActionDelegate(this);
    mTabView->setSelected(mTabSelectIndex);
    layoutSubviews();
}

DetailView::~DetailView() = default;

void DetailView::resizeEvent(QResizeEvent* event) {
    APView::resizeEvent(event);
    layoutSubviews();
}

void DetailView::layoutSubviews() {
    const int w = width();
    const int h = height();
    mLabelProductCode->setGeometry(kTitleMargin, 0, std::max(w - 2 * kTitleMargin, 0), kTitleHeight);
    showTitle();
    mTableView->setGeometry(0, kTitleHeight, w, std::max(h - kTableHeightLoss, 0));
    mTabView->setGeometry(0, h - kTableHeightLoss + kTitleHeight, w, kTabStripHeight);
    // Below the column titles, across the page.
    mLoadFailed->setGeometry(0, kTitleHeight + kHeaderHeight + kRowHeight, w, kRowHeight);
}

// Each column: its title in yellow, right-aligned on black; 180 wide for the first and
// 90 for the others, not resizable by the user.
void DetailView::applyColumns() {
    APTableHeaderView* header = mTableView->headerView();
    header->removeAllHeaderCells();
    const auto& titles = mModel->columnTitles();
    for (int column = 0; column < static_cast<int>(titles.size()); ++column) {
        APTableHeaderCell cell(QString::fromStdString(titles[static_cast<std::size_t>(column)]));
        cell.setTextColor(CocoaColor::yellowColor());
        cell.setFont(APFont::defaultFont());
        cell.setHeaderBackgroundColor(CocoaColor::blackColor());
        cell.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        header->setHeaderCell(column, cell);
        mTableView->setColumnWidth(column, column == 0 ? kFirstColumnWidth : kColumnWidth);
    }
}

void DetailView::setTitle(int tab) {
    const DetailTabKind* kind = DetailTabKind::of(tab);
    if (!mProduct || !kind) {
        mTitle.clear();
    } else {
        const std::string line = mProduct->Name() + "  " + mProduct->Alias2() + " " + kind->linePrefix;
        mTitle = QString::fromStdString(line) + localizedText(kind->lineKey);
    }
    showTitle();
}

// The line starts with the product's name: cut at its end, it keeps the name whole as long
// as the page is wider than the name.
void DetailView::showTitle() {
    const QFontMetrics metrics(mLabelProductCode->font());
    mLabelProductCode->setText(metrics.elidedText(mTitle, Qt::ElideRight, mLabelProductCode->contentsRect().width()));
}

void DetailView::tabsViewActionPerformed(int selected) {
    assertGuiThread();
    mTabSelectIndex = selected;
    requestData(selected);
}

void DetailView::actionPerformed(int32_t action, const MainWindowActionObject&, const MainWindowActionObject&) {
    assertGuiThread();
    if (action == kActionProductSelected || action == kActionRefresh) requestData(mTabSelectIndex);
}

void DetailView::startTradingDay() {
    assertGuiThread();
    if (mProduct) requestData(mTabSelectIndex);
}

void DetailView::resyncAfterReconnect(int32_t productType) {
    assertGuiThread();
    if (mProduct && mProduct->productCodeType() == productType) requestData(mTabSelectIndex);
}

void DetailView::hideEvent(QHideEvent* event) {
    APView::hideEvent(event);
    if (event->spontaneous()) return;  // a minimised window: the page still gets its events
    NetClient::getInstance().forgetPage(this);  // a snapshot re-sent for a hidden page would reach another
}

// The product's snapshot and pushes, read afresh: they tell when its trading day changes.
void DetailView::followProductDay() {
    mQuote.follow(mProduct->productCodeType(), mProduct->CodeIndex(),
                  mProduct->period() ? SessionLayout(*mProduct->period()) : SessionLayout{});
    mQuote.restart();
    NetClient& front = NetClient::getInstance();
    const auto code = static_cast<int32_t>(mProduct->CodeIndex());
    auto snapshot = std::make_shared<TQuoteReqPriceTable>();
    snapshot->addCode(code);
    front.sendRequest(mProduct->productCodeType(), snapshot, this);
    auto subscription = std::make_shared<TQuoteSetCodeV3>();
    subscription->addCode(code);
    front.sendRequest(mProduct->productCodeType(), subscription, this);
}

void DetailView::requestData(int tab) {
    assertGuiThread();
    ++mEpoch;
    mPending.reset();
    mLoadFailed->hide();
    mBaseBars.clear();
    mBackFill.stop();
    mSendDataRecondCount = 0;
    mBaseHisKind = DetailTabKind::kKindOneMinuteBars;
    mKlineToType = kComposeNone;
    const DetailTabKind* kind = DetailTabKind::of(tab);
    if (!kind) {
        mModel->clear();
        return;
    }
    if (kind->isComposed()) {
        mBaseHisKind = kind->requestKind;
        mKlineToType = kind->composeType;
    }
    mProduct = APData::getInstance().currentSelectProductCode();
    mContext = contextOf(mProduct);
    setTitle(tab);
    mModel->setColumns(kind->columns);
    applyColumns();
    if (!mProduct) {
        mQuote.forget();
        return;
    }
    followProductDay();
    switch (kind->columns) {
        case DetailColumns::Ticks: requestACCData(); break;
        case DetailColumns::Minutes: requestACMData(); break;
        case DetailColumns::Bars: reqeustKLineData(kind->requestKind); break;
    }
}

void DetailView::requestACCData() { sendHistory(DetailTabKind::kKindTicks, 0, 0, true); }

void DetailView::requestACMData() { sendHistory(DetailTabKind::kKindMinutes, 0, 0, true); }

void DetailView::reqeustKLineData(int32_t kind) {
    mBaseBars.clear();
    mBackFill.stop();
    mSendDataRecondCount = 1;
    sendHistory(kind, -1, kNewestBars, false);
}

void DetailView::reqeustKLineData(int32_t kind, int32_t beginIndex, int32_t endIndex) {
    mSendDataRecondCount = 2;
    sendHistory(kind, beginIndex, endIndex, false);
}

// The state that will judge the answer is in place before the request leaves.
void DetailView::sendHistory(int32_t kind, int32_t beginIndex, int32_t endIndex, bool dated) {
    auto request = std::make_shared<TQuoteHisV3>();
    request->set_codeIndex(static_cast<int32_t>(mProduct->CodeIndex()));
    request->set_hisKind(kind);
    request->set_beginIndex(beginIndex);
    request->set_endIndex(endIndex);
    // Today's trading day: the server's clock, or the newest quote time when it lags.
    if (dated) {
        const TDateTime day = mQuote.asOf();
        request->set_reqDate(day);
        mQuote.noteAsked(day);
    }
    mPending = PendingHistory{request, mEpoch, wireCode(request->_codeIndex()), kind};
    mDayNotBegun.asked();
    if (!NetClient::getInstance().sendRequest(mProduct->productCodeType(), request, this)) {
        mPending.reset();
        showLoadFailed();  // no connection to ask on
    }
}

bool DetailView::isAnswerToPending(const TQuoteHisV3& answer) const {
    if (!mPending || mPending->epoch != mEpoch) return false;
    const auto pending = mPending->request.lock();
    if (pending.get() != &answer) return false;
    // A failed exchange read no reply, so it names nothing; a reply must name what was asked.
    return !answer.isSuccess() ||
           (answer._resp_codeIndex() == mPending->codeIndex && answer._resp_hisKind() == mPending->kind);
}

void DetailView::onEvent(std::shared_ptr<Vesk3Event> event) {
    assertGuiThread();
    const auto context = event ? event->getContext() : nullptr;
    const auto answer = std::dynamic_pointer_cast<TQuoteHisV3>(context ? context->getRequest() : nullptr);
    if (!answer) {
        if (!event || !mProduct) return;
        const ProductQuote::Reading reading = mQuote.take(*event);
        if (reading.newTradingDay) {
            startTradingDay();
        } else if (reading.isPush() && mDayNotBegun.pushed() && mPending) {
            sendHistory(mPending->kind, 0, 0, true);  // the server has moved on since it answered
        }
        return;
    }
    if (!isAnswerToPending(*answer)) return;
    // A server that had not begun the day shown answers the day before (DayNotBegun): the
    // list stays as it is and the day is asked again, at once when a push of the product
    // came since it was asked, else with the next push or a second later without one.
    if (DayNotBegun::isDayBefore(mQuote, *answer)) {
        askAgainAfterDayBefore(*this, mDayNotBegun, [this] {
            if (mPending) sendHistory(mPending->kind, 0, 0, true);
        });
        return;
    }
    mPending.reset();
    if (!answer->isSuccess()) {
        showLoadFailed();
        return;
    }
    // A series without data leaves the list as it is; a back-fill answer counts whatever
    // it holds (a server may send the rest of a short page one bar at a time).
    const bool backFill = mKlineToType != kComposeNone && mSendDataRecondCount == 2;
    if (!backFill && answer->_resp_count() < 2) return;
    if (mKlineToType == kComposeNone) {
        showAnswer(*answer);
    } else {
        composeAnswer(*answer);
    }
    selectLastRow();
}

void DetailView::showAnswer(const TQuoteHisV3& answer) {
    DetailTableModel::Rows rows;
    std::optional<int64_t> reference;
    switch (answer._resp_hisKind()) {
        case DetailTabKind::kKindTicks: rows = dayDeals(answer, reference); break;
        case DetailTabKind::kKindMinutes: rows = dayMinutes(answer, reference); break;
        default: mModel->setRows(recordsOf(HistoryBars::of(answer).bars), mContext); return;
    }
    // The reference colours this answer's rows, and is the product's for the other pages too.
    if (reference) {
        mContext.referencePrice = *reference;
        APData::getInstance().setFore_Close_Price(*reference);
    }
    mModel->setRows(std::move(rows), mContext);
}

// The first answer of a composed tab (the newest base bars, taken by the rule every page
// shares: HistoryBars) starts the one back-fill of the base bars before them; the back-fill
// follows the paging every page shares (HistoryPaging): its bars go in front of those held
// only once they join them, and a back-fill answer that came short of them has its rest
// asked until the back-fill reaches its first item, however a server cuts a page. The
// whole store is composed again after each answer.
void DetailView::composeAnswer(const TQuoteHisV3& answer) {
    if (mSendDataRecondCount < 2) {
        const HistoryPage page = HistoryBars::of(answer);
        mBackFill.start(page, kNewestBars);
        mBaseBars = recordsOf(page.bars);
    } else if (!mBaseBars.empty()) {
        const HistoryPaging::Taken taken = mBackFill.take(answer, mBaseBars.front()._data().time);
        if (taken.pageComplete) mBackFill.stop();
        const std::vector<TKLine> older = recordsOf(taken.joined);
        mBaseBars.insert(mBaseBars.begin(), older.begin(), older.end());
    }
    if (const auto ask = mBackFill.next()) {
        mBeginIndex = ask->begin;
        mEndIndex = ask->end;
        reqeustKLineData(mBaseHisKind, mBeginIndex, mEndIndex);
    } else {
        mSendDataRecondCount = 2;
    }
    mModel->setRows(ExtendsKLine::composeKLine(mBaseHisKind, mKlineToType, mBaseBars), mContext);
}

// The rows held stay (a composed tab keeps the bars it has), but an empty list says why.
void DetailView::showLoadFailed() {
    mLoadFailed->setVisible(mModel->rowCount() == 0);
}

void DetailView::selectLastRow() {
    const int rows = mModel->rowCount();
    if (rows == 0) return;
    const QModelIndex last = mModel->index(rows - 1, 0);
    mTableView->selectionModel()->setCurrentIndex(last, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    mTableView->scrollTo(last);
}

}  // namespace nuvela
