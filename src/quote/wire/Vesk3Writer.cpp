#include "quote/wire/Vesk3Writer.h"

#include "quote/wire/Vesk3TextCodec.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

namespace nuvela {

namespace {

// Integers wider than this are not written: the count is taken as a fault of the caller.
constexpr int64_t kMaxIntBytes = 9;

}  // namespace

Vesk3Writer::Vesk3Writer(std::shared_ptr<Vesk3OutputStream> output) : mOS(std::move(output)) {}

void Vesk3Writer::close() { mOS.reset(); }

void Vesk3Writer::flush() {
    if (mOS) mOS->flush();
}

void Vesk3Writer::writeBytes(const uint8_t* data, int64_t length) {
    if (mOS && length > 0) mOS->writeData(data, length);
}

void Vesk3Writer::_writeInt(int64_t value, int64_t count) {
    if (count <= 0 || count > kMaxIntBytes) return;
    uint8_t bytes[kMaxIntBytes];
    const auto bits = static_cast<uint64_t>(value);
    for (int64_t i = 0; i < count; ++i) {
        // A ninth byte continues the two's complement value: 0x00 or 0xFF.
        bytes[i] = i < 8 ? static_cast<uint8_t>(bits >> (8 * i)) : (value < 0 ? 0xFF : 0x00);
    }
    writeBytes(bytes, count);
}

void Vesk3Writer::write(int64_t value) { _writeInt(value, 1); }
void Vesk3Writer::writeByte(int64_t value) { _writeInt(value, 1); }
void Vesk3Writer::writeWord(int64_t value) { _writeInt(value, 2); }
void Vesk3Writer::writeDWord(int64_t value) { _writeInt(value, 4); }
void Vesk3Writer::write4Word(int64_t value) { _writeInt(value, 8); }
void Vesk3Writer::writeLongWord(int64_t value) { _writeInt(value, 4); }
void Vesk3Writer::writeInteger(int64_t value) { _writeInt(value, 4); }

void Vesk3Writer::writeDouble(double value) {
    _writeInt(static_cast<int64_t>(std::bit_cast<uint64_t>(value)), 8);
}

void Vesk3Writer::writeString(const std::optional<std::string>& text, int n) {
    writeTextField(text ? encodeGb18030Field(*text) : std::nullopt, n);
}

void Vesk3Writer::writeUTF8String(const std::optional<std::string>& text, int n) {
    writeTextField(text ? encodeUtf8Field(*text) : std::nullopt, n);
}

void Vesk3Writer::writeGB2312String(const std::optional<std::string>& text, int n) {
    writeString(text, n);
}

void Vesk3Writer::writeTextField(const std::optional<std::string>& encoded, int n) {
    if (n <= 0) return;
    std::vector<uint8_t> field(static_cast<std::size_t>(n), 0);
    // The text needs room for its terminating zero; one that does not fit is not cut but
    // left out entirely.
    if (encoded && encoded->size() < field.size()) std::copy(encoded->begin(), encoded->end(), field.begin());
    writeBytes(field.data(), n);
}

}  // namespace nuvela
