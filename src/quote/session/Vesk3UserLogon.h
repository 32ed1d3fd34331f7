#pragma once
// What the quote logon and the stock logon share (both opcode 100, same packet), and the
// direct logon itself.
//
// Direct logon packet: the 13-byte frame header (package type 0, opcode 100), then the
// account's company (64-byte text), user name (24), password in clear (24) and the
// request's "regCode" (255): a 380-byte frame. Answer: the frame header, whose opcode is
// checked, then one result byte.
//
// A logon that succeeds makes its context the client's master, so that the short
// exchange's thread and socket go on as the long connection. It does so only by
// compare-and-swap from the master it saw when it was sent, and only through its gate
// when one is set (see LogonGate): a logon answered late, a reply that is not a logon
// answer, or a logon parsed on the long connection (never sent by this object) installs
// nothing. The installed connection gets the liveness bound: no whole frame for
// Timing::livenessTimeout() ends it, however many bytes trickle in.
#include "quote/Vesk3Request.h"

#include <memory>
#include <mutex>
#include <string>

namespace nuvela {

class LogonGate;

class Vesk3UserLogon : public Vesk3Request {
public:
    static constexpr int32_t kOpCode = 100;
    static constexpr int kCompanyWidth = 64;
    static constexpr int kUserWidth = 24;
    static constexpr int kPasswordWidth = 24;
    static constexpr int kRegCodeWidth = 255;
    // The value of "this_is_not_boot" that callers set for a direct logon.
    static constexpr const char* kYes = "YES";

    int32_t getOperatingCode() const override { return kOpCode; }
    void sendContext(const std::shared_ptr<Vesk3Context>& context) override;
    void receiveContext(const std::shared_ptr<Vesk3Context>& context) override;

    // The gate through which a successful direct logon installs its context.
    void setLogonGate(std::shared_ptr<LogonGate> gate);
    bool isBootMode() const { return _isBoot(); }

protected:
    Vesk3UserLogon();  // engine "short-connection"

    virtual bool _isBoot() const = 0;
    // Boot mode: the whole logon runs in receiveContext on the exchange's thread.
    virtual void receiveBoot(const std::shared_ptr<Vesk3Context>& context) = 0;
    // Whether a logon answer with this result byte is accepted (and becomes the master).
    virtual bool accepts(int32_t result) const = 0;
    // The error code an answer with this result byte leaves on the request.
    virtual int32_t errorCodeFor(int32_t result) const { return result; }
    // printf format of the log line with the error code ("loginError:%d").
    virtual const char* errorLogFormat() const = 0;

private:
    void _doSendContext(const std::shared_ptr<Vesk3Context>& context);
    void _doReceiveContext(const std::shared_ptr<Vesk3Context>& context);
    void installAsMaster(const std::shared_ptr<Vesk3Context>& context);

    mutable std::mutex mMutex;
    bool mSent = false;                            // this object wrote a logon packet
    std::shared_ptr<Vesk3Context> mPendingMaster;  // the master when it was written
    std::shared_ptr<LogonGate> mGate;
};

}  // namespace nuvela
