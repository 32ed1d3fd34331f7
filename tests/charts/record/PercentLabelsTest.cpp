// The percent labels of a price scale's rows: neighbouring labels never read the same, each
// reads its own row's percentage, and ordinary scales keep two decimals.
#include "charts/record/PercentLabels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace nuvela {
namespace {

// Decimals of a label such as "-0.195%".
int decimalsOf(const std::string& label) {
    const auto dot = label.find('.');
    return dot == std::string::npos ? 0 : static_cast<int>(label.size() - dot - 2);
}

struct ScaleCase {
    const char* name;
    int64_t reference;  // the previous close, in price units; 0: none, the rows show their distance from the middle
    int64_t middle;     // the middle row's price
    int64_t step;       // price units between rows
    int expectedDecimals;
    bool everyRow;      // every row labelled
};

// Rows i = -15 .. 15 of a scale, as the tick chart lays them out.
std::vector<double> percentsOf(const ScaleCase& c) {
    std::vector<double> percents;
    for (int64_t i = -15; i <= 15; ++i) {
        percents.push_back(c.reference != 0 ? static_cast<double>(c.middle + i * c.step - c.reference) * 100.0 /
                                                  static_cast<double>(c.reference)
                                            : static_cast<double>(std::llabs(i) * c.step) * 100.0 /
                                                  static_cast<double>(c.middle));
    }
    return percents;
}

TEST(PercentLabels, NeighbouringRowsNeverReadTheSameAndEachReadsItsOwnRow) {
    const ScaleCase cases[] = {
        // Gold near 400.00 a gram, one tick of 0.02 a row: 0.005 % apart.
        {"gold, one tick a row, below the close", 40000, 39924, 2, 3, true},
        {"gold, one tick a row, without a close", 0, 40000, 2, 3, true},
        // A stock at 1500.00, one cent a row: 0.0007 % apart.
        {"a stock, one cent a row", 150000, 150020, 1, 4, true},
        {"an ordinary day", 40000, 40100, 20, 2, true},
        {"a wide range", 40000, 41000, 400, 2, true},
        // An index at 20000.00, one hundredth a row: 0.00005 %, finer than four decimals.
        {"finer than the most decimals", 2000000, 2000003, 1, 4, false},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> percents = percentsOf(c);
        const std::vector<std::string> labels = PercentLabels::of(percents, 15);
        ASSERT_EQ(labels.size(), percents.size());
        ASSERT_FALSE(labels[15].empty()) << "the middle row keeps its label";
        const std::string* previous = nullptr;
        int labelled = 0;
        for (std::size_t row = 0; row < labels.size(); ++row) {
            const std::string& label = labels[row];
            if (label.empty()) continue;
            ++labelled;
            SCOPED_TRACE(label);
            if (previous) {
                EXPECT_NE(label, *previous);
            }
            previous = &label;
            EXPECT_EQ(label.back(), '%');
            EXPECT_EQ(decimalsOf(label), c.expectedDecimals);
            const double shown = std::stod(label);
            EXPECT_LE(std::abs(shown - percents[row]), 0.5 * std::pow(10.0, -c.expectedDecimals) + 1e-12);
            if (shown == 0) {
                EXPECT_NE(label.front(), '-') << "a zero has no side";
            }
        }
        if (c.everyRow) {
            EXPECT_EQ(labelled, 31);
        } else {
            EXPECT_GT(labelled, 2);
            EXPECT_LT(labelled, 31);
        }
    }
}

TEST(PercentLabels, AScaleWhoseRowsDifferAtTwoDecimalsReadsAsEver) {
    const ScaleCase ordinary{"", 40000, 40100, 20, 2, true};
    const std::vector<double> percents = percentsOf(ordinary);
    const std::vector<std::string> labels = PercentLabels::of(percents, 15);
    for (std::size_t row = 0; row < labels.size(); ++row) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%0.2f%%", percents[row]);
        EXPECT_EQ(labels[row], expected);
    }
    EXPECT_EQ(labels[10], "0.00%");
    EXPECT_EQ(labels[11], "0.05%");
}

TEST(PercentLabels, AValueThatRoundsToZeroHasNoSign) {
    EXPECT_EQ(PercentLabels::text(-0.001, 2), "0.00%");
    EXPECT_EQ(PercentLabels::text(-0.004, 3), "-0.004%");
    EXPECT_EQ(PercentLabels::text(-12.5, 2), "-12.50%");
}

}  // namespace
}  // namespace nuvela
