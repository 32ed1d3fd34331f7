#pragma once
// Reads one alternative out of an optional trade-map value, for comparisons in tests.
#include "trade/TradeDictionaryValue.h"

#include <optional>

namespace nuvela::test {

inline std::optional<std::string> textAt(const std::optional<TradeDictionaryValue>& value) {
    if (!value || !std::holds_alternative<std::string>(*value)) return std::nullopt;
    return std::get<std::string>(*value);
}

inline std::optional<int64_t> numberAt(const std::optional<TradeDictionaryValue>& value) {
    if (!value || !std::holds_alternative<int64_t>(*value)) return std::nullopt;
    return std::get<int64_t>(*value);
}

}  // namespace nuvela::test
