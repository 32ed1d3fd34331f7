/*
 * Holds the account, the current password and the new one for a change request, with one flag for
 * the outcome. receiveReply leaves just that flag behind.
 */
#pragma once
// Changes the trade password. Succeeds when the reply says "成功"; the reply is not kept.
#include "trade/RequestTrade.h"

#include <cstdint>

namespace nuvela {

class TUserPassword : public RequestTrade {
public:
    int32_t reqLType() const { return mReqLType; }  // a character: '1' or '2'
    void setReqLType(int32_t value) { mReqLType = value; }
    const std::optional<std::string>& reqUser() const { return mReqUser; }
    void setReqUser(std::optional<std::string> value) { mReqUser = std::move(value); }
    const std::optional<std::string>& reqPassword() const { return mReqPassword; }
    void setReqPassword(std::optional<std::string> value) { mReqPassword = std::move(value); }
    const std::optional<std::string>& reqNewPassword() const { return mReqNewPassword; }
    void setReqNewPassword(std::optional<std::string> value) { mReqNewPassword = std::move(value); }
    bool respIsSuccess() const { return mRespIsSuccess; }

    void receiveReply(const std::optional<std::string>& reply) override;

private:
    // Holds a character code, so '1' is stored as 49, not 1; the starting 0 is neither choice.
    int32_t mReqLType = 0;
    std::optional<std::string> mReqUser;
    std::optional<std::string> mReqPassword;
    // Success does not copy this into mReqPassword; a caller that reuses the object must set that
    // itself.
    std::optional<std::string> mReqNewPassword;
    // Also false before a reply arrives, so it cannot tell a refusal from a pending request.
    bool mRespIsSuccess = false;
};

}  // namespace nuvela
