#include "marketday/DealChain.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace nuvela {

namespace {

enum class Rise { Strict, Level };  // each key above the one before it, or not below it

bool follows(int64_t key, int64_t before, Rise rise) { return rise == Rise::Strict ? key > before : key >= before; }

// Positions of the longest rising run of the keys; of equal runs, the one of earliest
// positions. First, from the right, the length of the longest run that starts at each
// key (heads[m] is the highest key that starts a run of m + 1 among those seen); then,
// from the left, the earliest key that still starts a run as long as the one wanted.
std::vector<std::size_t> longestRise(const std::vector<int64_t>& keys, Rise rise) {
    std::vector<std::size_t> runFrom(keys.size());
    std::vector<int64_t> heads;  // falling
    for (std::size_t i = keys.size(); i-- > 0;) {
        const int64_t key = keys[i];
        // The runs this key can stand in front of: those whose head follows it.
        const auto at = rise == Rise::Strict ? std::lower_bound(heads.begin(), heads.end(), key, std::greater<>())
                                             : std::upper_bound(heads.begin(), heads.end(), key, std::greater<>());
        runFrom[i] = static_cast<std::size_t>(at - heads.begin()) + 1;
        if (at == heads.end())
            heads.push_back(key);
        else
            *at = key;
    }
    std::vector<std::size_t> picked;
    picked.reserve(heads.size());
    std::size_t wanted = heads.size();
    for (std::size_t i = 0; i < keys.size() && wanted > 0; ++i) {
        if (runFrom[i] < wanted) continue;
        if (!picked.empty() && !follows(keys[i], keys[picked.back()], rise)) continue;
        picked.push_back(i);
        --wanted;
    }
    return picked;
}

}  // namespace

std::vector<std::size_t> DealChain::pick(std::span<const _tAcceptDailyHQ> records,
                                         const std::optional<_tAcceptDailyHQ>& after) {
    const int64_t volumeFloor = after ? after->acceptVol : 0;
    std::vector<std::size_t> above;
    above.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const _tAcceptDailyHQ& record = records[i];
        if (record.acceptVol > volumeFloor && (!after || record.time >= after->time)) above.push_back(i);
    }

    // Time first: equal times are allowed, so that step leaves out only records that go
    // back in time and never has to choose between a record and its equal. Then volume
    // among those left, where a tie is a repeat and only one of them may stay.
    std::vector<int64_t> keys(above.size());
    std::transform(above.begin(), above.end(), keys.begin(), [&](std::size_t i) { return records[i].time; });
    const std::vector<std::size_t> byTime = longestRise(keys, Rise::Level);

    keys.resize(byTime.size());
    std::transform(byTime.begin(), byTime.end(), keys.begin(),
                   [&](std::size_t k) { return records[above[k]].acceptVol; });
    const std::vector<std::size_t> byVolume = longestRise(keys, Rise::Strict);

    std::vector<std::size_t> picked(byVolume.size());
    std::transform(byVolume.begin(), byVolume.end(), picked.begin(), [&](std::size_t k) { return above[byTime[k]]; });
    return picked;
}

}  // namespace nuvela
