#pragma once
// The short-connection engine of a logon that a RequestLogin_server waits for. It runs
// the exchange like any short exchange (and, when the logon succeeds, the long connection
// after it); once the logon's own event has been delivered to the request's listener and
// to the client's listener, it tells the waiting server. So the waiting thread goes on
// only after every listener has seen the logon's event.
#include "quote/Vesk3ShortConnEngine.h"

#include <memory>

namespace nuvela {

class RequestLogin_server;
class Vesk3Request;

class WaitedLogonEngine : public Vesk3ShortConnEngine {
public:
    WaitedLogonEngine(const Vesk3Request* logon, std::weak_ptr<RequestLogin_server> waiter);

    void dispatchEvent(std::shared_ptr<Vesk3Event> event) override;

private:
    const Vesk3Request* const mLogon;  // compared only, never used
    const std::weak_ptr<RequestLogin_server> mWaiter;
};

}  // namespace nuvela
