#pragma once
// What the trade state's maps hold: texts, whole numbers, a trade site or a list of them.
#include "foundation/TradeSite.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace nuvela {

using TradeDictionaryValue = std::variant<std::string, int64_t, TradeSite, std::vector<TradeSite>>;

}  // namespace nuvela
