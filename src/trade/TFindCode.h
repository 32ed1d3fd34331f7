#pragma once
// Fetches the broker's tradable products, grouped into markets as the reply lists them.
// A failure when the reply says so or when the exchange failed; respTable then stays
// unset, so the stored trade code table is never replaced by a failed answer.
#include "trade/RequestTrade.h"

namespace nuvela {

class TFindCode : public RequestTrade {
public:
    using Text = std::optional<std::string>;

    const Text& reqUser() const { return mReqUser; }
    void setReqUser(Text value) { mReqUser = std::move(value); }
    const Text& reqPassword() const { return mReqPassword; }
    void setReqPassword(Text value) { mReqPassword = std::move(value); }
    const Text& respContext() const { return mRespContext; }
    const std::optional<std::vector<MarketPtr>>& respTable() const { return mRespTable; }
    bool respIsSucess() const { return mRespIsSucess; }

    // Where the reply's product codes are looked up; the application catalogue unless set.
    void setProductLookup(ProductLookup lookup) { mLookup = std::move(lookup); }

    void receiveReply(const Text& reply) override;

private:
    Text mReqUser;
    Text mReqPassword;
    Text mRespContext;
    std::optional<std::vector<MarketPtr>> mRespTable;
    bool mRespIsSucess = false;
    ProductLookup mLookup = catalogueLookup();
};

}  // namespace nuvela
