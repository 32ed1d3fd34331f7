#pragma once
// What the load programs share: waiting for the answer to a quote logon, and reading their
// whole-number options (and answering --help).
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/session/TQuoteUserLogonV3.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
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

// A whole-number option "--name N" of a load program, with what it means for --help.
struct WholeOption {
    const char* name;
    int* value;  // holds the default; takes the value given (at least 1)
    const char* meaning;
};

enum class Parsed { Run, Help, Wrong };

// Reads the command line: "--help" (or "-h") prints what the program does and its options
// with their defaults, and the program then runs nothing; an unknown option, a missing or
// non-whole value is refused with the same text on stderr (an option mistyped must not
// start a run of minutes with the defaults).
inline Parsed parseOptions(int argc, char** argv, const char* about, std::initializer_list<WholeOption> options) {
    const auto usage = [&](std::FILE* to) {
        std::fprintf(to, "%s\n\nOptions:\n", about);
        for (const WholeOption& option : options)
            std::fprintf(to, "  %-10s N  %s (default %d)\n", option.name, option.meaning, *option.value);
        std::fprintf(to, "  --help        this text; nothing is run\n");
    };
    const auto refuse = [&](const std::string& why) {
        std::fprintf(stderr, "%s: %s\n\n", argc > 0 ? argv[0] : "load program", why.c_str());
        usage(stderr);
        return Parsed::Wrong;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return Parsed::Help;
        }
        const auto option = std::find_if(options.begin(), options.end(),
                                         [&](const WholeOption& o) { return arg == o.name; });
        if (option == options.end()) return refuse("unknown option " + arg);
        if (i + 1 >= argc) return refuse(arg + " needs a number");
        const std::string given = argv[++i];
        char* end = nullptr;
        const long value = std::strtol(given.c_str(), &end, 10);
        if (given.empty() || *end != '\0' || value < 1 || value > 100'000'000)
            return refuse(arg + " takes a whole number from 1, not " + given);
        *option->value = static_cast<int>(value);
    }
    return Parsed::Run;
}

// The exit status of a program whose command line did not ask for a run.
inline int exitStatus(Parsed parsed) { return parsed == Parsed::Help ? 0 : 2; }

}  // namespace nuvela::loadprogram
