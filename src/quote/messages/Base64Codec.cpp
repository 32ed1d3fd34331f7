/*
 * Converts between bytes and Base64 text in the standard and the web-safe alphabet. Two core
 * routines work on caller-supplied buffers and report 0 for failure; overloads returning optionals
 * size a buffer, call the core and shrink the result to what was written. The public wrappers at
 * the end only choose alphabet and padding policy. Decoding is strict about padding and leftover
 * bits but tolerates white space, and a zero byte ends the text.
 */
#include "quote/messages/Base64Codec.h"

#include <array>

namespace nuvela {

namespace {

constexpr char kStandardAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kWebSafeAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr uint8_t kPad = '=';
// Cannot be mistaken for a decoded value, since those run from 0 to 63.
constexpr uint8_t kInvalid = 0xFF;

using DecodeTable = std::array<uint8_t, 256>;

// Inverts an alphabet at compile time: 'B' stands at index 1, so the entry for byte 66 becomes 1.
// Bytes outside the alphabet keep kInvalid.
constexpr DecodeTable makeDecodeTable(const char* alphabet) {
    DecodeTable table{};
    for (auto& entry : table) entry = kInvalid;
    for (uint8_t value = 0; value < 64; ++value) table[static_cast<uint8_t>(alphabet[value])] = value;
    return table;
}

constexpr DecodeTable kStandardDecode = makeDecodeTable(kStandardAlphabet);
constexpr DecodeTable kWebSafeDecode = makeDecodeTable(kWebSafeAlphabet);

const char* encodeAlphabet(Base64Codec::Alphabet alphabet) {
    return alphabet == Base64Codec::Alphabet::Standard ? kStandardAlphabet : kWebSafeAlphabet;
}

const DecodeTable& decodeTable(Base64Codec::Alphabet alphabet) {
    return alphabet == Base64Codec::Alphabet::Standard ? kStandardDecode : kWebSafeDecode;
}

// Bytes that may stand anywhere in an encoded text and carry nothing: the ASCII white
// space and line breaks, no-break space and 0xFF.
bool isSkipped(uint8_t byte) {
    return (byte >= 0x09 && byte <= 0x0D) || byte == 0x20 || byte == 0xA0 || byte == 0xFF;
}

// Collects decoded bytes; refuses to write past the destination.
class ByteSink {
public:
    ByteSink(uint8_t* dest, std::size_t capacity) : dest_(dest), capacity_(capacity) {}
    bool put(uint32_t byte) {
        // A refused byte makes baseDecode() give up with 0 instead of returning a truncated
        // result.
        if (count_ >= capacity_) return false;
        dest_[count_++] = static_cast<uint8_t>(byte);
        return true;
    }
    std::size_t count() const { return count_; }

private:
    uint8_t* dest_;
    std::size_t capacity_;
    std::size_t count_ = 0;
};

// Skips white space from `i`; returns the index of the next byte that carries something
// (srcLen when the input ends, a zero byte included).
std::size_t skipWhiteSpace(const uint8_t* src, std::size_t srcLen, std::size_t i) {
    while (i < srcLen && src[i] != 0 && isSkipped(src[i])) ++i;
    return (i < srcLen && src[i] == 0) ? srcLen : i;
}

}  // namespace

std::size_t Base64Codec::encodedLength(std::size_t length, bool padded) {
    // Padded output rounds up to whole groups of four, unpadded output to whole characters. For 4
    // bytes that is (4 + 2) / 3 * 4 = 8 against (32 + 5) / 6 = 6.
    return padded ? (length + 2) / 3 * 4 : (length * 8 + 5) / 6;
}

// An upper bound that counts a partial group as full: 6 characters give 9 / 4 * 3 = 6 bytes of
// room, though they decode to at most 4. Callers shrink the buffer afterwards.
std::size_t Base64Codec::decodedCapacity(std::size_t length) { return (length + 3) / 4 * 3; }

std::size_t Base64Codec::baseEncode(const uint8_t* src, std::size_t srcLen, uint8_t* dest, std::size_t destLen,
                                    Alphabet alphabet, bool padded) {
    // The size check up front is what lets the writes below go without bounds checks. Empty input
    // and a short destination both give 0, with nothing written.
    if (srcLen == 0 || destLen < encodedLength(srcLen, padded)) return 0;
    const char* chars = encodeAlphabet(alphabet);
    std::size_t out = 0;
    std::size_t i = 0;
    for (; i + 3 <= srcLen; i += 3) {
        // Three bytes form 24 bits, cut into four 6-bit indexes from the top. "Man" is 0x4D616E,
        // giving 19, 22, 5 and 46, hence "TWFu".
        const uint32_t group = uint32_t{src[i]} << 16 | uint32_t{src[i + 1]} << 8 | src[i + 2];
        dest[out++] = static_cast<uint8_t>(chars[(group >> 18) & 0x3F]);
        dest[out++] = static_cast<uint8_t>(chars[(group >> 12) & 0x3F]);
        dest[out++] = static_cast<uint8_t>(chars[(group >> 6) & 0x3F]);
        dest[out++] = static_cast<uint8_t>(chars[group & 0x3F]);
    }
    const std::size_t tail = srcLen - i;
    if (tail == 0) return out;
    // One or two bytes remain, and the missing ones count as zero bits. "M" gives indexes 19 and
    // 16, so "TQ" plus "==" when padded; "Ma" gives "TWE" plus "=".
    const uint32_t group = uint32_t{src[i]} << 16 | (tail == 2 ? uint32_t{src[i + 1]} << 8 : 0u);
    dest[out++] = static_cast<uint8_t>(chars[(group >> 18) & 0x3F]);
    dest[out++] = static_cast<uint8_t>(chars[(group >> 12) & 0x3F]);
    if (tail == 2) dest[out++] = static_cast<uint8_t>(chars[(group >> 6) & 0x3F]);
    if (padded) {
        dest[out++] = kPad;
        if (tail == 1) dest[out++] = kPad;
    }
    return out;
}

// Returns the number of bytes written, or 0 when the text is malformed, the destination is too
// small or nothing was decoded. Earlier groups may already be in the destination when 0 comes
// back, so its contents mean nothing then.
std::size_t Base64Codec::baseDecode(const uint8_t* src, std::size_t srcLen, uint8_t* dest, std::size_t destLen,
                                    Alphabet alphabet, bool requirePadding) {
    const DecodeTable& table = decodeTable(alphabet);
    ByteSink sink(dest, destLen);
    uint32_t accum = 0;
    int inGroup = 0;  // characters of the current group of four seen so far
    std::size_t i = 0;
    for (; i < srcLen; ++i) {
        const uint8_t c = src[i];
        if (c == 0 || c == kPad) break;
        // Must come before the table lookup, where these bytes would count as invalid and fail the
        // whole text.
        if (isSkipped(c)) continue;
        const uint8_t value = table[c];
        if (value == kInvalid) return 0;
        accum = accum << 6 | value;
        if (++inGroup == 4) {
            // The group holds 24 bits; put() keeps only the low byte of each shifted value, so no
            // masks are needed.
            if (!sink.put(accum >> 16) || !sink.put(accum >> 8) || !sink.put(accum)) return 0;
            accum = 0;
            inGroup = 0;
        }
    }
    if (i < srcLen && src[i] == kPad) {
        // "==" may close a group of two characters, "=" a group of three; nothing else.
        if (inGroup == 2) {
            i = skipWhiteSpace(src, srcLen, i + 1);
            if (i >= srcLen || src[i] != kPad) return 0;
        } else if (inGroup != 3) {
            return 0;
        }
        // Only skippable bytes or a terminating zero may follow the padding, so joined texts such
        // as "TQ==TQ==" are refused.
        if (skipWhiteSpace(src, srcLen, i + 1) != srcLen) return 0;
    } else if (inGroup == 1 || (requirePadding && inGroup != 0)) {
        return 0;
    }
    // The bits a partial group carries beyond its last whole byte must be zero.
    if (inGroup == 2) {
        // Two characters hold 12 bits, one byte and four spare. "TQ" accumulates to 0x4D0 and
        // yields 0x4D; "TR" gives 0x4D1 and is refused, so one byte has no second spelling.
        if ((accum & 0x0F) != 0 || !sink.put(accum >> 4)) return 0;
    } else if (inGroup == 3) {
        // Three characters hold 18 bits, two bytes and two spare. "TWE" accumulates to 0x13584,
        // which yields 0x4D and 0x61.
        if ((accum & 0x03) != 0 || !sink.put(accum >> 10) || !sink.put(accum >> 2)) return 0;
    }
    return sink.count();
}

std::optional<Base64Codec::Data> Base64Codec::baseEncode(const uint8_t* bytes, std::size_t length,
                                                         Alphabet alphabet, bool padded) {
    if (bytes == nullptr || length == 0) return std::nullopt;
    Data out(encodedLength(length, padded));
    const std::size_t written = baseEncode(bytes, length, out.data(), out.size(), alphabet, padded);
    if (written == 0) return std::nullopt;
    out.resize(written);
    return out;
}

std::optional<Base64Codec::Data> Base64Codec::baseDecode(const uint8_t* bytes, std::size_t length,
                                                         Alphabet alphabet, bool requirePadding) {
    if (bytes == nullptr || length == 0) return std::nullopt;
    Data out(decodedCapacity(length));
    const std::size_t written = baseDecode(bytes, length, out.data(), out.size(), alphabet, requirePadding);
    // Text that is valid but carries no bytes, such as white space alone, therefore also gives
    // nullopt and not an empty buffer.
    if (written == 0) return std::nullopt;
    out.resize(written);
    return out;
}

namespace {

std::optional<std::string> asText(const std::optional<Base64Codec::Data>& data) {
    if (!data) return std::nullopt;
    return std::string(data->begin(), data->end());
}

bool isAscii(std::string_view text) {
    for (const char c : text) {
        // The cast matters where char is signed: bytes above 0x7F would be negative and pass the
        // comparison.
        if (static_cast<unsigned char>(c) > 0x7F) return false;
    }
    return true;
}

const uint8_t* bytesOf(const void* bytes) { return static_cast<const uint8_t*>(bytes); }

}  // namespace

std::optional<Base64Codec::Data> Base64Codec::encodeData(const Data& data) {
    return baseEncode(data.data(), data.size(), Alphabet::Standard, true);
}

std::optional<Base64Codec::Data> Base64Codec::encodeBytes(const void* bytes, std::size_t length) {
    return baseEncode(bytesOf(bytes), length, Alphabet::Standard, true);
}

std::optional<std::string> Base64Codec::stringByEncodingData(const Data& data) { return asText(encodeData(data)); }

std::optional<std::string> Base64Codec::stringByEncodingBytes(const void* bytes, std::size_t length) {
    return asText(encodeBytes(bytes, length));
}

// The standard decoders insist on padding: "TQ==" gives one byte, "TQ" gives nullopt.
std::optional<Base64Codec::Data> Base64Codec::decodeData(const Data& data) {
    return baseDecode(data.data(), data.size(), Alphabet::Standard, true);
}

std::optional<Base64Codec::Data> Base64Codec::decodeBytes(const void* bytes, std::size_t length) {
    return baseDecode(bytesOf(bytes), length, Alphabet::Standard, true);
}

std::optional<Base64Codec::Data> Base64Codec::decodeString(std::string_view text) {
    // Makes text stricter than raw bytes: 0xA0 and 0xFF, which decodeBytes() skips, fail here.
    if (!isAscii(text)) return std::nullopt;
    return baseDecode(bytesOf(text.data()), text.size(), Alphabet::Standard, true);
}

std::optional<Base64Codec::Data> Base64Codec::webSafeEncodeData(const Data& data, bool padded) {
    return baseEncode(data.data(), data.size(), Alphabet::WebSafe, padded);
}

std::optional<Base64Codec::Data> Base64Codec::webSafeEncodeBytes(const void* bytes, std::size_t length,
                                                                 bool padded) {
    return baseEncode(bytesOf(bytes), length, Alphabet::WebSafe, padded);
}

std::optional<std::string> Base64Codec::stringByWebSafeEncodingData(const Data& data, bool padded) {
    return asText(webSafeEncodeData(data, padded));
}

std::optional<std::string> Base64Codec::stringByWebSafeEncodingBytes(const void* bytes, std::size_t length,
                                                                     bool padded) {
    return asText(webSafeEncodeBytes(bytes, length, padded));
}

// The web-safe decoders take text with or without padding, matching either setting of the
// encoders' padded flag.
std::optional<Base64Codec::Data> Base64Codec::webSafeDecodeData(const Data& data) {
    return baseDecode(data.data(), data.size(), Alphabet::WebSafe, false);
}

std::optional<Base64Codec::Data> Base64Codec::webSafeDecodeBytes(const void* bytes, std::size_t length) {
    return baseDecode(bytesOf(bytes), length, Alphabet::WebSafe, false);
}

std::optional<Base64Codec::Data> Base64Codec::webSafeDecodeString(std::string_view text) {
    if (!isAscii(text)) return std::nullopt;
    return baseDecode(bytesOf(text.data()), text.size(), Alphabet::WebSafe, false);
}

}  // namespace nuvela
