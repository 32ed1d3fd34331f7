/*
 * Writes one frame's share of a code list and hands back the remainder in order: of 300 codes, 255
 * are written and the last 45 returned.
 */
#include "quote/messages/CodeIndexList.h"

#include "quote/wire/Vesk3Writer.h"

#include <algorithm>

namespace nuvela {

std::vector<int32_t> CodeIndexList::write(Vesk3Writer& writer, const std::vector<int32_t>& codes) {
    const std::size_t count = std::min(codes.size(), kMaxPerFrame);
    writer.writeByte(static_cast<int64_t>(count));
    for (std::size_t i = 0; i < count; ++i) writer.writeWord(codes[i]);
    return {codes.begin() + static_cast<std::ptrdiff_t>(count), codes.end()};
}

}  // namespace nuvela
