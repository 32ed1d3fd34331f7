/*
 * Stores the login settings as one archive object and restores them from parsed JSON, with the
 * same five keys on both sides. Renaming a key cuts off the settings already saved under the old
 * one.
 */
#include "foundation/catalogue/UserInformation.h"

#include "foundation/catalogue/ArchiveDecoder.h"
#include "foundation/catalogue/ArchiveEncoder.h"

namespace nuvela {

void UserInformation::encodeWithCoder(ArchiveEncoder& coder) const {
    coder.beginObject();
    coder.encodeObject("kUsernameKey", username_);
    coder.encodeObject("kPasswordKey", password_);
    coder.encodeBool("kSavePasswordKey", savePassword_);
    coder.encodeBool("kAutoLoginKey", autoLogin_);
    coder.encodeInt("kSiteIndexKey", siteIndex_);
    coder.endObject();
}

UserInformation UserInformation::initWithCoder(const nlohmann::json& value) {
    // Checked before the fields are looked up by key. The result is a local returned by value, so
    // an exception leaves the caller without a half-filled object.
    ArchiveDecoder::requireObject(value, "user information");
    UserInformation info;
    info.setUsername(ArchiveDecoder::decodeText(value, "kUsernameKey"));
    info.setPassword(ArchiveDecoder::decodeText(value, "kPasswordKey"));
    info.setSavePassword(ArchiveDecoder::decodeBool(value, "kSavePasswordKey"));
    info.setAutoLogin(ArchiveDecoder::decodeBool(value, "kAutoLoginKey"));
    info.setSiteIndex(ArchiveDecoder::decodeInt(value, "kSiteIndexKey"));
    return info;
}

}  // namespace nuvela
