#pragma once
// Hash map from a code index to two small values: a hot one held in the hash slot next to
// its key, so the frequent lookup is one probe into a compact table, and a cold one kept at
// the same slot number in an array of its own, read only by the rarer lookups. (The
// catalogue's lookups: the first products of a code index.) Open addressing with linear
// probing over a power-of-two table at most 70 % full.
//
// A free slot holds the key kFreeKey; that one key lives in a slot of its own outside the
// table.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace nuvela {

template <class Hot, class Cold>
class CodeIndexTable {
    static_assert(std::is_trivially_copyable_v<Hot> && std::is_trivially_copyable_v<Cold>);

public:
    // Both values of one key.
    struct Values {
        Hot* hot;
        Cold* cold;
    };

    // Room for `count` keys; drops the entries (the table's memory is kept when it fits).
    void reserve(std::size_t count) {
        const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(16, count * 10 / 7 + 1));
        if (slots_.size() == capacity) {
            std::fill(slots_.begin(), slots_.end(), Slot{});
            std::fill(cold_.begin(), cold_.end(), Cold{});
        } else {
            slots_.assign(capacity, Slot{});
            cold_.assign(capacity, Cold{});
        }
        mask_ = capacity - 1;
        shift_ = 64 - std::countr_zero(capacity);
        size_ = 0;
        freeKey_ = FreeKeyEntry{};
    }
    // The values of the key; a key not yet held takes value-initialised ones.
    Values at(uint32_t key) {
        if (key == kFreeKey) {
            if (!freeKey_.held) ++size_;
            freeKey_.held = true;
            return {&freeKey_.hot, &freeKey_.cold};
        }
        if (slots_.empty() || (size_ + 1) * 10 > slots_.size() * 7) grow();
        for (std::size_t i = slotOf(key);; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (slot.key == kFreeKey) {
                slot.key = key;
                ++size_;
                return {&slot.hot, &cold_[i]};
            }
            if (slot.key == key) return {&slot.hot, &cold_[i]};
        }
    }
    // The hot value of the key, or nullptr.
    const Hot* findHot(uint32_t key) const {
        const std::size_t i = slotNumber(key);
        if (i == kFreeKeySlot) return &freeKey_.hot;
        return i == kNotFound ? nullptr : &slots_[i].hot;
    }
    // The cold value of the key, or nullptr.
    const Cold* findCold(uint32_t key) const {
        const std::size_t i = slotNumber(key);
        if (i == kFreeKeySlot) return &freeKey_.cold;
        return i == kNotFound ? nullptr : &cold_[i];
    }
    std::size_t size() const { return size_; }

private:
    static constexpr uint32_t kFreeKey = UINT32_MAX;
    static constexpr std::size_t kNotFound = SIZE_MAX;
    static constexpr std::size_t kFreeKeySlot = SIZE_MAX - 1;

    struct Slot {
        uint32_t key = kFreeKey;
        Hot hot{};
    };
    struct FreeKeyEntry {
        bool held = false;
        Hot hot{};
        Cold cold{};
    };
    std::size_t slotOf(uint32_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
    }
    std::size_t slotNumber(uint32_t key) const {
        if (key == kFreeKey) return freeKey_.held ? kFreeKeySlot : kNotFound;
        if (slots_.empty()) return kNotFound;
        for (std::size_t i = slotOf(key);; i = (i + 1) & mask_) {
            const uint32_t held = slots_[i].key;
            if (held == key) return i;
            if (held == kFreeKey) return kNotFound;
        }
    }
    void grow() {
        std::vector<Slot> oldSlots = std::move(slots_);
        std::vector<Cold> oldCold = std::move(cold_);
        const FreeKeyEntry freeKey = freeKey_;
        slots_.clear();
        cold_.clear();
        reserve(std::max<std::size_t>(16, oldSlots.size()));
        for (std::size_t i = 0; i < oldSlots.size(); ++i) {
            if (oldSlots[i].key == kFreeKey) continue;
            const Values values = at(oldSlots[i].key);
            *values.hot = oldSlots[i].hot;
            *values.cold = oldCold[i];
        }
        if (freeKey.held) {
            freeKey_ = freeKey;
            ++size_;
        }
    }

    std::vector<Slot> slots_;
    std::vector<Cold> cold_;  // by slot number
    FreeKeyEntry freeKey_;
    std::size_t mask_ = 0;
    int shift_ = 63;
    std::size_t size_ = 0;
};

}  // namespace nuvela
