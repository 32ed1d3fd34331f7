#pragma once
// Runs the exchanges of one road (short connection, long connection, history) and
// delivers their events.
#include <memory>

namespace nuvela {

class Vesk3Context;
class Vesk3Event;

class Vesk3Engine {
public:
    virtual ~Vesk3Engine() = default;
    // Starts (or queues) the exchange of the context; returns once the engine has taken it.
    virtual void playContext(std::shared_ptr<Vesk3Context> context) = 0;
    // Delivers the event on the calling thread.
    virtual void dispatchEvent(std::shared_ptr<Vesk3Event> event) = 0;
    // Cancels the engine's most recent exchange, where the engine supports it.
    virtual void close() = 0;
};

}  // namespace nuvela
