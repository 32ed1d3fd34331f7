// libFuzzer target: the update server's answer (a "yyyy-MM-dd" date, any year) against the
// release configured: a body that is not a date never asks for an update.
#include "FuzzSupport.h"
#include "shell/Download.h"

#include <cstddef>
#include <cstdint>
#include <string>

NUVELA_FUZZ_QUIET_LOGS

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace nuvela;
    const std::string body(reinterpret_cast<const char*>(data), size);
    const bool afterRelease = Download::announcesNewerRelease(body, "2026-12-01");
    // A later configured release can only turn an update off.
    if (Download::announcesNewerRelease(body, "2027-06-30")) fuzz::require(afterRelease, "dates out of order");
    fuzz::require(!Download::announcesNewerRelease("not a date", "1970-01-02"), "a body that is no date asked for an update");
    return 0;
}
