#pragma once
// The versions and record counts of the two code tables. The catalogue's header archive
// holds only these: the versions as 64-bit integers, the counts as 32-bit integers; read
// back, each keeps its low 32 bits (16 for the futures count).
#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace nuvela {

class ArchiveEncoder;

struct CodeTableCounters {
    uint32_t FileVersion = 0;       // futures code table
    uint16_t CodeNum = 0;
    uint32_t FileVersionStock = 0;  // stock code table
    uint32_t CodeNumStock = 0;

    void encodeWithCoder(ArchiveEncoder& coder) const;
    static CodeTableCounters initWithCoder(const nlohmann::json& value);  // throws ArchiveDecodeError
};

}  // namespace nuvela
