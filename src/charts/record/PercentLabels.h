#pragma once
// The percentages written beside the rows of a price scale. Neighbouring rows are one price
// step apart, which may be a small fraction of a percent (a gold future's one tick is about
// 0.005 %): the labels take as many decimals as it takes for no two neighbouring labels to
// read the same, two where that is enough. Beyond four decimals (what the column beside a
// scale holds) only every second, third ... row is labelled, counted from a row that always
// keeps its label. A zero reads "0.00%", never "-0.00%". Pure functions, any thread.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace nuvela {

class PercentLabels {
public:
    static constexpr int kFewestDecimals = 2;
    static constexpr int kMostDecimals = 4;

    // The texts of `percents`, given in row order, in the same order; "" for a row left
    // without a label. Row `keptRow` is always labelled.
    static std::vector<std::string> of(std::span<const double> percents, std::size_t keptRow);

    // One percentage with `decimals` decimals and the percent sign: "-0.195%".
    static std::string text(double percent, int decimals);
};

}  // namespace nuvela
