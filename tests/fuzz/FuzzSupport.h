#pragma once
// Shared by the libFuzzer targets: the parsers log every malformed input, so logging to
// stderr is turned off; and a broken invariant is a finding (the process aborts).
#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>

#define NUVELA_FUZZ_QUIET_LOGS                                     \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {          \
        nuvela::setStderrLogging(false);                           \
        return 0;                                                  \
    }

namespace nuvela::fuzz {

inline void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

}  // namespace nuvela::fuzz
