#include "trade/TradeUnknownOrderHolder.h"

namespace nuvela {

namespace {

constexpr std::size_t kAccountField = 2;

}  // namespace

void TradeUnknownOrderHolder::hold(TradeUnknownOrder order, TradeSessionId session, std::string cause) {
    mOrder.emplace(std::move(order));
    mSession = std::move(session);
    mCause = std::move(cause);
    mListAnswered = false;
    mLastLook = Look::None;
    mLooks = 0;
}

bool TradeUnknownOrderHolder::follow(const std::optional<TradeSessionId>& now) {
    if (!mOrder) return false;
    if (!now) return false;  // kept until a login is in force again
    if (*now != mSession) {
        clear();  // another server or account: not where the order may stand
        return false;
    }
    return true;
}

TradeUnknownOrderHolder::Phase TradeUnknownOrderHolder::phase() const {
    if (!mOrder) return Phase::None;
    return mListAnswered ? Phase::NotFoundYet : Phase::Checking;
}

std::vector<TradeUnknownOrder::Sighting> TradeUnknownOrderHolder::listAnswered(const TradeReplyTable& rows) {
    if (!mOrder) return {};
    auto seen = mOrder->sightingsInList(rows);
    if (!seen.empty()) {
        clear();
        return seen;
    }
    mOrder->missedInList(rows);
    answered(Look::Missing);
    return seen;
}

void TradeUnknownOrderHolder::answered(Look look) {
    mListAnswered = true;
    mLastLook = look;
}

Millis TradeUnknownOrderHolder::nextLookIn(const Timing& timing) const {
    if (!mOrder || mLastLook == Look::NoAnswer || mLastLook == Look::None) return timing.orderCheckRetry;
    return mOrder->nextCheckDelay(timing);
}

bool TradeUnknownOrderHolder::pushMayBeIt(const std::vector<std::string>& fields) const {
    if (!mOrder || !mSession) return false;
    if (fields.size() <= kAccountField || fields[kAccountField] != mSession->user) return false;
    return mOrder->pushMayShow(fields);
}

void TradeUnknownOrderHolder::clear() {
    mOrder.reset();
    mSession.reset();
    mCause.clear();
    mListAnswered = false;
    mLastLook = Look::None;
    mLooks = 0;
}

}  // namespace nuvela
