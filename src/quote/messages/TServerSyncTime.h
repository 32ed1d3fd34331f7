#pragma once
// The server's clock pushed on the long connection (opcode 119). Body: the time as a
// little-endian double day count since 1899-12-30 00:00 UTC. A push too short for its
// 8 bytes carries no time. Unlike the time-sync answer it does not set the
// application's clock.
#include "quote/Vesk3Request.h"
#include "quote/messages/TDateTime.h"

#include <cstdint>
#include <optional>

namespace nuvela {

class TServerSyncTime : public Vesk3Request {
public:
    static constexpr int32_t kOpCode = 119;

    const std::optional<TDateTime>& _time() const { return mTime; }

    int32_t getOperatingCode() const override { return kOpCode; }
    void receiveContext(const std::shared_ptr<Vesk3Context>& context) override;

private:
    std::optional<TDateTime> mTime;
};

}  // namespace nuvela
