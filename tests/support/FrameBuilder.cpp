/*
 * Every write appends to one packet buffer through the wire writer, and build() copies that buffer
 * out as bytes. The constructor has already laid down the header, so callers add body fields in
 * wire order, each call returning the builder for chaining. A length override is only stored when
 * set; build() applies it to the finished copy.
 */
#include "FrameBuilder.h"

#include "quote/wire/Vesk3PacketBuffer.h"
#include "quote/wire/Vesk3StreamBuffer.h"
#include "quote/wire/Vesk3Writer.h"

#include <algorithm>

namespace nuvela {

// The writer comes from the buffer inside the initializer list, so buffer_ has to stay declared
// before writer_. The writes below add up to 4 + 1 + 1 + 4 + 2 + 1 = 13 bytes.
FrameBuilder::FrameBuilder(uint16_t opcode, uint8_t packageType)
    : buffer_(Vesk3PacketBuffer::txBuffer()), writer_(buffer_->getStreamWriter()) {
    writer_->writeDWord(0);  // body length, filled in by build()
    writer_->writeByte(packageType);
    writer_->writeByte(0);
    writer_->writeDWord(0);
    writer_->writeWord(opcode);
    writer_->writeByte(0);
}

FrameBuilder::~FrameBuilder() = default;
// Moving empties both shared pointers, so a write or build() on the moved-from builder would
// dereference null.
FrameBuilder::FrameBuilder(FrameBuilder&&) noexcept = default;
FrameBuilder& FrameBuilder::operator=(FrameBuilder&&) noexcept = default;

FrameBuilder& FrameBuilder::writeByte(int64_t value) { writer_->writeByte(value); return *this; }
FrameBuilder& FrameBuilder::writeWord(int64_t value) { writer_->writeWord(value); return *this; }
FrameBuilder& FrameBuilder::writeDWord(int64_t value) { writer_->writeDWord(value); return *this; }
FrameBuilder& FrameBuilder::writeLongWord(int64_t value) { writer_->writeLongWord(value); return *this; }
FrameBuilder& FrameBuilder::write4Word(int64_t value) { writer_->write4Word(value); return *this; }
FrameBuilder& FrameBuilder::writeDouble(double value) { writer_->writeDouble(value); return *this; }

FrameBuilder& FrameBuilder::writeString(const std::optional<std::string>& text, int n) {
    writer_->writeString(text, n);
    return *this;
}

FrameBuilder& FrameBuilder::writeUTF8String(const std::optional<std::string>& text, int n) {
    writer_->writeUTF8String(text, n);
    return *this;
}

FrameBuilder& FrameBuilder::writeRaw(const Bytes& bytes) {
    writer_->writeBytes(bytes.data(), int64_t(bytes.size()));
    return *this;
}

FrameBuilder& FrameBuilder::overrideBodyLength(std::optional<uint32_t> bodyLength) {
    bodyLengthOverride_ = bodyLength;
    return *this;
}

Bytes FrameBuilder::build() const {
    Vesk3OutputStreamBuffer frame(buffer_->getData().size());
    buffer_->writeStream(frame);  // the send buffer fills in the true length
    Bytes bytes = frame.getData();
    if (bodyLengthOverride_) {
        // The override goes through the wire writer too, so its byte order matches a real length:
        // 1000 becomes E8 03 00 00. Only the first four bytes change; the body keeps its actual
        // size.
        auto field = Vesk3StreamBuffer::outputBufferWithCap(4);
        Vesk3Writer(field).writeDWord(*bodyLengthOverride_);
        std::copy(field->getData().begin(), field->getData().end(), bytes.begin());
    }
    return bytes;
}

}  // namespace nuvela
