#pragma once
// Moves money between the trading account and a bank account. The reply is kept for the
// user; its wording is the broker's.
#include "trade/RequestTrade.h"

namespace nuvela {

class TransferExecuteContext : public RequestTrade {
public:
    using Text = std::optional<std::string>;

    const Text& reqMovePassword() const { return mReqMovePassword; }
    void setReqMovePassword(Text value) { mReqMovePassword = std::move(value); }
    const Text& reqOpWay() const { return mReqOpWay; }
    void setReqOpWay(Text value) { mReqOpWay = std::move(value); }
    const Text& reqMoney() const { return mReqMoney; }
    void setReqMoney(Text value) { mReqMoney = std::move(value); }
    const Text& reqBankId() const { return mReqBankId; }
    void setReqBankId(Text value) { mReqBankId = std::move(value); }
    const Text& reqBankPassword() const { return mReqBankPassword; }
    void setReqBankPassword(Text value) { mReqBankPassword = std::move(value); }
    const Text& respTransferId() const { return mRespTransferId; }
    const Text& respContext() const { return mRespContext; }
    bool respIsSuccess() const { return mRespIsSuccess; }

    void receiveReply(const Text& reply) override { mRespContext = reply; }

private:
    Text mReqMovePassword;
    Text mReqOpWay;
    Text mReqMoney;
    Text mReqBankId;
    Text mReqBankPassword;
    Text mRespTransferId;  // the gateways' replies carry no separate transfer id
    Text mRespContext;
    bool mRespIsSuccess = false;  // the reply is the broker's wording; nothing judges it
};

}  // namespace nuvela
