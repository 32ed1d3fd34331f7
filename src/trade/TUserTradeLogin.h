#pragma once
// Logs in to the broker with the trade account. Succeeds when the reply says "成功".
#include "trade/RequestTrade.h"

namespace nuvela {

class TUserTradeLogin : public RequestTrade {
public:
    const std::optional<std::string>& reqUser() const { return mReqUser; }
    void setReqUser(std::optional<std::string> value) { mReqUser = std::move(value); }
    const std::optional<std::string>& reqPassWord() const { return mReqPassWord; }
    void setReqPassWord(std::optional<std::string> value) { mReqPassWord = std::move(value); }
    const std::optional<std::string>& respContext() const { return mRespContext; }
    bool respIsSuccess() const { return mRespIsSuccess; }

    void receiveReply(const std::optional<std::string>& reply) override;

private:
    std::optional<std::string> mReqUser;
    std::optional<std::string> mReqPassWord;
    std::optional<std::string> mRespContext;
    bool mRespIsSuccess = false;
};

}  // namespace nuvela
