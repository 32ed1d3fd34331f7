/*
 * Carries the fields of one order and keeps the trimmed reply. Callers fill the request through
 * the setters; receiveReply then passes the answer through trimReply and stores the result. The
 * class adds no success flag of its own, so the outcome has to be judged from the reply text.
 */
#pragma once
// Places an order. The reply is kept for the user, with its first "." and the zeros right
// after it removed (the gateways answer with a padded decimal order number).
#include "trade/RequestTrade.h"
#include "trade/TradeFlags.h"

namespace nuvela {

class TUserOrder : public RequestTrade {
public:
    using Text = std::optional<std::string>;

    const Text& reqUser() const { return mReqUser; }
    void setReqUser(Text value) { mReqUser = std::move(value); }
    const Text& reqPassword() const { return mReqPassword; }
    void setReqPassword(Text value) { mReqPassword = std::move(value); }
    const Text& reqCode() const { return mReqCode; }
    void setReqCode(Text value) { mReqCode = std::move(value); }
    // Amount and price are held as texts, so no rounding happens here.
    const Text& reqAmount() const { return mReqAmount; }
    void setReqAmount(Text value) { mReqAmount = std::move(value); }
    const Text& reqPrice() const { return mReqPrice; }
    void setReqPrice(Text value) { mReqPrice = std::move(value); }
    const Text& reqDate() const { return mReqDate; }
    void setReqDate(Text value) { mReqDate = std::move(value); }
    const Text& reqCjNum() const { return mReqCjNum; }
    void setReqCjNum(Text value) { mReqCjNum = std::move(value); }
    TradeBSFlag reqBS() const { return mReqBS; }
    void setReqBS(TradeBSFlag value) { mReqBS = value; }
    TradeKPFlag reqKP() const { return mReqKP; }
    void setReqKP(TradeKPFlag value) { mReqKP = value; }
    const Text& respContext() const { return mRespContext; }

    void receiveReply(const Text& reply) override;
    // Static and free of state, so it can be called without a request object.
    static std::string trimReply(const std::string& reply);

private:
    Text mReqUser;
    Text mReqPassword;
    Text mReqCode;
    Text mReqAmount;
    Text mReqPrice;
    Text mReqDate;
    Text mReqCjNum;
    // Unset until a reply with text arrives; a missing reply does not set it.
    Text mRespContext;
    // Both flags start at 0, and their setters store what they are given.
    TradeBSFlag mReqBS = 0;
    TradeKPFlag mReqKP = 0;
};

}  // namespace nuvela
