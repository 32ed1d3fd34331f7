#pragma once
// Counting the page faults a piece of code takes, for tests that hold it to none.
//
// The kernel may move a page of a busy machine's memory (compaction, balancing between
// memory nodes) and fault it in again on the next touch; that is not the code's doing, and
// it does not happen in every round. The fewest faults of a few rounds are the code's own:
// a round that faults by design faults in every round, so the fewest stay above zero.
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>

namespace nuvela {

// The minor faults the calling thread took so far.
inline int64_t threadMinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// The minor faults the calling thread takes in `work`.
template <class Work>
int64_t minorFaultsIn(Work&& work) {
    const int64_t before = threadMinorFaults();
    work();
    return threadMinorFaults() - before;
}

// The fewest of the counts that up to `rounds` calls of `round` return (each sets up its
// own state and returns the faults of the part measured); stops at a round with none.
template <class Round>
int64_t fewestFaultsOf(int rounds, Round&& round) {
    int64_t fewest = round();
    for (int at = 1; at < rounds && fewest > 0; ++at) fewest = std::min(fewest, round());
    return fewest;
}

}  // namespace nuvela
