#pragma once
// Trading characteristics of the sample market's products. Futures are looked up by the
// letters of their contract code ("rb" of "rb2505", "SR" of "SR505"); stocks share one
// profile whose size follows the share price, so a day's turnover looks plausible.
#include "sim/ContractSpec.h"

#include <string>

namespace nuvela {

class ContractSpecTable {
public:
    // The letters before the first digit: "rb2505" -> "rb", "IF2503" -> "IF".
    static std::string familyOf(const std::string& contractCode);
    // A family not in the table gets a generic commodity profile with a tick of one unit
    // of its last decimal place (`dot`).
    static ContractSpec futures(const std::string& family, int dot);
    // Stocks: a tick of 0.01, lots of 100 shares, a daily turnover between 0.3 and 3
    // billion yuan chosen by `draw` (in [0, 1)).
    static ContractSpec stock(double referencePrice, double draw);
};

}  // namespace nuvela
