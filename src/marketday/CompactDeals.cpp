#include "marketday/CompactDeals.h"

#include <algorithm>
#include <limits>

namespace nuvela {

namespace {

// In unsigned arithmetic: one comparison, no branch.
bool fits32(int64_t value) { return static_cast<uint64_t>(value) + 0x8000'0000u <= 0xFFFF'FFFFu; }

}  // namespace

inline bool CompactDeals::packs(const _tAcceptDailyHQ& deal) const {
    return packsFrom(deal, size_ == 0 ? deal.time : timeBase_);
}

inline bool CompactDeals::packsFrom(const _tAcceptDailyHQ& deal, int64_t base) {
    // The difference in unsigned arithmetic: a hostile time must not overflow it.
    const auto offset = static_cast<int64_t>(static_cast<uint64_t>(deal.time) - static_cast<uint64_t>(base));
    const bool timeFits = ((deal.time >= base) == (offset >= 0)) & fits32(offset) & (offset != kWide);
    // Every field tested (&, not &&): a deal nearly always packs, and tests that do not
    // branch cost less than tests that stop early.
    return timeFits & fits32(deal.HoldVol) & fits32(deal.newPrice) & fits32(deal.avPriceDif) &
           fits32(deal.buyPriceDif) & fits32(deal.sellPriceDif) & fits32(deal.buyVol) & fits32(deal.sellVol);
}

void CompactDeals::push_back(const _tAcceptDailyHQ& deal) {
    if (size_ == 0) timeBase_ = deal.time;
    if (size_ == blocks_.size() * kBlock) reserve(size_ + 1);
    Packed& slot = blocks_[size_ / kBlock][size_ % kBlock];
    slot.acceptVol = deal.acceptVol;
    if (packs(deal)) {
        slot.time = static_cast<int32_t>(deal.time - timeBase_);
        slot.holdVol = static_cast<int32_t>(deal.HoldVol);
        slot.newPrice = static_cast<int32_t>(deal.newPrice);
        slot.avPriceDif = static_cast<int32_t>(deal.avPriceDif);
        slot.buyPriceDif = static_cast<int32_t>(deal.buyPriceDif);
        slot.sellPriceDif = static_cast<int32_t>(deal.sellPriceDif);
        slot.buyVol = static_cast<int32_t>(deal.buyVol);
        slot.sellVol = static_cast<int32_t>(deal.sellVol);
    } else {
        slot.time = kWide;
        wide_.emplace_back(size_, deal);
    }
    ++size_;
}

void CompactDeals::append(std::span<const _tAcceptDailyHQ> deals) {
    if (deals.empty()) return;
    if (size_ == 0) timeBase_ = deals.front().time;
    reserve(size_ + deals.size());
    // Filled block by block from locals: the stores into a block cannot be taken for
    // changes of the list's own fields, which a deal at a time reloads after every store.
    const int64_t base = timeBase_;
    std::size_t at = size_;
    for (const _tAcceptDailyHQ& deal : deals) {
        Packed& slot = blocks_[at / kBlock][at % kBlock];
        slot.acceptVol = deal.acceptVol;
        if (packsFrom(deal, base)) {
            slot.time = static_cast<int32_t>(deal.time - base);
            slot.holdVol = static_cast<int32_t>(deal.HoldVol);
            slot.newPrice = static_cast<int32_t>(deal.newPrice);
            slot.avPriceDif = static_cast<int32_t>(deal.avPriceDif);
            slot.buyPriceDif = static_cast<int32_t>(deal.buyPriceDif);
            slot.sellPriceDif = static_cast<int32_t>(deal.sellPriceDif);
            slot.buyVol = static_cast<int32_t>(deal.buyVol);
            slot.sellVol = static_cast<int32_t>(deal.sellVol);
        } else {
            slot.time = kWide;
            wide_.emplace_back(at, deal);
        }
        ++at;
    }
    size_ = at;
}

const _tAcceptDailyHQ& CompactDeals::wideAt(std::size_t index) const {
    const auto found = std::lower_bound(wide_.begin(), wide_.end(), index,
                                        [](const auto& kept, std::size_t at) { return kept.first < at; });
    return found->second;
}

_tAcceptDailyHQ CompactDeals::operator[](std::size_t index) const {
    const Packed& packed = slot(index);
    if (packed.time == kWide) return wideAt(index);
    return {timeBase_ + packed.time, packed.acceptVol,   packed.holdVol, packed.newPrice, packed.avPriceDif,
            packed.buyPriceDif,      packed.sellPriceDif, packed.buyVol,  packed.sellVol};
}

bool operator==(const CompactDeals& a, const CompactDeals& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool operator==(const CompactDeals& a, const std::vector<_tAcceptDailyHQ>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

void CompactDeals::clear() {
    // The blocks stay for the deals that follow (a day loaded again fills them without
    // allocating or zeroing a block); the largest day held is what they can come to.
    wide_.clear();
    size_ = 0;
    timeBase_ = 0;
}

void CompactDeals::reserve(std::size_t count) {
    // A block is allocated zeroed, so its pages are in place before the first deal lands.
    while (blocks_.size() * kBlock < count) blocks_.push_back(std::make_unique<Packed[]>(kBlock));
}

}  // namespace nuvela
