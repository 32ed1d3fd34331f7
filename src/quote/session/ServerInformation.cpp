/*
 * Copies the attribute map into optional fields through a table that pairs each name with the
 * field it fills; GSInfo is handled apart because it is stored encoded. Unknown attributes are
 * ignored.
 */
#include "quote/session/ServerInformation.h"

#include "quote/messages/Base64Codec.h"

#include <utility>

namespace nuvela {

namespace {

std::optional<std::string> find(const ServerInformation::Attributes& attributes, const std::string& name) {
    const auto it = attributes.find(name);
    if (it == attributes.end()) return std::nullopt;
    return it->second;
}

}  // namespace

void ServerInformation::setAttributes(const Attributes& attributes) {
    const std::pair<const char*, std::optional<std::string>*> plain[] = {
        {"OperEndTime", &mOperEndTime}, {"AuthAllMarket", &mAuthAllMarket},
        {"AuthMarket", &mAuthMarket},   {"AuthAllCode", &mAuthAllCode},
        {"AuthCode", &mAuthCode},       {"AuthDisCode", &mAuthDisCode},
        {"AuthJys", &mAuthJys},         {"AuthJys_EndTime", &mAuthJys_EndTime},
        {"AuthNews", &mAuthNews},       {"ChkMacCode", &mChkMacCode},
        {"PVLimit", &mPVLimit},         {"SmsSend", &mSmsSend},
        {"SmsAuth", &mSmsAuth},
    };
    // An absent attribute clears its field, so a second call leaves nothing over from the first.
    // An attribute present but empty gives an empty text, which readers can tell from an absent
    // one.
    for (const auto& [name, property] : plain) *property = find(attributes, name);

    mGSInfo.reset();
    if (const auto gsInfo = find(attributes, "GSInfo")) {
        // An empty attribute has nothing to encode and stays an empty text.
        mGSInfo = Base64Codec::stringByEncodingBytes(gsInfo->data(), gsInfo->size()).value_or(std::string());
    }
}

}  // namespace nuvela
