/*
 * Carries the parameters of an orders query and, through the prepareTable hook, hands the reply
 * table to the shared formatter before it is used.
 */
#pragma once
// Asks for the account's orders. Status, buy/sell and open/close cells come back as words.
#include "trade/TradeTableQuery.h"

#include <cstdint>

namespace nuvela {

class TFindConsign : public TradeTableQuery {
public:
    const std::optional<std::string>& reqUser() const { return mReqUser; }
    void setReqUser(std::optional<std::string> value) { mReqUser = std::move(value); }
    const std::optional<std::string>& reqPassword() const { return mReqPassword; }
    void setReqPassword(std::optional<std::string> value) { mReqPassword = std::move(value); }
    int32_t reqRowCount() const { return mReqRowCount; }
    void setReqRowCount(int32_t value) { mReqRowCount = value; }
    int32_t reqLocalQueryStatus() const { return mReqLocalQueryStatus; }  // a character code
    void setReqLocalQueryStatus(int32_t value) { mReqLocalQueryStatus = value; }

protected:
    // The table is changed in place. Row 0 must still hold the titles at this point, since
    // formatters are found by title.
    void prepareTable(TradeReplyTable& table) const override { tableFormater().formatTable(table); }

private:
    std::optional<std::string> mReqUser;
    std::optional<std::string> mReqPassword;
    // A caller that sets no count asks with 100; the setter stores its value as given.
    int32_t mReqRowCount = 100;
    int32_t mReqLocalQueryStatus = 0;
};

}  // namespace nuvela
