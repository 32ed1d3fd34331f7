#pragma once
#include "quote/Vesk3EngineBase.h"

#include <memory>

namespace nuvela {

// The default road: queues requests for the long connection's send loop; history
// requests get an exchange on a connection of their own instead.
class Vesk3LongConnEngine : public Vesk3EngineBase {
public:
    static std::shared_ptr<Vesk3LongConnEngine> newInstance();
    void playContext(std::shared_ptr<Vesk3Context> context) override;
};

}  // namespace nuvela
