// The one product quote of a page, and how each of its parts reads it.
#include "marketday/PageQuote.h"

#include "quote/Vesk3Event.h"

namespace nuvela {

namespace {

// Static, because readingOf returns a reference that must stay valid after the call.
const ProductQuote::Reading kNothing;

}  // namespace

const ProductQuote::Reading& PageQuote::take(const std::shared_ptr<const Vesk3Event>& event) {
    // A null event clears the reading, so nothing of the previous event lingers.
    mReading = event ? mQuote.take(*event) : ProductQuote::Reading{};
    mTaken = event;
    return mReading;
}

const ProductQuote::Reading& PageQuote::readingOf(const Vesk3Event& event) const {
    // Once the taken event is gone, lock() gives null, so a new event reusing its address does not
    // match.
    return mTaken.lock().get() == &event ? mReading : kNothing;
}

void PartQuote::readPage(PageQuote& page) {
    mPage = &page;
    // With mOwn empty, every method has to test mPage before dereferencing it.
    mOwn.reset();
}

ProductQuote::Reading PartQuote::take(const Vesk3Event& event) {
    return mPage ? mPage->readingOf(event) : mOwn->take(event);
}

ProductQuote::Reading PartQuote::takeSnapshots(const std::vector<TCurrentHQ>& records) {
    return mPage ? ProductQuote::Reading{} : mOwn->takeSnapshots(records);
}

ProductQuote::Reading PartQuote::takePush(const TQuoteZipHQV3& push) {
    return mPage ? ProductQuote::Reading{} : mOwn->takePush(push);
}

void PartQuote::follow(int32_t productType, int64_t codeIndex, SessionLayout sessions) {
    if (!mPage) mOwn->follow(productType, codeIndex, std::move(sessions));
}

void PartQuote::restart() {
    if (!mPage) mOwn->restart();
}

void PartQuote::forget() {
    if (!mPage) mOwn->forget();
}

// Unlike follow, restart and forget, this acts on a page's quote too; ProductQuote::anchor ignores
// it once the clock has a reference.
void PartQuote::anchor(int64_t wireTime) { (mPage ? mPage->quote() : *mOwn).anchor(wireTime); }

}  // namespace nuvela
