#pragma once
// The meeting point of a logon and the thread that waits for it. A logon that succeeds
// makes its context the client's master (so that its socket goes on as the long
// connection) only through the gate, and only while the waiter still waits: once the
// waiter has given up, a late answer installs nothing, and an install that happened just
// before the waiter gave up is taken back. Both sides may run at the same moment on two
// threads; the gate's lock orders them.
#include <memory>
#include <mutex>

namespace nuvela {

class Vesk3Client;
class Vesk3Context;

class LogonGate {
public:
    // Makes `context` the client's master if the master is still `expected` (what it was
    // when the logon was sent) and the gate is open. True when it did.
    bool install(Vesk3Client& client, const std::shared_ptr<Vesk3Context>& expected,
                 const std::shared_ptr<Vesk3Context>& context);
    // The waiter gives up: nothing installs from now on, and a context installed through
    // this gate stops being the master (unless something else replaced it meanwhile).
    void close(Vesk3Client& client);
    // The context installed through this gate, if any and the gate is still open.
    std::shared_ptr<Vesk3Context> installed() const;

private:
    mutable std::mutex mMutex;
    bool mClosed = false;
    // Weak: the logon's request holds the gate, and its context holds the request. A
    // context that is gone is no master any more, so there is nothing to take back.
    std::weak_ptr<Vesk3Context> mInstalled;
};

}  // namespace nuvela
