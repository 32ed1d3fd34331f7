#pragma once
// A quote client of the simulator's sample trader, and its logon waited for: what every
// test that logs on to a running simulator does first.
#include "quote/Vesk3Client.h"

#include <cstdint>
#include <memory>

namespace nuvela::simtest {

// A client of the sample account for the simulator port (not yet connected).
std::shared_ptr<Vesk3Client> newSimClient(int port);
// Sends the logon and waits for its own event: its error code, or -100 without an answer.
// The client's listener is the waiter afterwards.
int32_t logOn(const std::shared_ptr<Vesk3Client>& client, const std::shared_ptr<Vesk3Request>& logon);

}  // namespace nuvela::simtest
