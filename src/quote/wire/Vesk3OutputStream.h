#pragma once
#include <cstdint>

namespace nuvela {

// A sink of bytes: sockets, packet buffers and memory implement it.
class Vesk3OutputStream {
public:
    virtual ~Vesk3OutputStream() = default;
    virtual void writeData(const uint8_t* source, int64_t length) = 0;
    virtual void flush() = 0;
    virtual void close() = 0;
    // False once a write could not be delivered (a socket whose peer is gone). Memory
    // sinks never fail.
    virtual bool good() const { return true; }
};

}  // namespace nuvela
