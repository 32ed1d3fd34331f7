/*
 * Serialises installing a master context against giving up on it, by making the client's
 * compare-and-set under the gate's own lock.
 */
#include "quote/session/LogonGate.h"

#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"

namespace nuvela {

bool LogonGate::install(Vesk3Client& client, const std::shared_ptr<Vesk3Context>& expected,
                        const std::shared_ptr<Vesk3Context>& context) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mClosed || !client.compareAndSetMasterContext(expected, context)) return false;
    // Recorded under the same lock as the swap, so close() cannot fall between them and miss a
    // context to take back.
    mInstalled = context;
    return true;
}

void LogonGate::close(Vesk3Client& client) {
    std::lock_guard<std::mutex> lock(mMutex);
    mClosed = true;
    if (const auto installed = mInstalled.lock()) client.compareAndSetMasterContext(installed, nullptr);
    mInstalled.reset();
}

std::shared_ptr<Vesk3Context> LogonGate::installed() const {
    std::lock_guard<std::mutex> lock(mMutex);
    // Null once closed, even while the context itself lives on.
    return mClosed ? nullptr : mInstalled.lock();
}

}  // namespace nuvela
