#pragma once
// Listens on a chosen port of 127.0.0.1 and relays every connection, byte for byte in
// both directions, to another local port. The fake servers of tests/support always
// listen on a kernel-chosen port; the relay gives them the fixed ports that the bundle's
// configuration names (7001 ...). When one side closes its sending half, the relay closes
// the other side's sending half; the other direction then has a short grace to finish,
// after which the connection ends. A reset on either side ends it at once, and so does a
// side that takes no bytes for the write timeout (a client that stopped reading is
// dropped; it never holds its server up). A finished connection's thread is joined and
// its sockets closed at once.
//
// Threads: one accepts, one relays each connection. stop() (also run by the destructor)
// shuts every socket down and joins every thread.
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace nuvela {

class PortRelay {
public:
    struct Timeouts {
        std::chrono::milliseconds halfClosedGrace{2000};  // one way ended, the other may finish
        std::chrono::milliseconds write{5000};            // a side that takes no byte for this long
    };

    PortRelay() = default;
    ~PortRelay();
    PortRelay(const PortRelay&) = delete;
    PortRelay& operator=(const PortRelay&) = delete;

    // Binds 127.0.0.1:listenPort (0: the kernel chooses) and relays to 127.0.0.1:targetPort.
    bool start(int listenPort, int targetPort, Timeouts timeouts);
    bool start(int listenPort, int targetPort) { return start(listenPort, targetPort, Timeouts{}); }
    void stop();
    int port() const { return port_; }
    std::size_t openLinks() const;  // connections being relayed now

private:
    struct Link;
    void acceptLoop();
    void adopt(int clientFd);
    void reapFinished();
    void wakeAcceptor() const;

    mutable std::mutex mutex_;
    bool stopping_ = false;
    int listenFd_ = -1;
    int wakeFd_ = -1;
    int port_ = 0;
    int targetPort_ = 0;
    Timeouts timeouts_;
    int nextId_ = 1;
    std::map<int, std::shared_ptr<Link>> links_;
    std::thread acceptThread_;
};

}  // namespace nuvela
