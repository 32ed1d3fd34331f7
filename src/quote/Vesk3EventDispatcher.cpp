#include "quote/Vesk3EventDispatcher.h"

namespace nuvela {

void Vesk3EventDispatcher::dispatchEvent(const std::shared_ptr<Vesk3Event>& event) const {
    // The listener is loaded once and called without a lock held: it may set listeners itself.
    if (const auto listener = mListener.load()) listener->onEvent(event);
}

}  // namespace nuvela
