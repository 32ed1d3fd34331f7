#pragma once
// NSIntArray: the growable series of 32-bit signed integers that every computed chart line
// and every formula temporary is made of.
//
// The values are held in an AppendArray: a line extended bar by bar (a live chart) never
// copies its history and takes no page fault, the first bar after a loaded history included.
//
// Reads are forgiving: an index outside the series (negative ones included) reads as 0.
// Callers rely on it where a line was never filled or a window is empty, so it is part of
// the contract. Such reads are not logged; they are counted in a process-wide counter that
// tests use to check that a normal computation never reads outside its inputs.
#include "platform/AppendArray.h"

#include <atomic>
#include <cstdint>

namespace nuvela {

class NSIntArray {
public:
    NSIntArray() = default;

    // Appends values[0] .. values[count-1]; a count of 0 or below appends nothing.
    void addKLines(const int32_t* values, int32_t count);
    // Inserts value so that it stands at index; an empty series appends it whatever the
    // index. An index outside 0 .. count changes nothing.
    void insertItemAtIndex(int32_t value, int32_t index);
    // Puts values[0] .. values[count-1] in front of the existing elements, in their order.
    void insertKLines(const int32_t* values, int32_t count);
    int32_t dataCount() const { return static_cast<int32_t>(array.size()); }
    void addKLine(int32_t value) { array.push_back(value); }
    int32_t getIntAtIndex(int32_t index) const
    {
        // Compared as unsigned, so a negative index is outside too.
        if (static_cast<uint32_t>(index) < array.size())
            return array[static_cast<uint32_t>(index)];
        return readOutside();
    }
    // Overwrites the element at index; an index outside the series changes nothing.
    void replaceItem(int32_t value, int32_t index);
    void addArray(const NSIntArray& other);
    const AppendArray<int32_t>& getArray() const { return array; }
    void clean() { array.clear(); }

    // For the formula functions, which rebuild a series from some index on: keeps the first
    // count elements (all of them when count is not below the current count).
    void truncate(int32_t count);
    // See AppendArray::prefetchEnd: for a computation about to extend the series.
    void prefetchEnd() const { array.prefetchEnd(); }
    void reserve(int32_t count);
    // For the formula functions, which write a block of results in place: appends count
    // zeros and returns where they start (valid until the series changes size again).
    int32_t* grow(int32_t count);
    // For a computation that rewrites the series from index `from` on: keeps the first
    // `from` elements, makes the count `count` and returns where element `from` stands. The
    // elements from there on hold whatever they held (0 where the series grew) and are for
    // the caller to overwrite; a recomputation of an unchanged length writes no element
    // twice. from is cut to 0 .. min(current count, count); a negative count empties it.
    int32_t* rewriteFrom(int32_t from, int32_t count);

    // Number of reads outside a series since the last reset, over all series.
    static uint64_t outOfRangeReads();
    static void resetOutOfRangeReads();

private:
    static int32_t readOutside();

    AppendArray<int32_t> array;
    static std::atomic<uint64_t> outsideReads;
};

}  // namespace nuvela
