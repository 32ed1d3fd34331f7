/*
 * Puts plain memory behind the abstract stream interfaces: input bytes are handed over once and
 * consumed front to back, while output bytes pile up in write order until getData() looks at them.
 */
#pragma once
// In-memory streams: an input over fixed bytes and a growable output.
#include "Vesk3InputStream.h"
#include "Vesk3OutputStream.h"

#include <memory>
#include <vector>

namespace nuvela {

class Vesk3InputStreamBuffer final : public Vesk3InputStream {
public:
    explicit Vesk3InputStreamBuffer(std::vector<uint8_t> data);
    int64_t readData(uint8_t* destination, int64_t length) override;  // serves the bytes in order
    // Closing changes nothing here: bytes not yet consumed stay readable.
    void close() override {}
    // Cannot wrap below zero, because readData() never moves mPtrR past the end of mData.
    std::size_t remaining() const { return mData.size() - mPtrR; }

private:
    std::vector<uint8_t> mData;
    std::size_t mPtrR = 0;
};

class Vesk3OutputStreamBuffer final : public Vesk3OutputStream {
public:
    explicit Vesk3OutputStreamBuffer(std::size_t capacity);
    void writeData(const uint8_t* source, int64_t length) override;
    void flush() override {}
    void close() override {}
    // Refers to the live vector, so a later write can reallocate it and invalidate pointers taken
    // from it.
    const std::vector<uint8_t>& getData() const { return mData; }

private:
    std::vector<uint8_t> mData;
};

class Vesk3StreamBuffer {
public:
    static std::shared_ptr<Vesk3InputStreamBuffer> inputBufferWithData(std::vector<uint8_t> data);
    static std::shared_ptr<Vesk3OutputStreamBuffer> outputBufferWithCap(std::size_t capacity);
};

}  // namespace nuvela
