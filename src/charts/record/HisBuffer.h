#pragma once
// The bounded history append of the charts: new records go at the end of a fixed buffer;
// when it is full the oldest records drop out at the front. Works on any trivially
// copyable record (the intraday chart's 1500 minute records, raw bytes, ...).
#include <algorithm>
#include <cstddef>
#include <span>
#include <type_traits>

namespace nuvela {

// Appends `source` to `buffer`, of which the first `used` records are filled, and returns
// the new filled count, never above buffer.size():
//  - when everything fits, the records are copied after the filled ones;
//  - when the source alone fills the buffer, its first buffer.size() records are kept;
//  - otherwise the oldest filled records move out at the front and the source takes the
//    last source.size() slots.
// A `used` above the capacity is taken as a full buffer.
template <class Record>
std::size_t add_his_data(std::span<Record> buffer, std::size_t used, std::span<const Record> source) {
    static_assert(std::is_trivially_copyable_v<Record>);
    const std::size_t capacity = buffer.size();
    const std::size_t n = source.size();
    used = std::min(used, capacity);
    if (used + n <= capacity) {
        std::copy(source.begin(), source.end(), buffer.begin() + static_cast<std::ptrdiff_t>(used));
        return used + n;
    }
    if (n >= capacity) {
        std::copy_n(source.begin(), capacity, buffer.begin());
        return capacity;
    }
    const std::size_t excess = used + n - capacity;
    std::copy(buffer.begin() + static_cast<std::ptrdiff_t>(excess), buffer.begin() + static_cast<std::ptrdiff_t>(used),
              buffer.begin());
    std::copy(source.begin(), source.end(), buffer.begin() + static_cast<std::ptrdiff_t>(capacity - n));
    return capacity;
}

}  // namespace nuvela
