#pragma once
// The words of the sample news: a headline and an article for one item of a news
// category, written from a few bits of the seed and the market the story tells of. Each
// category has its own subject: a contract family the simulator trades (沪铜 is copper's
// main contract) or a market it does not (a foreign exchange, an index, the spot market).
// A traded subject's story quotes its contract's own figures at the story's moment (the
// close or the latest price, the change, the high, the low, the volume) in the product's
// decimals and unit, and its words of direction follow the sign of the change, so every
// story of a product and day tells the one close the market shows. A subject the
// simulator does not trade is written without figures. The words fit what the subject is:
// goods have stocks, imports and buyers downstream; an index of commodity futures moves
// with its sectors and a stock index with its shares, and neither has a stock report or
// an import arrival. Plain UTF-8 text, no markup.
#include <cstdint>
#include <optional>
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

    // A contract's trading day as the market shows it at the story's moment; prices in
    // units with `dot` implied decimals.
    struct Figures {
        std::string code;  // the contract, "cu2701"
        int dot = 0;
        int64_t previousClose = 0;
        int64_t open = 0;
        int64_t high = 0;
        int64_t low = 0;
        int64_t last = 0;  // the close once the day is over
        int64_t volume = 0;
        int64_t interestChange = 0;  // open interest against the previous close's
        bool closed = false;         // the trading day is over
        bool nightSession = false;   // the product trades at night
    };

    // The contract family whose main contract the category's stories quote ("cu");
    // empty when the subject is not traded by the simulator.
    static std::string familyOf(int32_t category);

    // `bits` picks the story; the same bits, moment and figures give the same headline.
    // `figures` are those of the category's family (none for an untraded subject).
    static std::string headline(int32_t category, uint64_t bits, Moment moment,
                                const std::optional<Figures>& figures);
    // The article of that headline: a dateline (`dateText`, e.g. "2026年12月07日"), the
    // market's moves, an analyst's view and a closing note. `moreBits` vary the wording of
    // the paragraphs.
    static std::string article(int32_t category, uint64_t bits, Moment moment, uint64_t moreBits,
                               const std::string& dateText, const std::optional<Figures>& figures);

    // A price of `dot` implied decimals as the story writes it ("675.32").
    static std::string priceText(int64_t units, int dot);
    // The change from `previous` to `now` in hundredths of a per cent, rounded half away
    // from zero (negative for a fall).
    static int64_t changeHundredths(int64_t previous, int64_t now);
};

}  // namespace nuvela
