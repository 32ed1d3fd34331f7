#pragma once
// One frame (or piece of garbage) that a client sent to the fake quote server, as recorded.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace nuvela {

using Bytes = std::vector<uint8_t>;

struct InboundFrame {
    int connectionId = 0;                               // 1, 2, 3 ... in accept order
    // When the server took the whole frame in (for a frame held back by a stall: when
    // reading resumed).
    std::chrono::steady_clock::time_point arrival;
    uint16_t opcode = 0;                                // 0 when fewer than 13 bytes are held
    uint8_t packageType = 0;                            // 0 when fewer than 5 bytes are held
    Bytes bytes;                                        // every byte, the 10-byte prefix included
    // False for bytes that never made a whole frame: the tail left when the peer closed
    // mid-frame, or a prefix that announced a body above the server's cap (recorded with
    // whatever was held at that moment). Incomplete frames reach no handler.
    bool complete = true;

    // The body length the prefix announced (0 when fewer than 4 bytes are held).
    uint32_t announcedBodyLength() const {
        if (bytes.size() < 4) return 0;
        return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
               uint32_t(bytes[3]) << 24;
    }
};

}  // namespace nuvela
