#pragma once
#include "quote/Vesk3EngineBase.h"

#include <memory>

namespace nuvela {

// Runs one history request on a thread and a connection of its own; its event goes out
// through the context's engine (the long-connection engine, whose delivery is the base one).
class Vesk3CoreHistory : public Vesk3EngineBase {
public:
    static std::shared_ptr<Vesk3CoreHistory> newInstance();
    // Returns once the exchange's thread exists; when the client is shutting down the
    // request gets its transport-failure event here instead.
    void playContext(std::shared_ptr<Vesk3Context> context) override;
};

}  // namespace nuvela
