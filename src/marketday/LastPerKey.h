#pragma once
// Puts records in the order of a key (a bar's time, a record's minute) and keeps one record
// per key: of the records of one key, the later given, which a server that sent a record
// twice sent in its newer state. The records of one key keep the order they were given in,
// so "later" is the server's order, not an accident of sorting.
#include <algorithm>
#include <vector>

namespace nuvela {

template <class Record, class KeyOf>
void keepLastPerKey(std::vector<Record>& records, KeyOf keyOf) {
    const auto earlier = [&keyOf](const Record& a, const Record& b) { return keyOf(a) < keyOf(b); };
    if (!std::is_sorted(records.begin(), records.end(), earlier)) std::stable_sort(records.begin(), records.end(), earlier);
    // Of a run of one key the last stays: written over the first of the run.
    auto kept = records.begin();
    for (auto it = records.begin(); it != records.end(); ++it) {
        if (kept != records.begin() && keyOf(*(kept - 1)) == keyOf(*it))
            *(kept - 1) = *it;
        else
            *kept++ = *it;
    }
    records.erase(kept, records.end());
}

}  // namespace nuvela
