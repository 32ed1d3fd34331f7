#pragma once
// Asks how many lots the account can order at a price. The reply text is the quantity;
// it is a failure when it says so or when the exchange failed.
#include "trade/RequestTrade.h"
#include "trade/TradeFlags.h"

namespace nuvela {

class TFindMaxConsign : public RequestTrade {
public:
    using Text = std::optional<std::string>;

    const Text& reqCode() const { return mReqCode; }
    void setReqCode(Text value) { mReqCode = std::move(value); }
    TradeKPFlag reqKP() const { return mReqKP; }
    void setReqKP(TradeKPFlag value) { mReqKP = value; }
    TradeBSFlag reqBS() const { return mReqBS; }
    void setReqBS(TradeBSFlag value) { mReqBS = value; }
    const Text& reqPrice() const { return mReqPrice; }
    void setReqPrice(Text value) { mReqPrice = std::move(value); }
    const Text& reqUser() const { return mReqUser; }
    void setReqUser(Text value) { mReqUser = std::move(value); }
    const Text& reqPassword() const { return mReqPassword; }
    void setReqPassword(Text value) { mReqPassword = std::move(value); }
    const Text& respContext() const { return mRespContext; }
    bool respIsSucess() const { return mRespIsSucess; }

    void receiveReply(const Text& reply) override;

private:
    Text mReqCode;
    TradeKPFlag mReqKP = 0;
    TradeBSFlag mReqBS = 0;
    Text mReqPrice;
    Text mReqUser;
    Text mReqPassword;
    Text mRespContext;
    bool mRespIsSucess = false;
};

}  // namespace nuvela
