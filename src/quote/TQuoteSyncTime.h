#pragma once
// The time-sync request (opcode 120): the long connection's keep-alive, answered with the
// server's clock. Request body: two u32 zeros (a 21-byte frame). Answer body: the server
// time as a little-endian double day count since 1899-12-30 00:00 UTC.
#include "quote/Vesk3Request.h"

#include <mutex>
#include <optional>

namespace nuvela {

class TQuoteSyncTime : public Vesk3Request {
public:
    static constexpr int32_t kOpCode = 120;

    int32_t getOperatingCode() const override { return kOpCode; }
    void sendContext(const std::shared_ptr<Vesk3Context>& context) override;
    void receiveContext(const std::shared_ptr<Vesk3Context>& context) override;

    // The server's clock in days since 1899-12-30 00:00 UTC; unset until an answer held
    // its whole 8-byte time.
    std::optional<double> _time() const;

private:
    mutable std::mutex mMutex;
    std::optional<double> mTime;
};

}  // namespace nuvela
