/*
 * Gathers the rest of a frame block by block until the limit, the end of the reader or a short
 * read.
 */
#include "quote/messages/FrameTail.h"

#include "quote/wire/Vesk3Reader.h"

#include <algorithm>

namespace nuvela {

namespace {

constexpr std::size_t kBlockSize = 4096;

}  // namespace

std::vector<uint8_t> FrameTail::readAll(Vesk3Reader& reader, std::size_t limit) {
    std::vector<uint8_t> data;
    while (data.size() < limit && !reader.isEOF()) {
        const std::size_t wanted = std::min(kBlockSize, limit - data.size());
        const std::size_t start = data.size();
        data.resize(start + wanted);
        const int64_t got = reader._readData(data.data() + start, static_cast<int64_t>(wanted));
        const std::size_t obtained = got > 0 ? static_cast<std::size_t>(got) : 0;
        // The block was grown before the read, so it is cut back to what arrived; a negative
        // result counts as zero bytes.
        data.resize(start + obtained);
        if (obtained < wanted) break;
    }
    return data;
}

}  // namespace nuvela
