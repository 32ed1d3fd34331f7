#pragma once
// The "short-conn-2" engine of the second-generation requests: points the client's own
// connections at the account's host and port, then runs the exchange on the client's
// short-connection engine. The context keeps this engine, whose delivery is the base
// one (the request's listener, then the client's).
#include "quote/Vesk3EngineBase.h"

#include <memory>

namespace nuvela {

class Vesk3Client;

class Vesk2ShortConnEngine : public Vesk3EngineBase {
public:
    static std::shared_ptr<Vesk2ShortConnEngine> newInstance();

    void playContext(std::shared_ptr<Vesk3Context> context) override;
};

// Registers a new Vesk2ShortConnEngine on the client under "short-conn-2".
void installSecondGenerationEngine(Vesk3Client& client);

}  // namespace nuvela
