/*
 * Turns configuration text into the bytes of a boot answer: a 16-byte little-endian head, then the
 * text in GB 18030 or exactly as given. Lengths are worked out only in encode(), so text and
 * fields may change until then.
 */
#include "support/boot/BootAnswer.h"

#include "platform/Gb18030.h"

#include <stdexcept>

namespace nuvela {

namespace {

void putLittleEndian(Bytes& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

BootAnswer BootAnswer::withConfig(const std::string& utf8Text) {
    const auto gb = utf8ToGb18030(utf8Text);
    if (!gb) throw std::invalid_argument("boot configuration text is not valid UTF-8");
    return withRawText(Bytes(gb->begin(), gb->end()));
}

BootAnswer BootAnswer::withRawText(Bytes text) {
    BootAnswer answer;
    answer.text = std::move(text);
    return answer;
}

Bytes BootAnswer::encode() const {
    const auto size = static_cast<int32_t>(text.size());
    Bytes out;
    out.reserve(16 + text.size());
    putLittleEndian(out, magic, 2);
    putLittleEndian(out, 0, 2);
    // For 100 text bytes the defaults are 116 here and 108 for the block. A length set by the test
    // goes out unchecked.
    putLittleEndian(out, static_cast<uint32_t>(totalLength.value_or(16 + size)), 4);
    putLittleEndian(out, blockId, 2);
    putLittleEndian(out, 0, 2);
    putLittleEndian(out, static_cast<uint32_t>(blockLength.value_or(8 + size)), 4);
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

}  // namespace nuvela
