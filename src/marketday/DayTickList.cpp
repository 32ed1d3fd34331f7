#include "marketday/DayTickList.h"

#include "marketday/DealChain.h"

#include <algorithm>

namespace nuvela {

namespace {

bool isReferenceRecord(const _tAcceptDailyHQ& record) { return record.acceptVol == 0; }

}  // namespace

void DayTickList::load(const std::vector<_tAcceptDailyHQ>& records, int32_t offset) {
    clear();
    mLoaded = true;
    std::span<const _tAcceptDailyHQ> answer(records);
    if (offset == 0) takeReferenceRecord(answer);
    if (!answer.empty() && answer.back().newPrice == 0) answer = answer.first(answer.size() - 1);
    // Room for the pushes that follow, allocated now rather than on the first of them.
    mTicks.reserve(answer.size() + kPushRoom);
    appendPage(answer);
}

// The first record without day volume. Where it belongs, in front, the deals follow it;
// anywhere else the chain leaves it out, as it adds no volume.
void DayTickList::takeReferenceRecord(std::span<const _tAcceptDailyHQ>& answer) {
    const auto reference = std::find_if(answer.begin(), answer.end(), isReferenceRecord);
    if (reference == answer.end()) return;
    mReference = *reference;
    if (reference == answer.begin()) answer = answer.subspan(1);
}

// The run over the latest page's deals and a page that rises on from the newest deal is all
// of them: the page goes in as it stands, and whether it rose is seen as it goes in (a day's
// answer is read once). A page that did not rise is taken back out.
bool DayTickList::appendRising(std::span<const _tAcceptDailyHQ> records) {
    const std::size_t before = mTicks.size();
    if (!mTicks.append(records)) {
        mTicks.truncate(before);
        return false;
    }
    mPageStart = before;
    return true;
}

void DayTickList::appendPage(std::span<const _tAcceptDailyHQ> records) {
    if (appendRising(records)) return;
    // The latest page's deals, then this page's records: the run is picked over both. With
    // no deal of a page held (the first page of a day) the records are picked where they
    // lie: a copy of a busy day's answer would be megabytes made and freed at every load.
    const std::size_t held = mTicks.size() - mPageStart;
    std::vector<_tAcceptDailyHQ> joined;
    std::span<const _tAcceptDailyHQ> candidates = records;
    if (held > 0) {
        joined.reserve(held + records.size());
        for (std::size_t i = mPageStart; i < mTicks.size(); ++i) joined.push_back(mTicks[i]);
        joined.insert(joined.end(), records.begin(), records.end());
        candidates = joined;
    }
    const std::optional<_tAcceptDailyHQ> before =
        mPageStart == 0 ? std::nullopt : std::optional<_tAcceptDailyHQ>(mTicks[mPageStart - 1]);
    const std::vector<std::size_t> picked = DealChain::pick(candidates, before);

    // The held deals the run keeps from the first on stay where they are; from the first
    // one it leaves out, the list is rebuilt.
    std::size_t kept = 0;
    while (kept < picked.size() && kept < held && picked[kept] == kept) ++kept;
    if (kept < held) mTicks.truncate(mPageStart + kept);
    mPageStart = mTicks.size();
    for (std::size_t k = kept; k < picked.size(); ++k) {
        if (picked[k] < held) mPageStart = mTicks.size() + 1;  // a held deal is not revised twice
        mTicks.push_back(candidates[picked[k]]);
    }
}

bool DayTickList::addsVolume(const _tAcceptDailyHQ& tick) const {
    const int64_t last = mTicks.empty() ? 0 : mTicks.back().acceptVol;
    return tick.acceptVol - last > 0;
}

bool DayTickList::append(const _tAcceptDailyHQ& tick) {
    mPageStart = mTicks.size();
    if (!addsVolume(tick)) return false;
    mTicks.push_back(tick);
    mPageStart = mTicks.size();
    return true;
}

bool DayTickList::joinHeld(HeldDeals& held) {
    const HeldDeals::Behind behind = held.takeBehind(mTicks.empty() ? 0 : mTicks.back().acceptVol);
    if (!behind.whole) {
        clear();
        return false;
    }
    for (const _tAcceptDailyHQ& deal : behind.deals) append(deal);
    return true;
}

void DayTickList::clear() {
    mLoaded = false;
    mReference.reset();
    mTicks.clear();
    mPageStart = 0;
}

}  // namespace nuvela
