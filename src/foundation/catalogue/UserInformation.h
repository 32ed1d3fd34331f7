#pragma once
// The saved login: user name and password (kept obscured on disk by APData), whether the
// password is remembered, automatic login and the chosen quote site.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace nuvela {

class ArchiveEncoder;

class UserInformation {
public:
    UserInformation() = default;

    const std::string& username() const { return username_; }
    void setUsername(std::string username) { username_ = std::move(username); }
    const std::string& password() const { return password_; }
    void setPassword(std::string password) { password_ = std::move(password); }
    bool savePassword() const { return savePassword_; }
    void setSavePassword(bool savePassword) { savePassword_ = savePassword; }
    bool autoLogin() const { return autoLogin_; }
    void setAutoLogin(bool autoLogin) { autoLogin_ = autoLogin; }
    int32_t siteIndex() const { return siteIndex_; }
    void setSiteIndex(int32_t siteIndex) { siteIndex_ = siteIndex; }

    void encodeWithCoder(ArchiveEncoder& coder) const;
    static UserInformation initWithCoder(const nlohmann::json& value);  // throws ArchiveDecodeError

    bool operator==(const UserInformation&) const = default;

private:
    std::string username_;
    std::string password_;
    bool savePassword_ = false;
    bool autoLogin_ = false;
    int32_t siteIndex_ = 0;
};

}  // namespace nuvela
