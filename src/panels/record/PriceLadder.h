#pragma once
// The vertical price scale of the transaction statistics: as many rows as fit the height,
// counting down from the highest price in a whole step that spans the day's range (at
// least 1), so a row's price is highest - row x step and a price between two rows stands
// between them.
#include <cstdint>
#include <optional>

namespace nuvela {

class PriceLadder {
public:
    // None when not one row fits, when the row height is not positive, or when there is no
    // range (highest below lowest: no priced row).
    static std::optional<PriceLadder> make(int64_t highest, int64_t lowest, double height, double rowHeight);

    int64_t rows() const { return mRows; }
    int64_t step() const { return mStep; }
    int64_t priceOfRow(int64_t row) const { return mHighest - row * mStep; }
    // How many rows below the top a price stands (a fraction between rows).
    double rowsBelowTop(int64_t price) const;

private:
    PriceLadder(int64_t highest, int64_t rows, int64_t step) : mHighest(highest), mRows(rows), mStep(step) {}

    int64_t mHighest;
    int64_t mRows;
    int64_t mStep;
};

}  // namespace nuvela
