#pragma once
// The configured trade servers (the list the login dialog offers, edited in memory by the
// server windows) and their copy under the persistent key "user_server".
#include "foundation/TradeSite.h"

#include <vector>

namespace nuvela::TradeServerStore {

// The configured list, shared by the login dialog and the server windows.
TradeSite::List& sites();
std::vector<TradeSite> copyOfSites();
bool sameSite(const TradeSite& a, const TradeSite& b);

// Writes the configured list under "user_server" when it differs from what is stored.
// `byUser` false (the list is only being kept in step) also leaves a store that was not
// read cleanly as it is on disk. True when it wrote.
bool storeIfChanged(bool byUser);

}  // namespace nuvela::TradeServerStore
