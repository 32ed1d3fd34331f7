#pragma once
// Base of every message: properties (the "engine" that runs it), a listener for its
// event, the outcome code, and the 13-byte frame header that every message starts with:
// u32 body length (filled in when sent), u8 package type, u8 0, u32 0, u16 opcode, u8 0.
#include "quote/Vesk3EventDispatcher.h"
#include "quote/Vesk3Properties.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace nuvela {

class Vesk3Context;

class Vesk3Request : public Vesk3Properties, public Vesk3EventDispatcher {
public:
    // Outcome codes: 0 success; -1 logon before its boot exchange; -2 protocol or boot
    // failure; -3 account expired; positive: the server's refusal byte.
    static constexpr int32_t kSuccess = 0;
    // The connection could not be opened, broke, stalled past its deadline, announced an
    // oversized frame, or the client was shut down: no reply was parsed.
    static constexpr int32_t kTransportFailure = -4;

    Vesk3Request();  // engine "long-connection"
    virtual ~Vesk3Request() = default;

    virtual int32_t getOperatingCode() const { return 0; }
    int32_t getErrorCode() const { return mErrorCode.load(); }
    bool isSuccess() const { return getErrorCode() == kSuccess; }

    // Writes the frame header through the context's writer; subclasses call this first,
    // then write their fields.
    virtual void sendContext(const std::shared_ptr<Vesk3Context>& context);
    // Reads the frame header through the context's reader (the body length goes to
    // _dataLength, the rest is dropped); subclasses call this first, then read their fields.
    virtual void receiveContext(const std::shared_ptr<Vesk3Context>& context);

    // How the client routes the request. Each family overrides its own check: the trade
    // requests (handed to the installed trade router), the trade-return subscription,
    // the history requests (a connection of their own), the quote-server logons (which
    // make the long connection's context the master again when sent on it).
    virtual bool isTradeRequest() const { return false; }
    virtual bool isTradeReturnRequest() const { return false; }
    virtual bool isHistoryRequest() const { return false; }
    virtual bool isLogonRequest() const { return false; }

    int32_t _errorCode() const { return mErrorCode.load(); }
    void set_errorCode(int32_t value) { mErrorCode.store(value); }
    int32_t _packageType() const { return mPackageType.load(); }
    void set_packageType(int32_t value) { mPackageType.store(value); }
    int32_t _dataLength() const { return mDataLength.load(); }
    void set_dataLength(int32_t value) { mDataLength.store(value); }

private:
    // Written by the worker that runs the exchange, read by listeners on other threads.
    std::atomic<int32_t> mErrorCode{kSuccess};
    std::atomic<int32_t> mPackageType{0};
    std::atomic<int32_t> mDataLength{0};
};

}  // namespace nuvela
