/*
 * Narrows a bar series to the window a server with limited storage would answer from: served()
 * first works out how many bars have opened, then kept() takes the newest of those.
 */
#include "support/protocol/HistoryKeeping.h"

#include <algorithm>
#include <charconv>

namespace nuvela {

namespace {

constexpr int32_t kDayBars = 4;

bool isBarKind(int32_t kind) { return kind >= 2 && kind <= kDayBars; }

}  // namespace

HistoryKeeping::Kept HistoryKeeping::kept(int32_t kind, std::size_t size) const {
    if (!isBarKind(kind)) return {0, size};
    const std::size_t most = kind == kDayBars ? newest / 2 : newest;
    const std::size_t count = std::min(size, most);
    return {size - count, count};
}

HistorySeries HistoryKeeping::served(int32_t kind, const HistorySeries& series, std::size_t answers) const {
    if (!isBarKind(kind)) return series;
    const std::size_t size = QuoteReplyFrames::size(series);
    const std::size_t unopened = std::min(ahead, size);
    const std::size_t opened = opensEvery == 0 ? 0 : std::min(unopened, answers / opensEvery);
    // With 100 bars, ahead 10, opensEvery 2 and 6 answers, 3 of the 10 have opened, so 93 count; a
    // newest of 50 then serves one-minute bars 43 to 92.
    const Kept window = kept(kind, size - unopened + opened);
    return QuoteReplyFrames::slice(series, window.first, window.size);
}

std::optional<HistoryKeeping> HistoryKeeping::named(std::string_view text) {
    std::size_t newest = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), newest);
    // A limit of 1 is refused because its half, used for day bars, would be 0.
    if (error != std::errc() || end != text.data() + text.size() || newest < 2) return std::nullopt;
    return HistoryKeeping{newest};
}

}  // namespace nuvela
