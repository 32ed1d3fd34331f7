/*
 * Serves bytes from its own copy of the data, moving a read position forward until the end or
 * until it is closed.
 */
#include "foundation/catalogue/Reader.h"

#include <algorithm>
#include <cstring>

namespace nuvela {

Reader::Reader(std::string data) : mData(std::move(data)) {}

Reader::Reader(const std::vector<uint8_t>& data) : mData(data.begin(), data.end()) {}

int64_t Reader::readData(uint8_t* destination, int64_t length) {
    if (closed_ || length <= 0) return 0;
    // mPtrR never passes the size, so the subtraction cannot wrap. With 10 bytes of which 8 are
    // read, a request for 5 yields 2.
    const std::size_t count = std::min(static_cast<std::size_t>(length), mData.size() - mPtrR);
    if (count > 0) std::memcpy(destination, mData.data() + mPtrR, count);
    mPtrR += count;
    return static_cast<int64_t>(count);
}

void Reader::close() { closed_ = true; }

}  // namespace nuvela
