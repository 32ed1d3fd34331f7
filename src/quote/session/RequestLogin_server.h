#pragma once
// One quote server of the boot server's list, and the direct logon to it.
//
// doSyncLogin points the client at this server and sends a direct TQuoteUserLogonV3 with
// the server's registration code, then waits for its answer for two thirds of the
// exchange deadline (10 s of 15 s), so that the logon exchange, bounded by the whole
// deadline, can still answer after the wait gave up. Such a late answer installs nothing
// (LogonGate). doStockLogin is the same with a TStockUserLogonV3 and the stock logon wait.
//
// The wait ends once the logon's event has reached both this object and the client's
// listener, so a listener always sees the logon's event before the caller goes on.
#include "quote/Vesk3EventListener.h"

#include "platform/Timing.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace nuvela {

class Vesk3Client;
class Vesk3Context;
class Vesk3UserLogon;

class RequestLogin_server : public Vesk3EventListener, public std::enable_shared_from_this<RequestLogin_server> {
public:
    using Attributes = std::map<std::string, std::string>;

    // Takes the attributes of a "server" element: Host, RegCode, ServerType, Port.
    void setAttributes(const Attributes& attributes);

    // True when the server accepted the logon and its connection became the client's
    // long connection. On failure the logon's exchange is cancelled.
    bool doSyncLogin(const std::shared_ptr<Vesk3Client>& client);
    // The same for the stock logon; a failure only returns false.
    bool doStockLogin(const std::shared_ptr<Vesk3Client>& client);

    // The logon's event: kept for the waiting call (ignored when nobody waits).
    void onEvent(std::shared_ptr<Vesk3Event> event) override;
    // Called once the logon's event has also reached the client's listener.
    void logonDelivered();

    int32_t _port() const { return mPort; }
    const std::string& _host() const { return mHost; }
    const std::string& _serverType() const { return mServerType; }
    const std::string& _regCode() const { return mRegCode; }
    std::shared_ptr<Vesk3Context> _context() const;

    // How long doSyncLogin waits under the given timing.
    static Millis syncLoginWait(const Timing& timing);

private:
    bool logOn(const std::shared_ptr<Vesk3Client>& client, std::shared_ptr<Vesk3UserLogon> logon, Millis wait);
    std::shared_ptr<Vesk3Context> waitForLogon(Millis wait);

    int32_t mPort = 0;
    std::string mHost;
    std::string mServerType;
    std::string mRegCode;

    std::mutex mLogonMutex;  // one logon at a time
    mutable std::mutex mMutex;
    std::condition_variable mArrived;
    bool mWaiting = false;
    bool mDelivered = false;
    std::shared_ptr<Vesk3Context> mContext;
};

}  // namespace nuvela
