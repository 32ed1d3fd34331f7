#pragma once
// A quote server that keeps only the newest bars of a series, for the fakes and the
// simulator. It numbers the bars it keeps from the oldest of them (item 0), so every bar
// that opens numbers each bar kept one lower, and the oldest kept drops out: a series that
// moves between two requests of a chart paging back.
//
//   newest      how many one- and five-minute bars the server keeps; of day bars half as
//               many (a server keeping 1,200 one-minute bars keeps 600 day bars)
//   ahead       the fakes only: the newest `ahead` bars of each series set are not open at
//               first; one of them opens after every `opensEvery` answers of its series
//               (0: none opens). The simulator's bars open as its market clock runs.
// The day's deals and minute records (kinds 0 and 1) are served whole.
#include "support/protocol/QuoteReplyFrames.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nuvela {

struct HistoryKeeping {
    std::size_t newest = 0;
    std::size_t ahead = 0;
    std::size_t opensEvery = 0;

    // The items a server keeping them serves of a series of `size` items of the kind: the
    // oldest it keeps, as the whole series numbers it, and how many.
    struct Kept {
        std::size_t first = 0;
        std::size_t size = 0;
    };
    Kept kept(int32_t kind, std::size_t size) const;
    // A fake's series of the kind after `answers` answers of it: its open bars, the newest of
    // them kept.
    HistorySeries served(int32_t kind, const HistorySeries& series, std::size_t answers) const;

    // "1200" (the simulator's --history-keep): none for anything but a number of at least 2.
    static std::optional<HistoryKeeping> named(std::string_view text);
    std::string name() const { return std::to_string(newest); }
    bool operator==(const HistoryKeeping&) const = default;
};

}  // namespace nuvela
