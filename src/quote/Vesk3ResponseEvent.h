#pragma once
#include "quote/Vesk3Event.h"

namespace nuvela {

// The answer to a request that an engine (or a trade back end) ran on the caller's
// behalf; frames the long connection did not ask for arrive as plain Vesk3Events.
class Vesk3ResponseEvent : public Vesk3Event {
public:
    using Vesk3Event::Vesk3Event;
};

}  // namespace nuvela
