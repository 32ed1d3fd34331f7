#pragma once
// One history exchange on a thread and a connection of its own. Unlike a short exchange
// the frame is written only once the connection is open, and the connection is closed
// before the one event is delivered.
#include <atomic>
#include <memory>

namespace nuvela {

class Vesk3Context;

class Vesk3ShortConnEngine_runHis : public std::enable_shared_from_this<Vesk3ShortConnEngine_runHis> {
public:
    explicit Vesk3ShortConnEngine_runHis(std::shared_ptr<Vesk3Context> context);

    // Starts the exchange on a thread owned by the client; false when the client is
    // shutting down (nothing started).
    bool start();
    bool isStarted() const { return mIsStarted.load(); }

private:
    void run();
    bool exchangeFrames();

    std::shared_ptr<Vesk3Context> _context;
    std::atomic<bool> mIsStarted{false};
};

}  // namespace nuvela
