#pragma once
// The reading side of a socket connection. close() may come from another thread while a
// read blocks: it shuts the socket down, so the read returns at once.
#include "quote/wire/Vesk3InputStream.h"

#include <memory>
#include <mutex>

namespace nuvela {

class TcpStream;

class Vesk3SocketInput final : public Vesk3InputStream {
public:
    explicit Vesk3SocketInput(std::shared_ptr<TcpStream> stream);
    ~Vesk3SocketInput() override;

    // One blocking read of up to `length` bytes: the count, 0 at end of stream or after
    // close(), negative on error or timeout.
    int64_t readData(uint8_t* destination, int64_t length) override;
    void close() override;
    bool isClosed() const;

private:
    std::shared_ptr<TcpStream> stream() const;
    mutable std::mutex mMutex;
    std::shared_ptr<TcpStream> mIS;
};

}  // namespace nuvela
