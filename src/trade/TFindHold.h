/*
 * Holds the parameters of a positions query, including a product code and a buy/sell flag; reply
 * handling is inherited from TradeTableQuery unchanged.
 */
#pragma once
// Asks for the account's positions.
#include "trade/TradeFlags.h"
#include "trade/TradeTableQuery.h"

#include <cstdint>

namespace nuvela {

class TFindHold : public TradeTableQuery {
public:
    const std::optional<std::string>& reqUser() const { return mReqUser; }
    void setReqUser(std::optional<std::string> value) { mReqUser = std::move(value); }
    const std::optional<std::string>& reqPassword() const { return mReqPassword; }
    void setReqPassword(std::optional<std::string> value) { mReqPassword = std::move(value); }
    const std::optional<std::string>& reqCode() const { return mReqCode; }
    void setReqCode(std::optional<std::string> value) { mReqCode = std::move(value); }
    TradeBSFlag reqBS() const { return mReqBS; }
    void setReqBS(TradeBSFlag value) { mReqBS = value; }
    int32_t reqRowCount() const { return mReqRowCount; }
    void setReqRowCount(int32_t value) { mReqRowCount = value; }

private:
    std::optional<std::string> mReqUser;
    std::optional<std::string> mReqPassword;
    // Unset until setReqCode is called, which is distinct from an empty code.
    std::optional<std::string> mReqCode;
    // Starts at the named sell flag, so a caller that wants another side must call setReqBS.
    TradeBSFlag mReqBS = kTradeSell;
    int32_t mReqRowCount = 100;
};

}  // namespace nuvela
