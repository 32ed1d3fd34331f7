/*
 * Holds the parameters of a query for today's trades, which TFindDeal reuses unchanged; reply
 * handling is inherited from TradeTableQuery.
 */
#pragma once
// Asks for today's trades.
#include "trade/TradeTableQuery.h"

#include <cstdint>

namespace nuvela {

class TFindToday : public TradeTableQuery {
public:
    int32_t reqQueryMode() const { return mReqQueryMode; }
    void setReqQueryMode(int32_t value) { mReqQueryMode = value; }
    int32_t reqRowCount() const { return mReqRowCount; }
    void setReqRowCount(int32_t value) { mReqRowCount = value; }
    const std::optional<std::string>& reqUser() const { return mReqUser; }
    void setReqUser(std::optional<std::string> value) { mReqUser = std::move(value); }
    const std::optional<std::string>& reqPassword() const { return mReqPassword; }
    void setReqPassword(std::optional<std::string> value) { mReqPassword = std::move(value); }

private:
    int32_t mReqQueryMode = 0;
    // Starts at 0, where the order, history and position queries start at 100, so a caller that
    // wants a given count must set it.
    int32_t mReqRowCount = 0;
    std::optional<std::string> mReqUser;
    std::optional<std::string> mReqPassword;
};

}  // namespace nuvela
