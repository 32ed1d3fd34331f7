#pragma once
// What a trade server entry must hold before anything is sent to it or it is saved: an
// address of letters, digits, '.' and '-' only, and a port of digits only from 1 to 65535.
#include "foundation/TradeSite.h"

#include <optional>
#include <string>

namespace nuvela::TradeSiteCheck {

bool isHost(const std::optional<std::string>& text);
// The port, or none when the text is not a port.
std::optional<int> port(const std::optional<std::string>& text);
bool isUsable(const TradeSite& site);

}  // namespace nuvela::TradeSiteCheck
