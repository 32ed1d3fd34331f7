#pragma once
// The time of single operations inside a benchmark (one push, one appended bar), for the
// figures a mean hides: the median, the 99th percentile and the slowest one.
//
// A machine shared with other work stretches single operations at random: an interrupt or
// another process taking the core adds tens of microseconds to whichever operation it
// lands in. So the same run of operations is repeated in rounds (each from the same start,
// e.g. a freshly loaded history), and each operation is taken at its best over the rounds:
// what the code itself costs at that place. A cost the code has at a place (a copy, an
// allocation, a page touched for the first time) is there in every round and stays; the
// machine's interference seldom lands on the same operation twice and falls out.
//
// Counters (see report): median_us, p99_us and max_us over the operations taken so, and
// max_at, the place in the round of the slowest (0: the first after the start); the
// raw figures of every single sample (raw_p99_us, raw_max_us) beside them; and faults, the
// minor page faults taken within the rounds (memory touched for the first time: the usual
// cause of a slow single operation).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <vector>

namespace nuvela::bench {

class OperationSamples {
public:
    // Room for this many samples is made (and touched) now, so that taking a sample
    // faults in no page of its own.
    explicit OperationSamples(std::size_t expected = 1 << 15) : best_(expected), raw_(expected) {}

    // A round: the first operation after startRound() is the first of the run again.
    void startRound() {
        roundFaults_ = minorFaults();
        at_ = 0;
    }
    void endRound() { faults_ += minorFaults() - roundFaults_; }

    // Times one operation: between begin() and end(). Nothing else is done there, so the
    // figures are those of the operation alone.
    void begin() { start_ = std::chrono::steady_clock::now(); }
    void end() {
        const auto stop = std::chrono::steady_clock::now();
        const double us = std::chrono::duration<double, std::micro>(stop - start_).count();
        if (at_ == places_) {
            if (places_ == best_.size()) best_.resize(2 * best_.size());
            best_[places_++] = std::numeric_limits<double>::infinity();
        }
        best_[at_] = std::min(best_[at_], us);
        ++at_;
        if (samples_ == raw_.size()) raw_.resize(2 * raw_.size());
        raw_[samples_++] = us;
    }

    void report(benchmark::State& state) {
        state.counters["faults"] = static_cast<double>(faults_);
        if (places_ == 0) return;
        const auto slowest = std::max_element(best_.begin(), best_.begin() + static_cast<std::ptrdiff_t>(places_));
        state.counters["max_at"] = static_cast<double>(slowest - best_.begin());
        std::vector<double> best(best_.begin(), best_.begin() + static_cast<std::ptrdiff_t>(places_));
        std::sort(best.begin(), best.end());
        state.counters["median_us"] = best[best.size() / 2];
        state.counters["p99_us"] = best[best.size() * 99 / 100];
        state.counters["max_us"] = best.back();
        std::vector<double> raw(raw_.begin(), raw_.begin() + static_cast<std::ptrdiff_t>(samples_));
        std::sort(raw.begin(), raw.end());
        state.counters["raw_p99_us"] = raw[raw.size() * 99 / 100];
        state.counters["raw_max_us"] = raw.back();
    }

private:
    static int64_t minorFaults() {
        rusage now{};
        getrusage(RUSAGE_THREAD, &now);
        return now.ru_minflt;
    }

    std::vector<double> best_;  // by place in the round: the first places_ are taken
    std::vector<double> raw_;   // the first samples_
    std::size_t places_ = 0;
    std::size_t samples_ = 0;
    std::size_t at_ = 0;
    std::chrono::steady_clock::time_point start_;
    int64_t roundFaults_ = 0;
    int64_t faults_ = 0;
};

}  // namespace nuvela::bench
