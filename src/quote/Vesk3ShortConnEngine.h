#pragma once
#include "quote/Vesk3EngineBase.h"

#include <memory>
#include <mutex>

namespace nuvela {

class Vesk3ShortConnEngine_runnable;

// Runs each request on a new thread over a new connection (the logons use it).
class Vesk3ShortConnEngine : public Vesk3EngineBase {
public:
    static std::shared_ptr<Vesk3ShortConnEngine> newInstance();

    // Starts the exchange and returns once its thread exists. When the client is
    // shutting down nothing starts and the request gets its transport-failure event here.
    void playContext(std::shared_ptr<Vesk3Context> context) override;
    // Cancels the most recent exchange, if its thread still runs.
    void close() override;

private:
    std::mutex mMutex;
    // Not owned: the exchange's thread owns its runnable, so nothing here keeps a
    // finished exchange (and through it the client) alive.
    std::weak_ptr<Vesk3ShortConnEngine_runnable> runn;
};

}  // namespace nuvela
