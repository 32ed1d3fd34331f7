/*
 * Decodes a frame front to back over one input shared with the reader. The constructor consumes
 * the header, and each later read continues where the last one stopped, whether it came through a
 * shortcut or through reader().
 */
#include "FrameReader.h"

#include "quote/wire/Vesk3PacketBuffer.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3StreamBuffer.h"

namespace nuvela {

FrameReader::FrameReader(const Bytes& frame)
    : input_(Vesk3StreamBuffer::inputBufferWithData(frame)),
      reader_(std::make_shared<Vesk3Reader>(input_)) {
    // The codec yields 0 for a field it cannot read whole, so a short frame simply
    // leaves the later header fields at 0.
    hasHeader_ = frame.size() >= kFrameHeaderSize;
    // Length sits at byte 0, package type at 4 and opcode at 10. The reads whose results are
    // dropped must stay, since they move the position on to the next field.
    bodyLength_ = reader_->readDWord();
    packageType_ = uint8_t(reader_->readByte());
    reader_->readByte();
    reader_->readDWord();
    opcode_ = uint16_t(reader_->readWord());
    reader_->readByte();
}

// Only the recorded bytes are used: the header is decoded afresh, and the record's own opcode and
// complete flag are not consulted.
FrameReader::FrameReader(const InboundFrame& frame) : FrameReader(frame.bytes) {}

uint32_t FrameReader::readByte() { return reader_->readByte(); }
uint32_t FrameReader::readWord() { return reader_->readWord(); }
uint32_t FrameReader::readDWord() { return reader_->readDWord(); }
uint64_t FrameReader::read4Word() { return reader_->read4Word(); }
double FrameReader::readDouble() { return reader_->readDouble(); }
std::optional<std::string> FrameReader::readString(int n) { return reader_->readStringCountBytes(n); }
std::optional<std::string> FrameReader::readUTF8String(int n) { return reader_->readUTF8StringCountBytes(n); }
bool FrameReader::isEOF() const { return reader_->isEOF(); }
std::size_t FrameReader::remaining() const { return input_->remaining(); }

}  // namespace nuvela
