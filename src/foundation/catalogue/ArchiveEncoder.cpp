/*
 * Builds JSON text by appending to one string while the caller walks its objects. A stack holds,
 * for each open container, whether its next member is the first, and a flag notes that a key was
 * just written; together they decide where commas go. Begin and end calls must therefore pair up,
 * and a key must be followed by one value. Object addresses map to numbers, so a repeated object
 * becomes a short reference.
 */
#include "foundation/catalogue/ArchiveEncoder.h"

#include <charconv>

namespace nuvela {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not a valid one.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    uint32_t codePoint = 0;
    // Leads 0xC0 and 0xC1 are refused because they could only start overlong forms, and those
    // above 0xF4 because they would pass 0x10FFFF. ASCII gives 0 as well, since writeString copies
    // it without asking here.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // The bytes E0 80 80 have the right shape but give code point 0, which does not need three
    // bytes, so they count as overlong.
    const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (overlong || surrogate || codePoint > 0x10FFFF) return 0;
    return length;
}

}  // namespace

ArchiveEncoder::ArchiveEncoder(std::size_t expectedBytes) { out_.reserve(expectedBytes); }

void ArchiveEncoder::separate() {
    // A value right after its key takes no comma, since key() has already placed the one for the
    // pair.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (firstInContainer_.empty()) return;
    if (!firstInContainer_.back()) out_.push_back(',');
    firstInContainer_.back() = false;
}

void ArchiveEncoder::beginObject() {
    separate();
    out_.push_back('{');
    firstInContainer_.push_back(true);
}

void ArchiveEncoder::endObject() {
    out_.push_back('}');
    firstInContainer_.pop_back();
}

void ArchiveEncoder::beginArray() {
    separate();
    out_.push_back('[');
    firstInContainer_.push_back(true);
}

void ArchiveEncoder::endArray() {
    out_.push_back(']');
    firstInContainer_.pop_back();
}

void ArchiveEncoder::key(std::string_view name) {
    separate();
    out_.push_back('"');
    out_.append(name);
    out_.append("\":", 2);
    afterKey_ = true;
}

void ArchiveEncoder::encodeInt(std::string_view name, int32_t value) {
    key(name);
    separate();
    writeNumber(value);
}

void ArchiveEncoder::encodeInt64(std::string_view name, int64_t value) {
    key(name);
    separate();
    writeNumber(value);
}

void ArchiveEncoder::encodeBool(std::string_view name, bool value) {
    key(name);
    separate();
    out_.append(value ? "true" : "false");
}

void ArchiveEncoder::encodeObject(std::string_view name, std::string_view text) {
    key(name);
    separate();
    writeString(text);
}

bool ArchiveEncoder::beginSharedObject(const void* object) {
    // The new number is worked out before the insertion, so the first object gets 1 and the second
    // 2; for a known address it is discarded. Objects are told apart by address alone and must
    // stay alive until encoding ends, or a reused address would be written as a reference to the
    // wrong object.
    const auto [it, inserted] = ids_.try_emplace(object, static_cast<int64_t>(ids_.size()) + 1);
    beginObject();
    if (!inserted) {
        encodeInt64("$ref", it->second);
        endObject();
        return false;
    }
    encodeInt64("$id", it->second);
    return true;
}

void ArchiveEncoder::writeNumber(int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
}

namespace {

bool isPlain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

}  // namespace

// JSON string with the escapes the format needs. Bytes that are not valid UTF-8 (which
// no decoded text should hold) are dropped, so the archive always parses.
void ArchiveEncoder::writeString(std::string_view text) {
    out_.push_back('"');
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t run = i;
        while (run < text.size() && isPlain(static_cast<unsigned char>(text[run]))) ++run;
        out_.append(text.data() + i, run - i);
        i = run;
        if (i == text.size()) break;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = utf8SequenceLength(text, i);
            if (length > 0) out_.append(text.data() + i, length);
            // An invalid byte is skipped alone, so that a valid character right after it is still
            // kept.
            i += length > 0 ? length : 1;
        } else if (c == '"' || c == '\\') {
            out_.push_back('\\');
            out_.push_back(static_cast<char>(c));
            ++i;
        } else {
            out_.append("\\u00");
            out_.push_back(kHex[c >> 4]);
            out_.push_back(kHex[c & 0xF]);
            ++i;
        }
    }
    out_.push_back('"');
}

}  // namespace nuvela
