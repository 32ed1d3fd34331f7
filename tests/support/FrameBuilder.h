#pragma once
// Builds one quote frame with the wire codec: 13-byte header (length, package type,
// reserved, opcode, reserved), then the fields in order; build() fills in the length.
//
//   Bytes reply = FrameBuilder(120).writeDWord(0).write4Word(now).build();
#include "InboundFrame.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace nuvela {

class Vesk3PacketBufferTx;
class Vesk3Writer;

class FrameBuilder {
public:
    explicit FrameBuilder(uint16_t opcode, uint8_t packageType = 0);
    ~FrameBuilder();
    FrameBuilder(FrameBuilder&&) noexcept;
    FrameBuilder& operator=(FrameBuilder&&) noexcept;

    FrameBuilder& writeByte(int64_t value);      // u8
    FrameBuilder& writeWord(int64_t value);      // u16 little-endian
    FrameBuilder& writeDWord(int64_t value);     // u32 little-endian
    FrameBuilder& writeLongWord(int64_t value);  // low 32 bits
    FrameBuilder& write4Word(int64_t value);     // u64 little-endian
    FrameBuilder& writeDouble(double value);     // IEEE 754 binary64 little-endian
    // Fixed-width, zero-filled text fields of n bytes (all zeros when the text does not fit).
    FrameBuilder& writeString(const std::optional<std::string>& text, int n);      // GB 18030
    FrameBuilder& writeUTF8String(const std::optional<std::string>& text, int n);  // UTF-8
    FrameBuilder& writeRaw(const Bytes& bytes);

    // A length field that lies (for over-cap and cut-frame tests); nullopt: the true length.
    FrameBuilder& overrideBodyLength(std::optional<uint32_t> bodyLength);

    // The frame's bytes with the body length filled in; the builder can go on writing.
    Bytes build() const;

private:
    std::shared_ptr<Vesk3PacketBufferTx> buffer_;
    std::shared_ptr<Vesk3Writer> writer_;
    std::optional<uint32_t> bodyLengthOverride_;
};

}  // namespace nuvela
