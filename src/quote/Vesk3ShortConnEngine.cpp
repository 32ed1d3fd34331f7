/*
 * Creates one runnable per request and remembers only the latest, so close does not reach earlier
 * exchanges.
 */
#include "quote/Vesk3ShortConnEngine.h"

#include "quote/Vesk3ShortConnEngine_runnable.h"

namespace nuvela {

std::shared_ptr<Vesk3ShortConnEngine> Vesk3ShortConnEngine::newInstance() {
    return std::make_shared<Vesk3ShortConnEngine>();
}

void Vesk3ShortConnEngine::playContext(std::shared_ptr<Vesk3Context> context) {
    const auto runnable = std::make_shared<Vesk3ShortConnEngine_runnable>(context);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Stored before the start, so a close from another thread can already find it.
        runn = runnable;
    }
    if (!runnable->start()) deliverTransportFailure(context);
}

void Vesk3ShortConnEngine::close() {
    std::shared_ptr<Vesk3ShortConnEngine_runnable> runnable;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        runnable = runn.lock();
    }
    // The local shared pointer keeps the runnable alive through this call, made with the lock
    // released.
    if (runnable) runnable->close();
}

}  // namespace nuvela
