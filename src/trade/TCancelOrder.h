/*
 * Holds the inputs that identify the order to withdraw, and the reply text as an output. The
 * inputs are plain storage: no setter checks, converts or relates values.
 */
#pragma once
// Withdraws an open order. The reply is kept unchanged for the user.
#include "trade/RequestTrade.h"
#include "trade/TradeFlags.h"

namespace nuvela {

class TCancelOrder : public RequestTrade {
public:
    using Text = std::optional<std::string>;

    // A Text tells "not set" from "set to an empty string", so test for a value before reading it.
    const Text& reqUser() const { return mReqUser; }
    void setReqUser(Text value) { mReqUser = std::move(value); }
    const Text& reqPassword() const { return mReqPassword; }
    void setReqPassword(Text value) { mReqPassword = std::move(value); }
    const Text& reqFutureId() const { return mReqFutureId; }
    void setReqFutureId(Text value) { mReqFutureId = std::move(value); }
    const Text& reqCode() const { return mReqCode; }
    void setReqCode(Text value) { mReqCode = std::move(value); }
    const Text& reqAmount() const { return mReqAmount; }
    void setReqAmount(Text value) { mReqAmount = std::move(value); }
    const Text& reqPrice() const { return mReqPrice; }
    void setReqPrice(Text value) { mReqPrice = std::move(value); }
    TradeBSFlag reqBS() const { return mReqBS; }
    void setReqBS(TradeBSFlag value) { mReqBS = value; }
    TradeKPFlag reqKP() const { return mReqKP; }
    void setReqKP(TradeKPFlag value) { mReqKP = value; }
    const Text& reqEntrusetNo() const { return mReqEntrusetNo; }
    void setReqEntrusetNo(Text value) { mReqEntrusetNo = std::move(value); }
    // Kept apart from reqAmount: setting one does not change the other.
    const Text& reqCancelAmount() const { return mReqCancelAmount; }
    void setReqCancelAmount(Text value) { mReqCancelAmount = std::move(value); }
    const Text& reqSysNo() const { return mReqSysNo; }
    void setReqSysNo(Text value) { mReqSysNo = std::move(value); }
    const Text& reqSeatNo() const { return mReqSeatNo; }
    void setReqSeatNo(Text value) { mReqSeatNo = std::move(value); }
    // Absent until a reply with text arrives. Failure text such as kNetworkError is stored here as
    // well, so ask transportFailed before taking it for the broker's answer.
    const Text& respContext() const { return mRespContext; }

    void receiveReply(const Text& reply) override;

private:
    Text mReqUser;
    Text mReqPassword;
    Text mReqFutureId;
    Text mReqCode;
    Text mReqAmount;
    Text mReqPrice;
    // Unlike the texts, the two flags have no unset state: one that was not filled in reads as 0.
    TradeBSFlag mReqBS = 0;
    TradeKPFlag mReqKP = 0;
    Text mReqEntrusetNo;
    Text mReqCancelAmount;
    Text mReqSysNo;
    Text mReqSeatNo;
    Text mRespContext;
};

}  // namespace nuvela
