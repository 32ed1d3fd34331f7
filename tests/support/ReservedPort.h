#pragma once
// A loopback port for a server that a test stops and starts again on the same port.
//
// A port the kernel handed out (bind to port 0) lies in its ephemeral range: while the
// server is down, any other socket bound to port 0 (another test's server, or the restarted
// server's own inner listeners) or any outgoing connection may be given it, and the server
// then cannot come back. A reserved port lies outside that range, so the kernel never hands
// it out, and a lock file held for the reservation's life keeps every other test process
// from choosing it too. (A machine whose ephemeral range spans every unprivileged port
// above 10000 gets a port the kernel chose, as safe as a freed port ever was.)
//
//   ReservedPort port = ReservedPort::take();
//   ASSERT_TRUE(port.valid());
//   ... start a server on port.number(), stop it, start it again on the same number ...

namespace nuvela::test {

class ReservedPort {
public:
    // A port outside the ephemeral range that nothing on 127.0.0.1 holds and no other
    // reservation has; an invalid one when none was found.
    static ReservedPort take();

    ReservedPort() = default;
    ReservedPort(ReservedPort&& other) noexcept;
    ReservedPort& operator=(ReservedPort&& other) noexcept;
    ReservedPort(const ReservedPort&) = delete;
    ReservedPort& operator=(const ReservedPort&) = delete;
    ~ReservedPort();

    bool valid() const { return number_ > 0; }
    int number() const { return number_; }

private:
    ReservedPort(int number, int lockFd) : number_(number), lockFd_(lockFd) {}
    void release();

    int number_ = 0;
    int lockFd_ = -1;
};

}  // namespace nuvela::test
