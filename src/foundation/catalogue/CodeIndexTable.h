#pragma once
// Hash map from a code index to a small value held in the table itself (the catalogue's
// lookups: the first products of a code index), so a lookup is one probe and a rebuild
// writes one table. Open addressing with linear probing over a power-of-two table at most
// 70 % full.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace nuvela {

template <class Value>
class CodeIndexTable {
    static_assert(std::is_trivially_copyable_v<Value>);

public:
    // Room for `count` keys; drops the entries (the table's memory is kept when it fits).
    void reserve(std::size_t count) {
        const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(16, count * 10 / 7 + 1));
        if (slots_.size() == capacity)
            std::fill(slots_.begin(), slots_.end(), Slot{});
        else
            slots_.assign(capacity, Slot{});
        mask_ = capacity - 1;
        shift_ = 64 - std::countr_zero(capacity);
        size_ = 0;
    }
    // The value of the key; a key not yet held takes a value-initialised one.
    Value& at(uint32_t key) {
        if (slots_.empty() || (size_ + 1) * 10 > slots_.size() * 7) grow();
        for (std::size_t i = slotOf(key);; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (!slot.used) {
                slot = Slot{key, true, Value{}};
                ++size_;
                return slot.value;
            }
            if (slot.key == key) return slot.value;
        }
    }
    // The value of the key, or nullptr.
    const Value* find(uint32_t key) const {
        if (slots_.empty()) return nullptr;
        for (std::size_t i = slotOf(key);; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (!slot.used) return nullptr;
            if (slot.key == key) return &slot.value;
        }
    }
    std::size_t size() const { return size_; }

private:
    struct Slot {
        uint32_t key = 0;
        bool used = false;
        Value value{};
    };
    std::size_t slotOf(uint32_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.clear();
        reserve(std::max<std::size_t>(16, old.size()));
        for (const Slot& slot : old) {
            if (slot.used) at(slot.key) = slot.value;
        }
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    int shift_ = 63;
    std::size_t size_ = 0;
};

}  // namespace nuvela
