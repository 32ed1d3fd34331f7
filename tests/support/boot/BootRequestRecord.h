#pragma once
// A boot request as the fake boot server received it, with its fields decoded.
#include "support/InboundFrame.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace nuvela {

struct BootRequestRecord {
    static constexpr std::size_t kSize = 169;

    int connectionId = 0;  // 1, 2, 3 ... in accept order
    std::chrono::steady_clock::time_point accepted;
    Bytes bytes;            // as received (fewer than kSize when the client stopped early)
    bool complete = false;  // all kSize bytes arrived

    // Decoded fields (texts are GB 18030 on the wire; nullopt when they do not decode).
    uint16_t magic = 0;
    uint32_t totalLength = 0;
    std::optional<std::string> user, password, company, group;
    uint16_t date = 0;  // the client block's date word
    std::optional<std::string> macDigest;

    // Decodes what the bytes hold.
    static BootRequestRecord decode(Bytes bytes);
};

}  // namespace nuvela
