#pragma once
// Reads the bytes that remain in a frame, in blocks, never more than `limit`: the size a
// server announces is only ever an upper bound, so nothing is allocated for bytes that
// did not arrive.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace nuvela {

class Vesk3Reader;

class FrameTail {
public:
    static std::vector<uint8_t> readAll(Vesk3Reader& reader,
                                        std::size_t limit = std::numeric_limits<std::size_t>::max());
};

}  // namespace nuvela
