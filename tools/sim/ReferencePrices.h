#pragma once
// The price level each product trades around, from the catalogue sources in
// tools/catalogue (futures.csv and stocks.csv, column ref_price), which the build embeds
// in the simulator. Keyed by product type (futures 0, stocks 1) and code index.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace nuvela {

class ReferencePrices {
public:
    // The tables built into the simulator.
    static const ReferencePrices& embedded();
    // Reads CSV texts with a header row naming code_index and ref_price; rows without
    // them are skipped.
    static ReferencePrices fromCsv(std::string_view futuresCsv, std::string_view stocksCsv);

    // The reference price as an integer with `dot` implied decimals; none when the product
    // is not listed or its price is not a plain positive decimal.
    std::optional<int64_t> priceUnits(int32_t productType, int32_t codeIndex, int dot) const;

    // "632.48" with 2 decimals -> 63248; "1287.0" with 0 -> 1287 (extra digits truncated).
    static std::optional<int64_t> decimalToUnits(const std::string& text, int dot);

private:
    void addCsv(std::string_view csv, int32_t productType);
    std::map<std::pair<int32_t, int32_t>, std::string> prices_;
};

}  // namespace nuvela
