#pragma once
// Accepts TCP connections on 127.0.0.1 at a kernel-chosen port and serves each one on a
// thread of its own. A connection's thread is joined as soon as it is served, and a
// connection that lasts a minute is dropped. stop() (also run by the destructor) shuts
// the listener and every connection down, so serving threads blocked in a read return,
// and joins every thread.
#include "platform/TcpStream.h"

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace nuvela {

class LoopbackAcceptor {
public:
    // Runs on the connection's thread; the stream is shut down by stop().
    using Serve = std::function<void(TcpStream& stream)>;

    explicit LoopbackAcceptor(Serve serve);
    ~LoopbackAcceptor();
    LoopbackAcceptor(const LoopbackAcceptor&) = delete;
    LoopbackAcceptor& operator=(const LoopbackAcceptor&) = delete;

    bool start();  // binds 127.0.0.1:0 and starts accepting; false when that failed
    void stop();   // idempotent
    int port() const { return port_; }

private:
    struct Connection {
        std::shared_ptr<TcpStream> stream;
        std::thread thread;
        bool finished = false;
    };

    void acceptLoop();
    void adopt(int fd);
    void reapFinishedLocked(std::list<Connection>& finished);

    Serve serve_;
    int listenFd_ = -1;
    int wakeFd_ = -1;
    int port_ = 0;
    std::thread acceptThread_;
    std::mutex mutex_;
    bool stopping_ = false;
    std::list<Connection> connections_;
};

}  // namespace nuvela
