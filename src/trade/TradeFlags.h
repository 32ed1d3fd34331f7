#pragma once
// Order flags travel as integers holding a character.
#include <cstdint>

namespace nuvela {

using TradeBSFlag = int32_t;  // '1' buy, '2' sell
using TradeKPFlag = int32_t;  // '1' open, '2' close, '4' close today

inline constexpr TradeBSFlag kTradeBuy = '1';
inline constexpr TradeBSFlag kTradeSell = '2';
inline constexpr TradeKPFlag kTradeOpen = '1';
inline constexpr TradeKPFlag kTradeClose = '2';
inline constexpr TradeKPFlag kTradeCloseToday = '4';

}  // namespace nuvela
