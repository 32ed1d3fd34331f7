/*
 * Edits the series in place, testing or clamping signed counts and indices before they are cast to
 * size_t, where a negative would turn huge. Negative counts therefore act as zero. Reads that miss
 * end in readOutside, which bumps one counter shared by all series.
 */
#include "indicators/compute/NSIntArray.h"

#include <algorithm>

namespace nuvela {

std::atomic<uint64_t> NSIntArray::outsideReads{0};

void NSIntArray::addKLines(const int32_t* values, int32_t count)
{
    if (count <= 0)
        return;
    array.append(values, static_cast<size_t>(count));
}

void NSIntArray::insertItemAtIndex(int32_t value, int32_t index)
{
    if (array.empty()) {
        array.push_back(value);
        return;
    }
    // An index equal to the count passes and appends; replaceItem refuses it, having no element
    // there to overwrite.
    if (index < 0 || index > dataCount())
        return;
    array.insert(static_cast<size_t>(index), &value, 1);
}

void NSIntArray::insertKLines(const int32_t* values, int32_t count)
{
    if (count <= 0)
        return;
    array.insert(0, values, static_cast<size_t>(count));
}

void NSIntArray::replaceItem(int32_t value, int32_t index)
{
    if (index < 0 || index >= dataCount())
        return;
    array[static_cast<size_t>(index)] = value;
}

void NSIntArray::addArray(const NSIntArray& other)
{
    // Appending a series to itself reads the elements it had before the call (the array
    // copies values taken from itself before it grows).
    array.append(other.array.data(), other.array.size());
}

void NSIntArray::truncate(int32_t count)
{
    const size_t keep = static_cast<size_t>(std::max(count, 0));
    // Without this test a larger count would make resize lengthen the series.
    if (keep < array.size())
        array.resize(keep);
}

int32_t* NSIntArray::grow(int32_t count)
{
    const size_t start = array.size();
    array.resize(start + static_cast<size_t>(std::max(count, 0)));
    // Computed after resize, which may move the storage.
    return array.data() + start;
}

int32_t* NSIntArray::rewriteFrom(int32_t from, int32_t count)
{
    const size_t size = static_cast<size_t>(std::max(count, 0));
    // With 10 elements, from 8 and count 5, start is 5: the pointer is the new end, with nothing
    // left to rewrite.
    const size_t start = std::min({static_cast<size_t>(std::max(from, 0)), array.size(), size});
    array.resize(size);
    return array.data() + start;
}

void NSIntArray::reserve(int32_t count)
{
    if (count > 0)
        array.reserve(static_cast<size_t>(count));
}

uint64_t NSIntArray::outOfRangeReads()
{
    return outsideReads.load(std::memory_order_relaxed);
}

void NSIntArray::resetOutOfRangeReads()
{
    outsideReads.store(0, std::memory_order_relaxed);
}

int32_t NSIntArray::readOutside()
{
    // Relaxed order suffices: the counter publishes no other data, and concurrent increments are
    // still all counted.
    outsideReads.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

}  // namespace nuvela
