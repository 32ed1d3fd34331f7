/*
 * Compares macAddress() with an independent answer worked out from the files under /sys/class/net,
 * so the expected value follows the machine the test runs on. Where that directory does not exist
 * the test is skipped.
 */
#include "platform/MacAddress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace nuvela {
namespace {

// The same choice made from sysfs: first interface by name that is not loopback and has
// a six-byte hardware address other than zeros.
std::array<uint8_t, 6> expectedFromSysfs() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net"))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the sort is what makes "first by name" hold.
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        std::ifstream flagsFile("/sys/class/net/" + name + "/flags");
        unsigned flags = 0;
        flagsFile >> std::hex >> flags;
        if (flags & 0x8) continue;  // IFF_LOOPBACK
        std::ifstream addressFile("/sys/class/net/" + name + "/address");
        std::string text;
        addressFile >> text;
        std::array<unsigned, 6> parts{};
        // Six digit pairs and five colons make 17 characters. Without the length check, sscanf
        // would accept the first six bytes of a longer hardware address.
        if (text.size() != 17 ||
            std::sscanf(text.c_str(), "%x:%x:%x:%x:%x:%x", &parts[0], &parts[1], &parts[2], &parts[3], &parts[4],
                        &parts[5]) != 6)
            continue;
        std::array<uint8_t, 6> mac{};
        std::transform(parts.begin(), parts.end(), mac.begin(), [](unsigned p) { return static_cast<uint8_t>(p); });
        if (mac != std::array<uint8_t, 6>{}) return mac;
    }
    // With no suitable interface the expectation is all zeros, so macAddress() must return the
    // same.
    return {};
}

TEST(MacAddressTest, MatchesTheFirstHardwareInterfaceByName) {
    if (!std::filesystem::exists("/sys/class/net")) GTEST_SKIP() << "no sysfs";
    EXPECT_EQ(macAddress(), expectedFromSysfs());
}

}  // namespace
}  // namespace nuvela
