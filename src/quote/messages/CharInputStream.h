#pragma once
// A stream of UTF-16 code units, read one at a time; 0 marks the end.
#include <cstdint>

namespace nuvela {

class CharInputStream {
public:
    virtual ~CharInputStream() = default;
    virtual int32_t read() = 0;  // the next code unit, 0 at the end
    virtual void close() = 0;    // releases the source; later reads give 0
};

}  // namespace nuvela
