#pragma once
// Packet buffers: the send buffer collects one frame and writes it with its length filled
// in; the receive buffer reads exactly one frame (or one text line) from a stream.
//
// Frame: u32 body length (bytes after offset 9), u8 package type, u8 0, u32 0,
// u16 opcode, u8 0, then the fields.
#include "Vesk3InputStream.h"
#include "Vesk3OutputStream.h"
#include "Vesk3Reader.h"
#include "Vesk3Writer.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace nuvela {

inline constexpr std::size_t kFramePrefixSize = 10;
inline constexpr std::size_t kFrameHeaderSize = 13;

enum class RxStatus {
    Frame,       // a whole frame was read
    Closed,      // the stream ended or failed inside the 10-byte prefix (read(): before a line end)
    Truncated,   // the stream ended or failed inside the body
    OverCap,     // the announced body is larger than the frame cap: nothing allocated
    LineTooLong  // read(): the line passed the text-line cap
};

// readStream(): Frame, or the stream is closed and
//   Closed     nothing is stored, opcode 0;
//   Truncated  the buffer holds prefix and announced body (the missing tail zero), opcode 0;
//   OverCap    the buffer holds only the 10-byte prefix (the announced length), opcode 0.
// read(): Frame when a CR or LF ended the line; Closed when the stream gave no further byte
// (what came is held, the stream is left open); LineTooLong when more than the cap arrived
// before a line end (the first `maxLine` bytes are held and the stream is closed).

class Vesk3PacketBufferRx final : public Vesk3InputStream,
                                 public std::enable_shared_from_this<Vesk3PacketBufferRx> {
public:
    Vesk3PacketBufferRx();

    void reset();  // empties the buffer; read offset and opcode 0 (capacity kept)
    // readStream() appends to what is held: call reset() first for a frame of its own.
    // Reads one frame; closes the stream on any short read or an over-cap body.
    RxStatus readStream(Vesk3InputStream& stream, std::size_t maxBody);
    RxStatus readStream(Vesk3InputStream& stream);  // cap from Timing::current()
    // Reads one text line ending at LF or CR (not stored), appended to what is held.
    RxStatus read(Vesk3InputStream& stream, std::size_t maxLine);
    RxStatus read(Vesk3InputStream& stream);

    // A reader over the held bytes from the read offset on (it shares this buffer). A hot
    // loop that must not allocate constructs `Vesk3Reader reader(buffer)` on the stack.
    // On a buffer not owned by a shared_ptr the reader does not keep it alive.
    std::shared_ptr<Vesk3Reader> getStreamReader();
    int32_t getOperatingCode() const { return mOpCode; }
    std::size_t length() const { return mData.size(); }
    const std::vector<uint8_t>& getData() const { return mData; }
    std::size_t capacity() const { return mData.capacity(); }

    int64_t readData(uint8_t* destination, int64_t length) override;
    void close() override {}

private:
    friend class Vesk3Reader;  // reads the held bytes in place, advancing mPtrR
    std::vector<uint8_t> mData;
    std::size_t mPtrR = 0;
    int32_t mOpCode = 0;
};

class Vesk3PacketBufferTx final : public Vesk3OutputStream,
                                 public std::enable_shared_from_this<Vesk3PacketBufferTx> {
public:
    Vesk3PacketBufferTx();

    void reset();
    // Fills in the body length (when more than 10 bytes are held) and writes the frame.
    void writeStream(Vesk3OutputStream& stream);
    // Writes the collected bytes unchanged (text requests of the TCP trade back end).
    void writeStream2(Vesk3OutputStream& stream);
    std::shared_ptr<Vesk3Writer> getStreamWriter();  // appends to this buffer (shares it)
    const std::vector<uint8_t>& getData() const { return mData; }

    void writeData(const uint8_t* source, int64_t length) override;
    void flush() override {}
    void close() override {}

private:
    std::vector<uint8_t> mData;
};

class Vesk3PacketBuffer {
public:
    static std::shared_ptr<Vesk3PacketBufferRx> rxBuffer();
    static std::shared_ptr<Vesk3PacketBufferTx> txBuffer();
};

}  // namespace nuvela
