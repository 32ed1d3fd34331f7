#pragma once
#include <memory>

namespace nuvela {

class Vesk3Event;

// Receives finished exchanges and pushes. Called on engine worker threads, possibly from
// several at once.
class Vesk3EventListener {
public:
    virtual ~Vesk3EventListener() = default;
    virtual void onEvent(std::shared_ptr<Vesk3Event> event) = 0;
};

}  // namespace nuvela
