#pragma once
// What the load programs share: waiting for the answer to a quote logon, and reading their
// whole-number options.
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/session/TQuoteUserLogonV3.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace nuvela::loadprogram {

// Waits for the answer to one logon request on the worker thread that delivers it.
class LogonListener : public Vesk3EventListener {
public:
    void onEvent(std::shared_ptr<Vesk3Event> event) override {
        const auto context = event->getContext();
        if (!context || context->getRequest() != mLogon) return;
        std::lock_guard<std::mutex> lock(mMutex);
        mCode = mLogon->getErrorCode();
        mChanged.notify_all();
    }
    // The logon's error code, or none when no answer came within ten seconds.
    std::optional<int32_t> logOn(const std::shared_ptr<Vesk3Client>& client) {
        mLogon = std::make_shared<TQuoteUserLogonV3>();
        client->sendRequest(mLogon);
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait_for(lock, std::chrono::seconds(10), [&] { return mCode.has_value(); });
        return mCode;
    }

private:
    std::shared_ptr<Vesk3Request> mLogon;
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::optional<int32_t> mCode;
};

// The value given as "<name> N" on the command line (at least 1), or fallback.
inline int wholeOption(int argc, char** argv, const std::string& name, int fallback) {
    int value = fallback;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (argv[i] == name) value = std::max(1, std::atoi(argv[i + 1]));
    }
    return value;
}

}  // namespace nuvela::loadprogram
