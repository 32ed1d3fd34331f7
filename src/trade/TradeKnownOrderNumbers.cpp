#include "trade/TradeKnownOrderNumbers.h"

#include "trade/TradeOrderNumber.h"

#include <cctype>

namespace nuvela {

namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

void TradeKnownOrderNumbers::note(std::string_view number, Mark at) {
    std::string key = TradeOrderNumber::key(number);
    if (key.empty() || key.size() > kMaxNumberLength) return;
    const auto known = mNumbers.find(key);
    if (known != mNumbers.end()) {
        if (at == kOwned) known->second = kOwned;
        return;
    }
    if (mNumbers.size() >= kMaxNumbers) {
        mFull = true;
        return;
    }
    mNumbers.emplace(std::move(key), at);
}

void TradeKnownOrderNumbers::learn(std::string_view number) {
    note(number, mNext);
    ++mNext;
}

void TradeKnownOrderNumbers::own(std::string_view number) { note(number, kOwned); }

void TradeKnownOrderNumbers::ownAnswer(std::string_view answer) {
    std::size_t at = 0;
    while (at < answer.size()) {
        if (!isDigit(answer[at])) {
            ++at;
            continue;
        }
        const std::size_t start = at;
        while (at < answer.size() && isDigit(answer[at])) ++at;
        own(answer.substr(start, at - start));
    }
}

bool TradeKnownOrderNumbers::knownAt(std::string_view number, Mark mark) const {
    if (mFull) return true;
    const auto known = mNumbers.find(TradeOrderNumber::key(number));
    return known != mNumbers.end() && known->second < mark;
}

bool TradeKnownOrderNumbers::owned(std::string_view number) const {
    if (mFull) return true;
    const auto known = mNumbers.find(TradeOrderNumber::key(number));
    return known != mNumbers.end() && known->second == kOwned;
}

void TradeKnownOrderNumbers::clear() {
    mNumbers.clear();
    mFull = false;
}

}  // namespace nuvela
