#pragma once
#include "quote/Vesk3Engine.h"

namespace nuvela {

// Runs nothing itself; its delivery is the one every engine and the trade back ends use:
// first the request's listener, then the client's listener, both on the calling thread.
class Vesk3EngineBase : public Vesk3Engine {
public:
    void playContext(std::shared_ptr<Vesk3Context> context) override;
    void dispatchEvent(std::shared_ptr<Vesk3Event> event) override;
    void close() override {}

    // Marks the context's request as a transport failure and delivers its one event
    // through the context's engine (or the base delivery when it has none).
    static void deliverTransportFailure(const std::shared_ptr<Vesk3Context>& context);
};

}  // namespace nuvela
