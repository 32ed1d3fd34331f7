#include "marketday/CompactDeals.h"

#include <algorithm>
#include <cstddef>

#include <limits>
#include <type_traits>

#if defined(__SSE2__) && !defined(NUVELA_SCALAR_DEAL_PACKING)
#define NUVELA_SSE2_DEAL_PACKING 1
#include <emmintrin.h>
#endif

namespace nuvela {

namespace {

// In unsigned arithmetic: one comparison, no branch.
bool fits32(int64_t value) { return static_cast<uint64_t>(value) + 0x8000'0000u <= 0xFFFF'FFFFu; }

}  // namespace

inline bool CompactDeals::packs(const _tAcceptDailyHQ& deal) const {
    return packsFrom(deal, size_ == 0 ? deal.time : timeBase_);
}

inline bool CompactDeals::timeFitsFrom(const _tAcceptDailyHQ& deal, int64_t base) {
    // The difference in unsigned arithmetic: a hostile time must not overflow it.
    const auto offset = static_cast<int64_t>(static_cast<uint64_t>(deal.time) - static_cast<uint64_t>(base));
    return ((deal.time >= base) == (offset >= 0)) & fits32(offset) & (offset != kWide);
}

inline bool CompactDeals::packsFrom(const _tAcceptDailyHQ& deal, int64_t base) {
    // Every field tested (&, not &&): a deal nearly always packs, and tests that do not
    // branch cost less than tests that stop early.
    return timeFitsFrom(deal, base) & fits32(deal.HoldVol) & fits32(deal.newPrice) & fits32(deal.avPriceDif) &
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

bool CompactDeals::append(std::span<const _tAcceptDailyHQ> deals) {
    if (deals.empty()) return true;
    Rise rise{0, std::numeric_limits<int64_t>::min(), true};
    if (size_ == 0) {
        timeBase_ = deals.front().time;
    } else {
        const _tAcceptDailyHQ newest = back();
        rise = {newest.acceptVol, newest.time, true};
    }
    reserve(size_ + deals.size());
    const int64_t base = timeBase_;
    std::size_t at = size_;
    const _tAcceptDailyHQ* from = deals.data();
    const _tAcceptDailyHQ* const last = from + deals.size();
    while (from != last) {
        const std::size_t count = std::min<std::size_t>(kBlock - at % kBlock, static_cast<std::size_t>(last - from));
        packRun(from, count, base, blocks_[at / kBlock].get() + at % kBlock, at, rise);
        from += count;
        at += count;
    }
    size_ = at;
    return rise.holds;
}

// A run within one block, written without a branch per deal and four stores a deal: the
// seven 64-bit fields that follow the day volume are narrowed four at a time in vector
// registers. Whether every field fits is gathered across the run (a field fits 32 bits
// when its high half is the sign of its low half); a deal that does not pack, nearly never
// seen, is found and marked wide afterwards. Whether the deals rise is gathered the same
// way; the times of deals that rise lie between the run's first and last, so when those two
// fit all do, and the times of a run that does not rise are looked at one by one after it.
void CompactDeals::packRun(const _tAcceptDailyHQ* from, std::size_t count, int64_t base, Packed* to,
                           std::size_t firstIndex, Rise& rise) {
    uint64_t fallsBack = 0;
    int64_t volume = rise.volume;
    int64_t time = rise.time;
    const auto follow = [&](const _tAcceptDailyHQ& deal) {
        fallsBack |= static_cast<uint64_t>(deal.acceptVol <= volume) | static_cast<uint64_t>(deal.time < time);
        volume = deal.acceptVol;
        time = deal.time;
    };
    const auto noteRise = [&] { rise = {volume, time, rise.holds && fallsBack == 0}; };
#ifndef NUVELA_SSE2_DEAL_PACKING
    // Without SSE2: each deal packed on its own, the same slots as below.
    for (std::size_t i = 0; i < count; ++i) {
        const _tAcceptDailyHQ& deal = from[i];
        follow(deal);
        to[i].acceptVol = deal.acceptVol;
        if (!packsFrom(deal, base)) {
            to[i].time = kWide;
            wide_.emplace_back(firstIndex + i, deal);
            continue;
        }
        to[i].holdVol = static_cast<int32_t>(deal.HoldVol);
        to[i].newPrice = static_cast<int32_t>(deal.newPrice);
        to[i].avPriceDif = static_cast<int32_t>(deal.avPriceDif);
        to[i].buyPriceDif = static_cast<int32_t>(deal.buyPriceDif);
        to[i].sellPriceDif = static_cast<int32_t>(deal.sellPriceDif);
        to[i].buyVol = static_cast<int32_t>(deal.buyVol);
        to[i].sellVol = static_cast<int32_t>(deal.sellVol);
        to[i].time = static_cast<int32_t>(deal.time - base);
    }
    noteRise();
#else
    static_assert(offsetof(_tAcceptDailyHQ, HoldVol) == 16 && offsetof(_tAcceptDailyHQ, avPriceDif) == 32 &&
                  offsetof(_tAcceptDailyHQ, sellPriceDif) == 48 && offsetof(_tAcceptDailyHQ, buyVol) == 56 &&
                  offsetof(_tAcceptDailyHQ, sellVol) == 64);
    static_assert(offsetof(Packed, holdVol) == 8 && offsetof(Packed, sellPriceDif) == 24 &&
                  offsetof(Packed, time) == 36);
    // The 32-bit lanes `order` picks from two pairs of 64-bit fields.
    const auto pick = [](__m128i first, __m128i second, auto order) {
        return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(first), _mm_castsi128_ps(second), decltype(order)::value));
    };
    const auto load = [](const _tAcceptDailyHQ& deal, std::size_t offset) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(reinterpret_cast<const char*>(&deal) + offset));
    };
    using Lows = std::integral_constant<int, _MM_SHUFFLE(2, 0, 2, 0)>;
    using Highs = std::integral_constant<int, _MM_SHUFFLE(3, 1, 3, 1)>;
    // The fourth lane is the buy volume again, overwritten by the time just after.
    using LowsOfLast = std::integral_constant<int, _MM_SHUFFLE(0, 2, 2, 0)>;
    using HighsOfLast = std::integral_constant<int, _MM_SHUFFLE(1, 3, 3, 1)>;
    __m128i beyond = _mm_setzero_si128();
    for (std::size_t i = 0; i < count; ++i) {
        const _tAcceptDailyHQ& deal = from[i];
        follow(deal);
        const __m128i holdAndPrice = load(deal, 16);
        const __m128i differences = load(deal, 32);
        const __m128i sellAndBuyVol = load(deal, 48);
        const __m128i volumes = load(deal, 56);
        const __m128i lows = pick(holdAndPrice, differences, Lows{});
        const __m128i lastLows = pick(sellAndBuyVol, volumes, LowsOfLast{});
        beyond = _mm_or_si128(beyond, _mm_xor_si128(pick(holdAndPrice, differences, Highs{}), _mm_srai_epi32(lows, 31)));
        beyond = _mm_or_si128(beyond,
                              _mm_xor_si128(pick(sellAndBuyVol, volumes, HighsOfLast{}), _mm_srai_epi32(lastLows, 31)));
        const auto offset = static_cast<int64_t>(static_cast<uint64_t>(deal.time) - static_cast<uint64_t>(base));

        auto* slot = reinterpret_cast<char*>(&to[i]);
        to[i].acceptVol = deal.acceptVol;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(slot + 8), lows);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(slot + 24), lastLows);
        to[i].time = static_cast<int32_t>(offset);
    }
    noteRise();
    const bool fieldsFit = _mm_movemask_epi8(_mm_cmpeq_epi32(beyond, _mm_setzero_si128())) == 0xFFFF;
    const bool timesFit = fallsBack == 0 && timeFitsFrom(from[0], base) && timeFitsFrom(from[count - 1], base);
    if (fieldsFit && timesFit) return;
    for (std::size_t i = 0; i < count; ++i) {
        if (packsFrom(from[i], base)) continue;
        to[i].time = kWide;
        wide_.emplace_back(firstIndex + i, from[i]);
    }
#endif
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

void CompactDeals::truncate(std::size_t count) {
    if (count == 0) {
        clear();
        return;
    }
    if (count >= size_) return;
    wide_.erase(std::lower_bound(wide_.begin(), wide_.end(), count,
                                 [](const auto& kept, std::size_t at) { return kept.first < at; }),
                wide_.end());
    size_ = count;
}

void CompactDeals::reserve(std::size_t count) {
    // A block is allocated zeroed, so its pages are in place before the first deal lands.
    while (blocks_.size() * kBlock < count) blocks_.push_back(std::make_unique<Packed[]>(kBlock));
}

}  // namespace nuvela
