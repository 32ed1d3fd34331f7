#pragma once
// What the boot login chose, shared process-wide: the quote server on which the logon
// succeeded, the stock server of the same list and the user's rights. The boot login
// writes them on a worker thread and the stock logon reads them on another, so every
// access takes the lock.
#include <memory>
#include <mutex>

namespace nuvela {

class RequestLogin_server;
class ServerInformation;

class Vesk3SharedData {
public:
    static Vesk3SharedData& getInstance();  // created on first use, never destroyed

    std::shared_ptr<RequestLogin_server> hqServer() const;
    void setHqServer(std::shared_ptr<RequestLogin_server> server);
    std::shared_ptr<RequestLogin_server> stockServer() const;
    void setStockServer(std::shared_ptr<RequestLogin_server> server);
    std::shared_ptr<ServerInformation> serverUserInfo() const;
    void setServerUserInfo(std::shared_ptr<ServerInformation> info);

private:
    Vesk3SharedData() = default;
    mutable std::mutex mutex_;
    std::shared_ptr<RequestLogin_server> hqServer_;
    std::shared_ptr<RequestLogin_server> stockServer_;
    std::shared_ptr<ServerInformation> serverUserInfo_;
};

}  // namespace nuvela
