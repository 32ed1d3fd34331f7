#pragma once
// A blocking TCP stream for worker threads. Connect is bounded by a timeout; reads can be
// bounded by a deadline and an idle timeout; close() from another thread uses shutdown()
// so a blocked read returns at once.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>

namespace nuvela {

enum class StreamError { None, Refused, Unresolved, Timeout, Reset, Closed, Other };

class TcpStream {
public:
    using Clock = std::chrono::steady_clock;

    // Resolves host, connects with the timeout, sets TCP_NODELAY. nullptr on failure;
    // *error tells why.
    static std::unique_ptr<TcpStream> connect(const std::string& host, int port,
                                              std::chrono::milliseconds timeout,
                                              StreamError* error = nullptr);
    // Adopts a connected socket (used by test servers and accepted connections).
    explicit TcpStream(int fd);
    ~TcpStream();
    TcpStream(const TcpStream&) = delete;
    TcpStream& operator=(const TcpStream&) = delete;

    // One blocking read of up to `size` bytes, retrying EINTR. Returns the count read,
    // 0 at end of stream, -1 on error, timeout or after shutdown()/close() (lastError()
    // tells: Closed when this side ended the stream).
    ssize_t readSome(void* buffer, std::size_t size);
    // Writes every byte (loops on partial writes, MSG_NOSIGNAL, retries EINTR).
    bool writeAll(const void* data, std::size_t size);

    // No read or write waits past this moment (nullopt: no deadline).
    void setDeadline(std::optional<Clock::time_point> deadline);
    // A read that sees no byte for this long fails with Timeout (nullopt: wait forever).
    void setIdleTimeout(std::optional<std::chrono::milliseconds> timeout);

    // shutdown(SHUT_RDWR): wakes a blocked reader; safe from any thread, idempotent.
    void shutdown();
    // shutdown() and release the descriptor. Safe from any thread; idempotent.
    void close();
    bool isClosed() const { return closed_.load(); }
    StreamError lastError() const { return lastError_.load(); }
    int fd() const { return fd_; }

private:
    bool waitReadable();
    bool waitWritable();
    bool beginUse();  // false once closed; otherwise the descriptor stays open until endUse()
    void endUse();
    void releaseIfIdleLocked();
    int fd_;
    std::mutex fdMutex_;     // guards the three fields below
    int activeUsers_ = 0;    // threads inside readSome/writeAll
    bool shutDown_ = false;  // shutdown(2) done
    bool released_ = false;  // close(2) done
    std::atomic<bool> closed_{false};
    std::atomic<StreamError> lastError_{StreamError::None};
    std::mutex optionsMutex_;
    std::optional<Clock::time_point> deadline_;
    std::optional<std::chrono::milliseconds> idleTimeout_;
};

const char* toString(StreamError error);

}  // namespace nuvela
