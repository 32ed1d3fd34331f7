#pragma once
// The words of the sample news: a headline and an article for one item of a news
// category, written from a few bits of the seed. Each category has its own subject (a
// contract or a market), its price level and unit, so the figures of a headline and of
// its article agree and look like the market's own. Plain UTF-8 text, no markup.
#include <cstdint>
#include <string>

namespace nuvela {

class NewsWriting {
public:
    // When a story goes out: the kinds of story depend on it (a morning note before the
    // open, a noon flash at the break, a closing review after 15:00, the weekly stock
    // report on Fridays, the night session from 21:00).
    struct Moment {
        int minuteOfDay = 0;  // exchange wall clock
        int weekday = 0;      // 0 Monday ... 6 Sunday
    };

    // `bits` picks the story; the same bits and moment give the same headline.
    static std::string headline(int32_t category, uint64_t bits, Moment moment);
    // The article of that headline: a dateline (`dateText`, e.g. "2026年12月07日"), the
    // market's moves in figures, an analyst's view and a closing note. `moreBits` vary
    // the wording of the paragraphs.
    static std::string article(int32_t category, uint64_t bits, Moment moment, uint64_t moreBits,
                               const std::string& dateText);
};

}  // namespace nuvela
