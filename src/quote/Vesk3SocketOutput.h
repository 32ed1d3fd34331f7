#pragma once
// The writing side of a socket connection. Every frame goes out whole (partial writes are
// continued) without raising SIGPIPE; a write that could not be delivered makes good()
// false for good.
#include "quote/wire/Vesk3OutputStream.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace nuvela {

class TcpStream;

class Vesk3SocketOutput final : public Vesk3OutputStream {
public:
    explicit Vesk3SocketOutput(std::shared_ptr<TcpStream> stream);
    ~Vesk3SocketOutput() override;

    void writeData(const uint8_t* source, int64_t length) override;
    void flush() override {}
    void close() override;
    bool good() const override { return mGood.load(); }
    bool isClosed() const;

private:
    std::shared_ptr<TcpStream> stream() const;
    mutable std::mutex mMutex;
    std::shared_ptr<TcpStream> mOS;
    std::atomic<bool> mGood{true};
};

}  // namespace nuvela
