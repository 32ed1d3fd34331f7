#pragma once
// The sample news: Chinese headlines of the market's categories and their article texts,
// three dozen a trading day over the last weeks, drawn from the seed so the same moment gives
// the same list. A story of a traded subject quotes the simulated market at its moment:
// the main contract of the subject's family (the most traded, the first listed of equals),
// its day replayed from the same seed as the quote server's. Categories use the codes of
// the news screen: 0 to 5 the top tabs, 6 to 24 their sub-tabs (a top tab lists its
// sub-tabs' news too). Articles are found by id ("yyyyMMdd-NN", the exchange date and the
// item's number that day).
#include "sim/NewsWriting.h"
#include "sim/ProductModel.h"
#include "sim/SeededHash.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nuvela {

struct NewsItem {
    int32_t category = 0;
    int64_t unixTime = 0;  // seconds since 1970-01-01 UTC
    std::string title;     // UTF-8
    std::string articleId;
    bool operator==(const NewsItem&) const = default;
};

class NewsDesk {
public:
    static constexpr int kDays = 20;
    static constexpr int kItemsPerDay = 36;

    // `futures`: the simulated futures, whose market the stories quote.
    NewsDesk(const SeededHash& hash, const std::vector<ProductDefinition>& futures);

    // What has been published by `nowMs` (wire milliseconds), oldest first: all of it,
    // or the items of one category.
    std::vector<NewsItem> headlines(int64_t nowMs, std::optional<int32_t> category) const;
    // The text of an article (UTF-8, plain text); none for an unknown id.
    std::optional<std::string> article(const std::string& articleId) const;
    // Whether an item of `itemCategory` belongs under the tab of `asked`.
    static bool belongsTo(int32_t itemCategory, int32_t asked);

private:
    NewsItem item(int64_t dayNumber, int number) const;
    std::string body(const NewsItem& item, int64_t dayNumber, int number) const;
    // The category's main contract as the market shows it at `wireSeconds`: its running
    // trading day, or the one before while the running day has not dealt yet. None for a
    // subject the simulator does not trade.
    std::optional<NewsWriting::Figures> figuresAt(int32_t category, int64_t wireSeconds) const;

    SeededHash hash_;
    std::map<std::string, ProductModel> mainContracts_;  // by family; immutable
};

}  // namespace nuvela
