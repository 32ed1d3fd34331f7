/*
 * Remembers order numbers, each with the marks of its first and latest noting and whether it is
 * owned. note() records for learn(), own() and ownAnswer(), taking marks from one rising counter.
 * Once a full table has turned a number away, knownAt() and owned() answer true for every number
 * until forgetBefore() or clear() lifts that.
 */
#include "trade/TradeKnownOrderNumbers.h"

#include "trade/TradeOrderNumber.h"

#include <cctype>

namespace nuvela {

namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

void TradeKnownOrderNumbers::note(std::string_view number, bool owned) {
    std::string key = TradeOrderNumber::key(number);
    if (key.empty() || key.size() > kMaxNumberLength) return;
    const Mark at = mNext++;
    const auto known = mNumbers.find(key);
    if (known != mNumbers.end()) {
        known->second.lastNoted = at;
        // Ownership stays once gained: learning an owned number again does not take it away.
        known->second.owned = known->second.owned || owned;
        return;
    }
    if (mNumbers.size() >= kMaxNumbers) {
        mFullAt = at;
        return;
    }
    mNumbers.emplace(std::move(key), Known{at, at, owned});
}

void TradeKnownOrderNumbers::learn(std::string_view number) { note(number, false); }

void TradeKnownOrderNumbers::own(std::string_view number) { note(number, true); }

void TradeKnownOrderNumbers::ownAnswer(std::string_view answer) {
    std::size_t at = 0;
    while (at < answer.size()) {
        if (!isDigit(answer[at])) {
            ++at;
            continue;
        }
        const std::size_t start = at;
        while (at < answer.size() && isDigit(answer[at])) ++at;
        // The answer "ok 120/7" passes on 120 and then 7.
        own(answer.substr(start, at - start));
    }
}

const TradeKnownOrderNumbers::Known* TradeKnownOrderNumbers::find(std::string_view number) const {
    const auto known = mNumbers.find(TradeOrderNumber::key(number));
    return known == mNumbers.end() ? nullptr : &known->second;
}

bool TradeKnownOrderNumbers::knownAt(std::string_view number, Mark mark) const {
    if (mFullAt) return true;
    const Known* known = find(number);
    // A number first noted at mark 5 is known at 6 but not at 5, unless it is owned.
    return known && (known->owned || known->since < mark);
}

bool TradeKnownOrderNumbers::owned(std::string_view number) const {
    if (mFullAt) return true;
    const Known* known = find(number);
    return known && known->owned;
}

void TradeKnownOrderNumbers::forgetBefore(Mark mark) {
    // Goes by the latest noting, so an old number seen again since the mark stays.
    std::erase_if(mNumbers, [mark](const auto& known) { return known.second.lastNoted < mark; });
    if (mFullAt && *mFullAt < mark) mFullAt.reset();
}

void TradeKnownOrderNumbers::clear() {
    // mNext is not reset, so marks taken earlier still sort before new ones.
    mNumbers.clear();
    mFullAt.reset();
}

}  // namespace nuvela
