#pragma once
// Which items of a history series a request asks for. Items are numbered from 0, oldest
// first; begin..end is inclusive; 0 and 0 ask the whole series; a negative begin asks the
// newest `end` items. The answer's offset is the index of its first item.
#include <cstddef>
#include <cstdint>

namespace nuvela {

struct HistoryRange {
    std::size_t offset = 0;
    std::size_t count = 0;

    static HistoryRange select(std::size_t seriesSize, int32_t beginIndex, int32_t endIndex);
};

}  // namespace nuvela
