/*
 * Keeps the orders of unknown outcome together with the order numbers that tell them apart, both
 * belonging to one account. follow() brings the account and the trading day up to date, hold()
 * adds an order and makes the phase Checking, and listAnswered() hands over the orders a list
 * shows and counts a miss for the rest. Numbers from lists, pushes and answers all go into
 * mNumbers, whose marks the orders are judged by. mListAnswered and mLastLook drive the phase and
 * the wait before the next look.
 */
#include "trade/TradeUnknownOrderHolder.h"

#include "platform/StringsTable.h"
#include "trade/TradeTradingDay.h"

namespace nuvela {

namespace {

constexpr std::size_t kNumberField = 1;  // where brokers put a push's order number
constexpr std::size_t kAccountField = 2;

std::string localizedText(const char* key) { return StringsTable::localized(key, key); }

}  // namespace

bool TradeUnknownOrderHolder::follow(const std::optional<TradeSessionId>& now, TradeUnknownOrder::Clock::time_point at) {
    if (!now) return false;  // kept until a login is in force again
    // The account goes first: a change of account drops the old day mark together with the numbers
    // it pointed into, before the day is judged.
    useAccount(*now);
    useTradingDay(TradeTradingDay::of(at));
    return !mOrders.empty();
}

void TradeUnknownOrderHolder::useAccount(const TradeSessionId& account) {
    if (mAccount && account != *mAccount) {
        // Another broker type or account: not where the orders may stand.
        clearOrders();
        mNumbers.clear();
        mTradingDayBegan.reset();
    }
    mAccount = account;
}

void TradeUnknownOrderHolder::useTradingDay(int64_t day) {
    // The first day seen sets no mark, since nothing came before it. While orders are held the
    // mark waits, and the first call that finds none held does the forgetting; a further day
    // change meanwhile moves the mark on.
    if (mTradingDay && *mTradingDay != day) mTradingDayBegan = mNumbers.mark();
    mTradingDay = day;
    if (mTradingDayBegan && mOrders.empty()) {
        mNumbers.forgetBefore(*mTradingDayBegan);
        mTradingDayBegan.reset();
    }
}

void TradeUnknownOrderHolder::hold(TradeUnknownOrder order, TradeSessionId account, std::string cause) {
    useAccount(account);
    mOrders.push_back(Held{std::move(order), std::move(cause)});
    // An answer that came before this order says nothing about it, so the phase returns to
    // Checking even if older orders had already been looked for.
    mListAnswered = false;
    mLastLook = Look::None;
    mLooks = 0;
}

void TradeUnknownOrderHolder::sessionEnded() { clearOrders(); }

TradeUnknownOrderHolder::Phase TradeUnknownOrderHolder::phase() const {
    if (mOrders.empty()) return Phase::None;
    return mListAnswered ? Phase::NotFoundYet : Phase::Checking;
}

void TradeUnknownOrderHolder::learnNumbers(const TradeReplyTable& rows) {
    for (const TradeReplyRow& row : rows)
        if (row.size() > TradeUnknownOrder::kListRow.number) mNumbers.learn(row[TradeUnknownOrder::kListRow.number]);
}

void TradeUnknownOrderHolder::listSeen(const TradeReplyTable& rows) { learnNumbers(rows); }

bool TradeUnknownOrderHolder::isTheAccounts(const std::vector<std::string>& pushFields) const {
    return mAccount && pushFields.size() > kAccountField && pushFields[kAccountField] == mAccount->user;
}

bool TradeUnknownOrderHolder::pushArrived(const std::vector<std::string>& fields) {
    if (!isTheAccounts(fields)) return false;
    // isTheAccounts() has made sure of more than two fields, so field 1 exists.
    mNumbers.learn(fields[kNumberField]);
    for (const Held& held : mOrders)
        if (held.order.pushMayShow(fields)) return true;
    return false;
}

std::vector<TradeUnknownOrderHolder::Listed> TradeUnknownOrderHolder::listAnswered(const TradeReplyTable& rows) {
    std::vector<Listed> listed;
    if (mOrders.empty()) {
        learnNumbers(rows);
        return listed;
    }
    // The oldest first: each takes its row, whose number is then its own and no later one's.
    for (auto held = mOrders.begin(); held != mOrders.end();) {
        auto seen = held->order.sightingIn(rows, mNumbers);
        if (!seen) {
            ++held;
            continue;
        }
        // Owned before the next order is tried, so that two orders of the same terms cannot both
        // take this row.
        mNumbers.own(seen->number);
        listed.push_back(Listed{held->order.terms(), std::move(held->cause), std::move(*seen)});
        held = mOrders.erase(held);
    }
    // Learned before the marks are taken below, so that this list's rows count as known at an
    // order's first miss; otherwise one without a time could pass as new in the next list.
    learnNumbers(rows);
    for (Held& held : mOrders) held.order.missedInList(mNumbers.mark());
    if (mOrders.empty())
        clearOrders();
    else
        answered(Look::Missing);
    return listed;
}

void TradeUnknownOrderHolder::answered(Look look) {
    mListAnswered = true;
    mLastLook = look;
}

Millis TradeUnknownOrderHolder::nextLookIn(const Timing& timing) const {
    if (mOrders.empty() || mLastLook == Look::NoAnswer || mLastLook == Look::None) return timing.orderCheckRetry;
    // A refusal adds no miss, so repeated refusals leave the wait as it was; for an order not yet
    // missed it is the first recheck delay.
    return mOrders.back().order.nextCheckDelay(timing);
}

std::string TradeUnknownOrderHolder::confirmationText() const {
    // Joined piece by piece: nothing of an order is read as a format.
    std::string asked = mOrders.size() == 1 ? localizedText("unknownOrderAsk")
                                            : localizedText("unknownOrdersAsk") + std::to_string(mOrders.size());
    for (const Held& held : mOrders) asked += "\n" + held.order.description() + "\n";
    return asked + "\n" + localizedText("unknownOrderGoOn") + "？";
}

void TradeUnknownOrderHolder::clearOrders() {
    mOrders.clear();
    mListAnswered = false;
    mLastLook = Look::None;
    mLooks = 0;
}

}  // namespace nuvela
