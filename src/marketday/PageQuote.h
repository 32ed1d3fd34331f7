#pragma once
// One product quote for a page and every part of it (a chart page's chart and the
// detail-quote panel beside it), so that each quote event is applied once and every part
// reads the same quote, push clock and trading day.
//
//  - The page (PageQuote) follows its product and reads it afresh on its page actions,
//    before its parts take the action. It takes each quote event before it hands the event
//    to its parts, and keeps what the event did (ProductQuote::Reading) while the event
//    lives, for the parts to read when they are handed it.
//  - A part reads through a PartQuote. Once the page lends it the page's quote
//    (PageQuoteReader, when the part is installed), the part reads that quote and what
//    the page's taking of each event did; its own calls to follow, restart or forget
//    change nothing then, since the page makes them for all its parts. A part that was
//    never lent one (a chart or a panel used on its own, as tests and benchmarks use them)
//    keeps a quote of its own and applies its events to it itself.
//
// The page owns its parts and the parts go before its quote, so a part's pointer to the
// page's quote never outlives it. No Qt; GUI thread only in the program.
#include "marketday/ProductQuote.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace nuvela {

class PageQuote {
public:
    ProductQuote& quote() { return mQuote; }
    const ProductQuote& quote() const { return mQuote; }

    // Applies a quote event to the quote (ProductQuote::take), once for the page and all its
    // parts, before the page hands the event to them.
    const ProductQuote::Reading& take(const std::shared_ptr<const Vesk3Event>& event);
    // What the event the page is handing its parts did to the quote; nothing (None) for an
    // event the page did not take last.
    const ProductQuote::Reading& readingOf(const Vesk3Event& event) const;

private:
    ProductQuote mQuote;
    std::weak_ptr<const Vesk3Event> mTaken;  // the event taken last, while it lives
    ProductQuote::Reading mReading;          // what it did
};

class PartQuote {
public:
    // From now on the part reads the page's quote, which outlives it; its own goes.
    void readPage(PageQuote& page);

    const ProductQuote& operator*() const { return mPage ? mPage->quote() : *mOwn; }
    const ProductQuote* operator->() const { return &**this; }

    // What a quote event did to the quote: on a page, what the page's taking of it did; on
    // its own, the event applied here.
    ProductQuote::Reading take(const Vesk3Event& event);
    // A snapshot answer's records or a field push, for a part on its own (on a page the
    // page takes every event: None).
    ProductQuote::Reading takeSnapshots(const std::vector<TCurrentHQ>& records);
    ProductQuote::Reading takePush(const TQuoteZipHQV3& push);

    // As ProductQuote's, for a part on its own; on a page the page does them.
    void follow(int32_t productType, int64_t codeIndex, SessionLayout sessions);
    void restart();
    void forget();
    // A time the part's history holds: pushes are dated against it while the quote has no
    // time of its own yet (ProductQuote::anchor), on a page for every part alike.
    void anchor(int64_t wireTime);

private:
    PageQuote* mPage = nullptr;
    std::optional<ProductQuote> mOwn{std::in_place};  // until a page lends its quote
};

// A part of a page that reads the page's quote: the page lends it when it installs the part.
class PageQuoteReader {
public:
    virtual ~PageQuoteReader() = default;
    // The page's quote, which outlives the part (the page owns its parts).
    virtual void readPageQuote(PageQuote& page) = 0;
};

}  // namespace nuvela
