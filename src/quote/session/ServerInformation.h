#pragma once
// The user's account data from the boot server's answer (its "userinfo" element). Only
// the end date changes what the program does; the rights are kept for whoever asks.
// Filled once by the boot exchange, then only read, from any thread.
#include <map>
#include <optional>
#include <string>

namespace nuvela {

class ServerInformation {
public:
    using Attributes = std::map<std::string, std::string>;

    // Takes the attributes of a "userinfo" element: each known attribute sets the
    // property of the same name with a lower-case first letter ("PVLimit" sets pVLimit);
    // "GSInfo" is kept as the padded standard Base64 text of its UTF-8 bytes.
    void setAttributes(const Attributes& attributes);

    // The account's last day as the decimal number yyyyMMdd.
    const std::optional<std::string>& operEndTime() const { return mOperEndTime; }
    const std::optional<std::string>& authAllMarket() const { return mAuthAllMarket; }
    const std::optional<std::string>& authMarket() const { return mAuthMarket; }
    const std::optional<std::string>& authAllCode() const { return mAuthAllCode; }
    const std::optional<std::string>& authCode() const { return mAuthCode; }
    const std::optional<std::string>& authDisCode() const { return mAuthDisCode; }
    const std::optional<std::string>& authJys() const { return mAuthJys; }
    const std::optional<std::string>& authJys_EndTime() const { return mAuthJys_EndTime; }
    const std::optional<std::string>& authNews() const { return mAuthNews; }
    const std::optional<std::string>& chkMacCode() const { return mChkMacCode; }
    const std::optional<std::string>& pVLimit() const { return mPVLimit; }
    const std::optional<std::string>& gSInfo() const { return mGSInfo; }
    const std::optional<std::string>& smsSend() const { return mSmsSend; }
    const std::optional<std::string>& smsAuth() const { return mSmsAuth; }
    // The boot answer carries no phone number: always empty.
    const std::optional<std::string>& userPhone() const { return mUserPhone; }

private:
    std::optional<std::string> mOperEndTime;
    std::optional<std::string> mAuthAllMarket;
    std::optional<std::string> mAuthMarket;
    std::optional<std::string> mAuthAllCode;
    std::optional<std::string> mAuthCode;
    std::optional<std::string> mAuthDisCode;
    std::optional<std::string> mAuthJys;
    std::optional<std::string> mAuthJys_EndTime;
    std::optional<std::string> mAuthNews;
    std::optional<std::string> mChkMacCode;
    std::optional<std::string> mPVLimit;
    std::optional<std::string> mGSInfo;
    std::optional<std::string> mSmsSend;
    std::optional<std::string> mSmsAuth;
    std::optional<std::string> mUserPhone;
};

}  // namespace nuvela
