#pragma once
// Asks for the account's funds. The whole table, title row first, goes to respData; respTitle
// stays unset. Shown in the reply's order: a reply over the cap keeps its first rows.
#include "trade/TradeTableQuery.h"

namespace nuvela {

class TFindMoney : public TradeTableQuery {
public:
    void receiveReply(const std::optional<std::string>& reply) override;

    const std::optional<std::string>& reqUser() const { return mReqUser; }
    void setReqUser(std::optional<std::string> value) { mReqUser = std::move(value); }
    const std::optional<std::string>& reqPassword() const { return mReqPassword; }
    void setReqPassword(std::optional<std::string> value) { mReqPassword = std::move(value); }

private:
    std::optional<std::string> mReqUser;
    std::optional<std::string> mReqPassword;
};

}  // namespace nuvela
