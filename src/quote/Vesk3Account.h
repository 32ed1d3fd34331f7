#pragma once
// The account a client logs on with: the server's address and the user's credentials,
// plus the broker back-end type and protocol text read by the trade back ends.
// A plain record: filled before the client is used, read by its workers afterwards.
#include <cstdint>
#include <string>

namespace nuvela {

class Vesk3Account {
public:
    const std::string& getUser() const { return mUser; }
    const std::string& getPassword() const { return mPassword; }
    const std::string& getHost() const { return mHost; }
    int32_t getPort() const { return mPort; }
    const std::string& getGroup() const { return mGroup; }
    const std::string& getCompany() const { return mCompany; }
    const std::string& getType() const { return mClientType; }  // broker back-end type name
    const std::string& getProtocol() const { return mProtocol; }
    // The port of the trade site's trade-return push; 0: the push's default.
    int32_t getReturnPort() const { return mReturnPort; }

    // The field getters under their own names.
    const std::string& _user() const { return mUser; }
    const std::string& _password() const { return mPassword; }
    const std::string& _host() const { return mHost; }
    int32_t _port() const { return mPort; }
    const std::string& _group() const { return mGroup; }
    const std::string& _company() const { return mCompany; }
    const std::string& _clientType() const { return mClientType; }
    const std::string& _protocol() const { return mProtocol; }

    void set_user(std::string value) { mUser = std::move(value); }
    void set_password(std::string value) { mPassword = std::move(value); }
    void set_host(std::string value) { mHost = std::move(value); }
    void set_port(int32_t value) { mPort = value; }
    void set_group(std::string value) { mGroup = std::move(value); }
    void set_company(std::string value) { mCompany = std::move(value); }
    void set_clientType(std::string value) { mClientType = std::move(value); }
    void set_protocol(std::string value) { mProtocol = std::move(value); }
    void set_returnPort(int32_t value) { mReturnPort = value; }

private:
    std::string mUser;
    std::string mPassword;
    int32_t mPort = 0;
    std::string mHost;
    std::string mGroup;
    std::string mCompany;
    std::string mClientType;
    std::string mProtocol;
    int32_t mReturnPort = 0;
};

}  // namespace nuvela
