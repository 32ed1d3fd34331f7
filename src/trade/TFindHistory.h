/*
 * Holds the parameters of a trade-history query as plain values; the reply handling is inherited
 * from TradeTableQuery, as nothing is overridden here.
 */
#pragma once
// Asks for the account's trades between two dates (eight-digit year-month-day texts).
#include "trade/TradeTableQuery.h"

#include <cstdint>

namespace nuvela {

class TFindHistory : public TradeTableQuery {
public:
    using Text = std::optional<std::string>;

    const Text& reqUser() const { return mReqUser; }
    void setReqUser(Text value) { mReqUser = std::move(value); }
    const Text& reqPassword() const { return mReqPassword; }
    void setReqPassword(Text value) { mReqPassword = std::move(value); }
    const Text& reqStartDate() const { return mReqStartDate; }
    // The caller supplies the eight-digit form; both dates are stored as given.
    void setReqStartDate(Text value) { mReqStartDate = std::move(value); }
    const Text& reqEndDate() const { return mReqEndDate; }
    void setReqEndDate(Text value) { mReqEndDate = std::move(value); }
    const Text& reqCode() const { return mReqCode; }
    void setReqCode(Text value) { mReqCode = std::move(value); }
    int32_t reqRowCount() const { return mReqRowCount; }
    void setReqRowCount(int32_t value) { mReqRowCount = value; }

private:
    Text mReqUser;
    Text mReqPassword;
    Text mReqStartDate;
    Text mReqEndDate;
    Text mReqCode;
    // Stays 100 until setReqRowCount is called, unlike the count in TFindToday, which starts at 0.
    int32_t mReqRowCount = 100;
};

}  // namespace nuvela
