#pragma once
// The day's deals held compactly, for every page that lists or draws them (the detail
// panel's tick table, the per-price and statistics pages, the tick chart): a busy day under
// a flood of pushes holds hundreds of thousands of them. A deal whose fields fit 32 bits (its time as seconds after the first
// deal's) takes 40 bytes instead of 72; a deal with a field beyond that (a hostile or
// broken record) is kept whole on the side, so every deal reads back exactly as it was
// given. The deals sit in fixed blocks allocated (and touched) whole, so the list never
// copies itself as it grows and a push never faults in a fresh page of a grown copy.
//
// Reads give whole records by value, in order, like a vector of them: size(), [i],
// front(), back() and iteration; volumeAt(i) and priceAt(i) read one field without making
// the record (a chart walks tens of thousands of deals a paint). The deals compare with,
// and convert to, a std::vector of records.
#include "quote/messages/TAcceptDailyHQ.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace nuvela {

class CompactDeals {
public:
    static constexpr std::size_t kBlock = 2048;  // deals a block holds

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = _tAcceptDailyHQ;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = _tAcceptDailyHQ;

        const_iterator() = default;
        const_iterator(const CompactDeals* deals, std::size_t at) : deals_(deals), at_(at) {}
        _tAcceptDailyHQ operator*() const { return (*deals_)[at_]; }
        _tAcceptDailyHQ operator[](difference_type n) const { return (*deals_)[at_ + static_cast<std::size_t>(n)]; }
        const_iterator& operator++() { ++at_; return *this; }
        const_iterator operator++(int) { const_iterator before = *this; ++at_; return before; }
        const_iterator& operator--() { --at_; return *this; }
        const_iterator operator--(int) { const_iterator before = *this; --at_; return before; }
        const_iterator& operator+=(difference_type n) { at_ += static_cast<std::size_t>(n); return *this; }
        const_iterator& operator-=(difference_type n) { at_ -= static_cast<std::size_t>(n); return *this; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.at_) - static_cast<difference_type>(b.at_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.at_ <=> b.at_; }

    private:
        const CompactDeals* deals_ = nullptr;
        std::size_t at_ = 0;
    };

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    _tAcceptDailyHQ operator[](std::size_t index) const;
    // The day volume of deal `index` (kept whole in every deal).
    int64_t volumeAt(std::size_t index) const { return slot(index).acceptVol; }
    int64_t priceAt(std::size_t index) const {
        const Packed& packed = slot(index);
        return packed.time == kWide ? wideAt(index).newPrice : packed.newPrice;
    }
    _tAcceptDailyHQ front() const { return (*this)[0]; }
    _tAcceptDailyHQ back() const { return (*this)[size_ - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

    // The same deals in the same order.
    friend bool operator==(const CompactDeals& a, const CompactDeals& b);
    friend bool operator==(const CompactDeals& a, const std::vector<_tAcceptDailyHQ>& b);
    operator std::vector<_tAcceptDailyHQ>() const { return {begin(), end()}; }

    void push_back(const _tAcceptDailyHQ& deal);
    // The same as push_back of each in turn, a block at a time (a day's answer is taken so).
    // Returns whether the deals rise on from the newest held (from nothing when none is):
    // each adds day volume to the one before it and none goes back in time. Seen while
    // packing, so a day's answer is read once.
    bool append(std::span<const _tAcceptDailyHQ> deals);
    // Forgets the deals and keeps the blocks for those that follow.
    void clear();
    // Keeps the first `count` deals (all when there are no more) and the blocks.
    void truncate(std::size_t count);
    // Allocates the blocks for `count` deals now, so that many arrive without an allocation.
    void reserve(std::size_t count);

private:
    // A deal in 40 bytes; `time` kWide marks one kept whole in wide_.
    // The fields in the record's order, the time last: a day's answer is packed four
    // narrowed fields at a time.
    struct Packed {
        int64_t acceptVol;
        int32_t holdVol;
        int32_t newPrice;
        int32_t avPriceDif;
        int32_t buyPriceDif;
        int32_t sellPriceDif;
        int32_t buyVol;
        int32_t sellVol;
        int32_t time;  // seconds after timeBase_
    };
    static constexpr int32_t kWide = INT32_MIN;

    bool packs(const _tAcceptDailyHQ& deal) const;
    static bool packsFrom(const _tAcceptDailyHQ& deal, int64_t base);
    static bool timeFitsFrom(const _tAcceptDailyHQ& deal, int64_t base);
    // Where a run of deals must start to rise on, and whether the deals so far did.
    struct Rise {
        int64_t volume;
        int64_t time;
        bool holds;
    };
    void packRun(const _tAcceptDailyHQ* from, std::size_t count, int64_t base, Packed* to, std::size_t firstIndex,
                 Rise& rise);
    const Packed& slot(std::size_t index) const { return blocks_[index / kBlock][index % kBlock]; }
    const _tAcceptDailyHQ& wideAt(std::size_t index) const;

    std::vector<std::unique_ptr<Packed[]>> blocks_;
    std::size_t size_ = 0;
    int64_t timeBase_ = 0;
    std::vector<std::pair<std::size_t, _tAcceptDailyHQ>> wide_;  // by index, ascending
};

}  // namespace nuvela
