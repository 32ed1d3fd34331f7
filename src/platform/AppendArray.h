#pragma once
// A contiguous array made for appending to: growing never copies what it holds, and an
// append never touches memory for the first time.
//
// Whenever it has to grow it takes room for kRoom elements more than it was asked for, and
// touches that room at once (its pages are faulted in then), so the appends that fill the
// room allocate nothing, copy nothing and take no page fault. Elements added in bulk (a
// history, in one go or in parts) always leave kRoom of room after them, so the bars that
// follow a history live find room, and the first of them costs what any other does. A large
// array (from AppendStorage::kMapBytes on) lives in memory mapped for it alone, with address
// space reserved after it to grow into in place (see AppendStorage::grow): its elements are
// never copied. A small one grows by realloc, which copies at most that much. The mapping
// is Linux's (mremap); on another system every array grows by realloc, copying as it grows.
//
// Elements are trivially copyable; new ones are value-initialised (zero for plain records).
// The array reads as a std::vector where one is wanted: it compares with one and converts
// to one (a copy). As a std::vector's, a call that would hold more than max_size() elements
// throws std::length_error and changes nothing; memory that cannot be had throws
// std::bad_alloc.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace nuvela {

// The memory of AppendArray, in bytes.
class AppendStorage {
public:
    // A block of this many bytes or more is mapped for its array alone.
    static constexpr std::size_t kMapBytes = 128 * 1024;

    struct Block {
        std::byte* data = nullptr;
        std::size_t bytes = 0;     // usable bytes, in place: a mapped block's whole pages
        std::size_t reserved = 0;  // a mapped block's address space, from data (at least bytes)
    };

    // Makes `block` at least `bytes` long, keeping its first `used` bytes, every byte after
    // them touched. A mapped block grows into the address space it reserved, which holds no
    // memory and is inaccessible until the block grows into it (a new block's reserve is
    // not even counted as committed under strict accounting); when that is used up the
    // block is moved by its page tables, at a cost in proportion to its size, to where it
    // reserves twice as much: once a doubling, however it grows. Throws std::bad_alloc,
    // `block` still whole: as long as before and holding what it held, perhaps moved or with
    // less reserved after it.
    static void grow(Block& block, std::size_t used, std::size_t bytes);
    static void release(Block block) noexcept;

    // The bytes the arrays of this process hold, mapped or allocated (memory benchmarks
    // that count the heap through operator new add these).
    static int64_t bytesHeld();

    // What AppendArray throws for a call beyond its max_size(): std::length_error.
    [[noreturn]] static void throwTooLong();

private:
    static void larger(Block& block, std::size_t used, std::size_t bytes);
};

template <class T>
class AppendArray {
    static_assert(std::is_trivially_copyable_v<T>, "elements are moved as bytes");
    static_assert(alignof(T) <= alignof(std::max_align_t));

public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = T*;
    using const_iterator = const T*;

    // Elements of room taken whenever the array grows: about a week of one-minute bars.
    static constexpr std::size_t kRoom = 4096;

