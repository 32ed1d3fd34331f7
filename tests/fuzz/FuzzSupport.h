#pragma once
// Shared by the libFuzzer targets: the parsers log every malformed input, so logging to
// stderr is turned off; and a broken invariant is a finding (the process aborts).
#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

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

// A folder of the target's own for the files it reads (made once, under $TMPDIR or /tmp,
// removed when the run ends).
inline const std::string& scratchFolder() {
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/nuvela-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return true;
    }();
    (void)cleanup;
    return folder;
}

// Puts the input in place of the file at `path`, as a fresh regular file.
inline void writeInput(const std::string& path, const uint8_t* data, std::size_t size) {
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) std::abort();
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) std::abort();
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

}  // namespace nuvela::fuzz
