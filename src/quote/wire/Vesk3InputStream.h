#pragma once
#include <cstdint>

namespace nuvela {

// A source of bytes: sockets, packet buffers, memory and files implement it.
class Vesk3InputStream {
public:
    virtual ~Vesk3InputStream() = default;
    // Copies up to `length` bytes into `destination`; a result below 1 means nothing more
    // can be read (0 at end of data, negative on error).
    virtual int64_t readData(uint8_t* destination, int64_t length) = 0;
    virtual void close() = 0;
};

}  // namespace nuvela
