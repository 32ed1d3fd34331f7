/*
 * Keeps the full headline list beside the rows on show. fromRecords() turns a reply into rows and
 * replace() takes rows in; paging and searching then rebuild the shown rows by copying from the
 * full list, which they leave untouched. showPage() needs a non-empty list, so its callers test
 * for that first.
 */
#include "panels/news/NewsHeadlineList.h"

#include "foundation/APUtils.h"
#include "platform/Log.h"

#include <algorithm>
#include <chrono>

namespace nuvela {

std::string NewsHeadlineList::timeText(uint32_t newsTime) {
    // APUtils reads dates at UTC+8 with integer arithmetic, not in the machine's zone.
    return APUtils::stringFromDate(APUtils::Date(std::chrono::seconds(newsTime)), "yyyy-MM-dd HH:mm");
}

std::vector<NewsHeadline> NewsHeadlineList::fromRecords(
    const std::vector<TServersideNews>& records, const std::function<std::string(const std::string&)>& convertTitle) {
    std::vector<NewsHeadline> rows;
    rows.reserve(records.size());
    // Records arrive oldest first, so walking backwards puts the newest on top.
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        if (!record->_title() || !record->_url()) {
            // Logs the record's position in the reply, counted from 0: the last of three gives 3 -
            // 0 - 1 = 2.
            nlog("newsRecordSkipped:%d", static_cast<int>(records.rend() - record - 1));
            continue;
        }
        NewsHeadline row;
        row.title = convertTitle ? convertTitle(*record->_title()) : *record->_title();
        row.time = timeText(record->_newsTime());
        row.articleId = *record->_url();
        rows.push_back(std::move(row));
    }
    return rows;
}

void NewsHeadlineList::replace(std::vector<NewsHeadline> headlines) {
    mAll = std::move(headlines);
    if (mAll.empty()) {
        mShown.clear();
        mPageIndex = 0;
        mPageNumber = 0;
        return;
    }
    showPage(1);
}

void NewsHeadlineList::pageAction(int tag) {
    if (mAll.empty()) return;
    // A search leaves mPageIndex alone, so paging after one continues from the page shown before
    // it, and an unknown tag brings that page back.
    int page = mPageIndex;
    switch (tag) {
    case kFirstPage: page = 1; break;
    case kPreviousPage: page = std::max(1, page - 1); break;
    case kNextPage: page = std::min(mPageNumber, page + 1); break;
    case kLastPage: page = mPageNumber; break;
    default: break;
    }
    showPage(page);
}

void NewsHeadlineList::showMatches(const std::function<bool(const std::string& title)>& matches) {
    mShown.clear();
    for (const NewsHeadline& headline : mAll) {
        if (matches(headline.title)) mShown.push_back(headline);
    }
}

void NewsHeadlineList::showFirstPage() {
    if (mAll.empty()) {
        mShown.clear();
        return;
    }
    showPage(1);
}

void NewsHeadlineList::showPage(int page) {
    const auto total = static_cast<int>(mAll.size());
    // Rounds up: 61 headlines give (61 + 29) / 30 = 3 pages, and page 3 holds the single row from
    // 60 to min(61, 90). With no headlines the count would be 0 and the clamp below would have its
    // bounds reversed, which is undefined.
    mPageNumber = (total + kRowsPerPage - 1) / kRowsPerPage;
    mPageIndex = std::clamp(page, 1, mPageNumber);
    const auto first = static_cast<std::size_t>((mPageIndex - 1) * kRowsPerPage);
    const auto last = std::min(mAll.size(), first + kRowsPerPage);
    mShown.assign(mAll.begin() + static_cast<std::ptrdiff_t>(first), mAll.begin() + static_cast<std::ptrdiff_t>(last));
}

std::string NewsHeadlineList::pageLabel() const {
    if (mPageNumber == 0) return {};
    return std::to_string(mPageIndex) + "/" + std::to_string(mPageNumber);
}

}  // namespace nuvela