    AppendArray() = default;
    AppendArray(std::initializer_list<T> values) { append(values.begin(), values.size()); }
    AppendArray(const AppendArray& other) { append(other.data(), other.size()); }
    AppendArray(AppendArray&& other) noexcept
        : block_(std::exchange(other.block_, {})), size_(std::exchange(other.size_, 0)) {}
    AppendArray& operator=(const AppendArray& other) {
        if (this != &other) assign(other.begin(), other.end());
        return *this;
    }
    AppendArray& operator=(AppendArray&& other) noexcept {
        std::swap(block_, other.block_);
        std::swap(size_, other.size_);
        return *this;
    }
    ~AppendArray() { AppendStorage::release(block_); }

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return block_.bytes / sizeof(T); }
    // The most elements an array may hold: their bytes must count in a std::ptrdiff_t.
    static constexpr std::size_t max_size() { return std::numeric_limits<std::ptrdiff_t>::max() / sizeof(T); }
    bool empty() const { return size_ == 0; }
    T* data() { return reinterpret_cast<T*>(block_.data); }
    const T* data() const { return reinterpret_cast<const T*>(block_.data); }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[size_ - 1]; }
    const T& back() const { return data()[size_ - 1]; }

    // Asks for the cache lines where the last element and the next one to come start, so
    // that the misses of the several arrays an append is about to touch overlap instead of
    // following one another (after a long history was loaded they are all out of the
    // caches). A hint only: reads nothing, changes nothing, safe on an empty array.
    void prefetchEnd() const {
        if (size_ > 0) __builtin_prefetch(data() + size_ - 1, 1, 3);
        if (size_ < capacity()) __builtin_prefetch(data() + size_, 1, 3);
    }
    // Capacity for at least `count` elements (no room added: the caller knows its need).
    void reserve(std::size_t count) {
        if (count > capacity()) growTo(count, 0);
    }
    // Capacity for `count` elements more; growing for them, the array takes its room too.
    void makeRoom(std::size_t count) { roomFor(sizeWith(count)); }
    void push_back(const T& value) {
        const T copy = value;  // the value may be one of the elements
        if (size_ == capacity()) growTo(size_ + 1, kRoom);
        data()[size_++] = copy;
    }
    void append(const T* values, std::size_t count) { insert(size_, values, count); }
    // Puts `count` values before element `at` (at most size()).
    void insert(std::size_t at, const T* values, std::size_t count) {
        if (count == 0) return;
        const std::size_t grown = sizeWith(count);
        if (values >= begin() && values < end()) {  // from itself: taken before anything moves
            const std::vector<T> copy(values, values + count);
            insert(at, copy.data(), count);
            return;
        }
        roomFor(grown);
        std::memmove(data() + at + count, data() + at, (size_ - at) * sizeof(T));
        std::memcpy(data() + at, values, count * sizeof(T));
        size_ += count;
    }
    void assign(const T* first, const T* last) {
        size_ = 0;
        append(first, static_cast<std::size_t>(last - first));
    }
    // New elements are value-initialised.
    void resize(std::size_t count) {
        roomFor(count);
        if (count == size_ + 1)
            data()[size_] = T{};  // a live append: no call into memset, whose code may be cold
        else if (count > size_)
            std::fill(data() + size_, data() + count, T{});
        size_ = count;
    }
    // Keeps the memory for what follows.
    void clear() { size_ = 0; }

    operator std::span<const T>() const { return {data(), size_}; }
    operator std::vector<T>() const { return std::vector<T>(begin(), end()); }

    friend bool operator==(const AppendArray& a, const AppendArray& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const AppendArray& a, const std::vector<T>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    // Capacity for `count` elements in all. One element more grows a full array by its
    // room. More at once (bulk) leave at least kRoom of room after them; growing for them
    // takes twice that, so that bulk additions in small parts grow the array once per kRoom
    // elements, not at each part.
    void roomFor(std::size_t count) {
        if (count > capacity()) {
            growTo(count, kRoom);
        } else if (count > size_ + 1 && count + kRoom > capacity()) {  // count is at most max_size()
            growTo(count, 2 * kRoom);
        }
    }
    // The size after `count` elements more.
    std::size_t sizeWith(std::size_t count) const {
        if (count > max_size() - size_) AppendStorage::throwTooLong();
        return size_ + count;
    }
    // Capacity for `count` elements and `room` more, as much of the room as max_size() leaves.
    void growTo(std::size_t count, std::size_t room) {
        if (count > max_size()) AppendStorage::throwTooLong();
        const std::size_t total = count + std::min(room, max_size() - count);
        AppendStorage::grow(block_, size_ * sizeof(T), total * sizeof(T));
    }

    AppendStorage::Block block_;
    std::size_t size_ = 0;
};

// For a std::vector that has to stay one (its callers hold it as one): room for `room`
// elements more, taken when it has less and touched, so that the push_backs that fill it
// neither reallocate nor fault in a page. Growing costs a copy of what it holds: keep room
// where the whole vector was just made anyway (a history loaded, a series rebuilt).
template <class T>
void keepRoomAhead(std::vector<T>& vector, std::size_t room = AppendArray<T>::kRoom) {
    static_assert(std::is_trivially_copyable_v<T>);
    const std::size_t size = vector.size();
    if (vector.capacity() - size >= room) return;
    vector.reserve(size + room);
    vector.resize(size + room);  // writes the room once: its pages are in place from now on
    vector.resize(size);
}

}  // namespace nuvela
