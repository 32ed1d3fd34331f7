#pragma once
// A byte source over an in-memory buffer (a code-table file read whole, or the record
// bytes of a server update), so that the quote protocol's field reader decodes files
// exactly like network buffers.
#include "quote/wire/Vesk3InputStream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nuvela {

class Reader final : public Vesk3InputStream {
public:
    explicit Reader(std::string data);  // the bytes as read from a file
    explicit Reader(const std::vector<uint8_t>& data);

    // Up to `length` bytes; 0 at the end of the data or once closed.
    int64_t readData(uint8_t* destination, int64_t length) override;
    void close() override;

private:
    std::string mData;
    std::size_t mPtrR = 0;
    bool closed_ = false;
};

}  // namespace nuvela
