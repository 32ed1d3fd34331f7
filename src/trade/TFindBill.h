#pragma once
// Fetches the settlement statement between two dates as one text. A success when the
// text is not empty and the exchange did not fail.
#include "trade/RequestTrade.h"

namespace nuvela {

class TFindBill : public RequestTrade {
public:
    using Text = std::optional<std::string>;

    const Text& reqUser() const { return mReqUser; }
    void setReqUser(Text value) { mReqUser = std::move(value); }
    const Text& reqPassword() const { return mReqPassword; }
    void setReqPassword(Text value) { mReqPassword = std::move(value); }
    const Text& reqBeginDate() const { return mReqBeginDate; }
    void setReqBeginDate(Text value) { mReqBeginDate = std::move(value); }
    const Text& reqEndDate() const { return mReqEndDate; }
    void setReqEndDate(Text value) { mReqEndDate = std::move(value); }
    const Text& respContext() const { return mRespContext; }
    bool respIsSuccess() const { return mRespIsSuccess; }

    void receiveReply(const Text& reply) override;

private:
    Text mReqUser;
    Text mReqPassword;
    Text mReqBeginDate;
    Text mReqEndDate;
    Text mRespContext;
    bool mRespIsSuccess = false;
};

}  // namespace nuvela
