#pragma once
// Asks for the account's deals. No broker back end encodes it yet.
#include "trade/TradeTableQuery.h"

namespace nuvela {

class TFindDeal : public TradeTableQuery {
public:
    const std::optional<std::string>& reqUser() const { return mReqUser; }
    void setReqUser(std::optional<std::string> value) { mReqUser = std::move(value); }
    const std::optional<std::string>& reqPassword() const { return mReqPassword; }
    void setReqPassword(std::optional<std::string> value) { mReqPassword = std::move(value); }

private:
    std::optional<std::string> mReqUser;
    std::optional<std::string> mReqPassword;
};

}  // namespace nuvela
