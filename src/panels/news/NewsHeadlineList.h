#pragma once
// The headlines of the news screen: the full list of the last reply, newest first, and
// the page of thirty rows on show. A record whose title or article id does not decode is
// left out. Times read as wall-clock text at UTC+8, the zone the news is written in,
// whatever the machine's zone.
#include "quote/messages/TServersideNews.h"

#include <functional>
#include <string>
#include <vector>

namespace nuvela {

struct NewsHeadline {
    std::string title;      // UTF-8
    std::string time;       // "yyyy-MM-dd HH:mm" at UTC+8
    std::string articleId;  // the id the article server knows the text by
    bool operator==(const NewsHeadline&) const = default;
};

class NewsHeadlineList {
public:
    static constexpr int kRowsPerPage = 30;

    // Page buttons, by their tag.
    enum PageAction { kFirstPage = 0, kPreviousPage = 1, kNextPage = 2, kLastPage = 3 };

    // "yyyy-MM-dd HH:mm" of a news time (seconds since 1970-01-01 UTC) read at UTC+8.
    static std::string timeText(uint32_t newsTime);
    // The records of a reply as rows: the last record first, undecodable ones skipped
    // (one log line each). `convertTitle` (may be empty) rewrites each title.
    static std::vector<NewsHeadline> fromRecords(const std::vector<TServersideNews>& records,
                                                 const std::function<std::string(const std::string&)>& convertTitle);

    // Replaces the full list and shows its first page; an empty list empties everything
    // (no page, no label).
    void replace(std::vector<NewsHeadline> headlines);
    // The page buttons: they keep the page within 1 .. page count.
    void pageAction(int tag);
    // A search: every headline whose title `matches` accepts, in list order, on one unpaged
    // list; the page fields and the label stay as they were.
    void showMatches(const std::function<bool(const std::string& title)>& matches);
    // An empty search: the first page again.
    void showFirstPage();

    const std::vector<NewsHeadline>& all() const { return mAll; }
    const std::vector<NewsHeadline>& shown() const { return mShown; }
    int pageIndex() const { return mPageIndex; }    // from 1; 0 while empty
    int pageNumber() const { return mPageNumber; }  // page count; 0 while empty
    std::string pageLabel() const;                   // "2/5"; empty while empty

private:
    void showPage(int page);

    std::vector<NewsHeadline> mAll;
    std::vector<NewsHeadline> mShown;
    int mPageIndex = 0;
    int mPageNumber = 0;
};

}  // namespace nuvela
