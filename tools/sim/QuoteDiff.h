#pragma once
// The pushed changes (quote field id, value) that turn one current quote into the next:
// every field a push can carry (ids 4 to 13, the ten depth levels, 36, 40, 46 to 48)
// whose value differs. Values travel as their low 32 bits.
#include "quote/messages/TCurrentHQ.h"
#include "quote/messages/TSingleHQV3.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace nuvela {

class QuoteDiff {
public:
    static std::vector<TSingleHQV3> changes(const _tCurrentHQ& before, const _tCurrentHQ& after);
    // The same changes added to the end of `into`; how many.
    static std::size_t appendChanges(const _tCurrentHQ& before, const _tCurrentHQ& after, std::vector<TSingleHQV3>& into);
    // The field a push id names; none for ids that name no field.
    static std::optional<int64_t> field(const _tCurrentHQ& quote, int32_t hqType);
    // Every id that names a field, in increasing order.
    static const std::vector<int32_t>& pushedIds();
};

}  // namespace nuvela
