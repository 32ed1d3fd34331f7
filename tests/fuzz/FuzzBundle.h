#pragma once
// For the libFuzzer targets that read a bundle file: logging to stderr off, and the bundle
// is the target's scratch folder, where each input is written under the file's own name.
#include "FuzzSupport.h"
#include "platform/Bundle.h"

#define NUVELA_FUZZ_BUNDLE_IN_SCRATCH                                             \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                          \
        nuvela::setStderrLogging(false);                                          \
        nuvela::Bundle::setResourceDirectory(nuvela::fuzz::scratchFolder());      \
        return 0;                                                                 \
    }
