/*
 * Compares the live site list with the one kept in the trade state and stores it only when they
 * differ.
 */
#include "tradeui/TradeServerStore.h"

#include "trade/TradeData.h"

#include <algorithm>

namespace nuvela::TradeServerStore {

TradeSite::List& sites() { return TradeSite::getInstance().array(); }

std::vector<TradeSite> copyOfSites() {
    std::vector<TradeSite> copy;
    // Copies the sites by value, skipping null entries, so later edits of the live list do not
    // reach the copy.
    for (const auto& site : sites())
        if (site) copy.push_back(*site);
    return copy;
}

bool sameSite(const TradeSite& a, const TradeSite& b) {
    return a.name() == b.name() && a.ip() == b.ip() && a.port() == b.port() && a.type() == b.type() &&
           a.protocol() == b.protocol() && a.returnPort() == b.returnPort();
}

bool storeIfChanged(bool byUser) {
    TradeData& state = TradeData::getInstance();
    // After an unclean read the stored list may not be what was saved, so only a user's change may
    // replace it.
    if (!byUser && !state.isDictionaryReadCleanly()) return false;
    std::vector<TradeSite> list = copyOfSites();
    const auto stored = state.exportWithObjectForKey(TradeData::kUserServer);
    if (stored && std::holds_alternative<std::vector<TradeSite>>(*stored)) {
        const auto& before = std::get<std::vector<TradeSite>>(*stored);
        // Sizes are compared first because std::equal reads as many entries from list as before
        // holds. Order counts: two swapped sites are stored again.
        const bool same = before.size() == list.size() &&
                          std::equal(before.begin(), before.end(), list.begin(), sameSite);
        if (same) return false;
    }
    state.importWithObject(std::move(list), TradeData::kUserServer);
    return true;
}

}  // namespace nuvela::TradeServerStore
