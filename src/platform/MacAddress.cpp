/*
 * Walks the system's interface list, keeps the entries with a six-byte link-layer address and
 * picks one by name, so the result does not depend on the order of the list.
 */
#include "platform/MacAddress.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace nuvela {

std::array<uint8_t, 6> macAddress() {
    std::array<uint8_t, 6> zeros{};
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return zeros;

    std::vector<std::pair<std::string, std::array<uint8_t, 6>>> candidates;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET) continue;
        if (entry->ifa_flags & IFF_LOOPBACK) continue;
        sockaddr_ll link{};
        // ifa_addr is typed as a generic sockaddr; copying into a sockaddr_ll gives properly typed
        // access to the link-layer fields.
        std::memcpy(&link, entry->ifa_addr, sizeof link);
        if (link.sll_halen != 6) continue;
        std::array<uint8_t, 6> mac{};
        std::memcpy(mac.data(), link.sll_addr, mac.size());
        if (mac == zeros) continue;
        candidates.emplace_back(entry->ifa_name, mac);
    }
    ::freeifaddrs(list);

    if (candidates.empty()) return zeros;
    // Pairs compare by name first, and as text: "eth10" comes before "eth2".
    return std::min_element(candidates.begin(), candidates.end())->second;
}

}  // namespace nuvela
