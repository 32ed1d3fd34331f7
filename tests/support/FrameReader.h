#pragma once
// Reads a recorded (or any) frame through the wire codec: the 13-byte header at
// construction, then the fields in order through reader() or the shortcuts below.
//
//   FrameReader r(server.framesWithOpcode(123).at(0));
//   EXPECT_EQ(r.readWord(), 4u);
#include "InboundFrame.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace nuvela {

class Vesk3InputStreamBuffer;
class Vesk3Reader;

class FrameReader {
public:
    explicit FrameReader(const Bytes& frame);
    explicit FrameReader(const InboundFrame& frame);

    // Header fields (0 where the frame is too short to hold them).
    uint32_t bodyLength() const { return bodyLength_; }
    uint8_t packageType() const { return packageType_; }
    uint16_t opcode() const { return opcode_; }
    bool hasHeader() const { return hasHeader_; }  // at least 13 bytes

    // The field reader, positioned after the header.
    Vesk3Reader& reader() { return *reader_; }
    uint32_t readByte();
    uint32_t readWord();
    uint32_t readDWord();
    uint64_t read4Word();
    double readDouble();
    std::optional<std::string> readString(int n);      // GB 18030
    std::optional<std::string> readUTF8String(int n);  // UTF-8
    bool isEOF() const;
    std::size_t remaining() const;  // body bytes not read yet

private:
    std::shared_ptr<Vesk3InputStreamBuffer> input_;
    std::shared_ptr<Vesk3Reader> reader_;
    uint32_t bodyLength_ = 0;
    uint8_t packageType_ = 0;
    uint16_t opcode_ = 0;
    bool hasHeader_ = false;
};

}  // namespace nuvela
