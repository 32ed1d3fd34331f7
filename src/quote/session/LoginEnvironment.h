#pragma once
// What the boot login takes from the machine: today's date (sent in the boot request and
// compared with the account's end date) and the digest of the machine's MAC address (sent
// in the boot request). Both can be pinned, so that a request can be checked byte for
// byte and "today" does not move under a test.
#include <cstdint>
#include <optional>
#include <string>

namespace nuvela {

class LoginEnvironment {
public:
    // Today's date as the decimal number yyyyMMdd. The date is taken at the fixed UTC+8
    // reference offset, so it does not depend on the machine's time zone.
    static int32_t today();
    // The 32 upper-case hex digits of the MD5 of the MAC address text.
    static std::string macDigest();

    // A pinned value replaces the machine's until it is unpinned (nullopt).
    static void pinToday(std::optional<int32_t> yyyymmdd);
    static void pinMacDigest(std::optional<std::string> digest);
    static void unpinAll();
};

}  // namespace nuvela
