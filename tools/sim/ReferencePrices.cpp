/*
 * Reads the two catalogue texts into one map from product type and code index to the price exactly
 * as written. Conversion to integer units waits until priceUnits is called, because the number of
 * decimals comes from the caller. A row that cannot be used is dropped without a report, so its
 * product looks the same as one that was not listed.
 */
#include "sim/ReferencePrices.h"

#include "sim/EmbeddedCatalogueCsv.h"

#include <charconv>
#include <vector>

namespace nuvela {

namespace {

// Splits at every comma, with no notion of quoting. An empty line gives one empty field and "a,,b"
// gives three, so the result is never empty.
std::vector<std::string> splitFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        fields.emplace_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // Takes off the '\r' of CRLF files, which would otherwise stay on the last column and spoil
    // its name or number. Leading spaces stay.
    for (auto& field : fields) {
        while (!field.empty() && (field.back() == '\r' || field.back() == ' ')) field.pop_back();
    }
    return fields;
}

int columnOf(const std::vector<std::string>& header, const std::string& name) {
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i] == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

const ReferencePrices& ReferencePrices::embedded() {
    // Built on first use and not deleted, so the reference stays valid even while other statics
    // are being destroyed at exit.
    static const auto* prices = new ReferencePrices(fromCsv(kFuturesCatalogueCsv, kStocksCatalogueCsv));
    return *prices;
}

ReferencePrices ReferencePrices::fromCsv(std::string_view futuresCsv, std::string_view stocksCsv) {
    ReferencePrices prices;
    prices.addCsv(futuresCsv, 0);
    prices.addCsv(stocksCsv, 1);
    return prices;
}

void ReferencePrices::addCsv(std::string_view csv, int32_t productType) {
    std::vector<std::string> header;
    int codeColumn = -1;
    int priceColumn = -1;
    std::size_t start = 0;
    while (start < csv.size()) {
        std::size_t end = csv.find('\n', start);
        if (end == std::string_view::npos) end = csv.size();
        const auto fields = splitFields(csv.substr(start, end - start));
        start = end + 1;
        // The first line becomes the header even when blank, since splitFields returns at least
        // one field.
        if (header.empty()) {
            header = fields;
            codeColumn = columnOf(header, "code_index");
            priceColumn = columnOf(header, "ref_price");
            continue;
        }
        if (codeColumn < 0 || priceColumn < 0 || static_cast<int>(fields.size()) <= std::max(codeColumn, priceColumn))
            continue;
        int32_t code = 0;
        const auto& codeText = fields[static_cast<std::size_t>(codeColumn)];
        const auto parsed = std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
        // The number must fill the whole field: "12a" parses as 12 but stops early, so the row is
        // skipped.
        if (parsed.ec != std::errc() || parsed.ptr != codeText.data() + codeText.size()) continue;
        // A later row for the same key replaces the earlier one.
        prices_[{productType, code}] = fields[static_cast<std::size_t>(priceColumn)];
    }
}

std::optional<int64_t> ReferencePrices::priceUnits(int32_t productType, int32_t codeIndex, int dot) const {
    const auto found = prices_.find({productType, codeIndex});
    if (found == prices_.end()) return std::nullopt;
    return decimalToUnits(found->second, dot);
}

// With dot 2, "5.5" gathers 55 with one decimal taken, and the closing loop pads it to 550.
std::optional<int64_t> ReferencePrices::decimalToUnits(const std::string& text, int dot) {
    int64_t units = 0;
    int decimals = -1;  // digits taken after the point; -1 before it
    bool anyDigit = false;
    for (const char c : text) {
        if (c == '.') {
            if (decimals >= 0) return std::nullopt;
            decimals = 0;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        anyDigit = true;
        // Surplus digits are dropped only after the check above, so "1.2x" is refused even with
        // dot 0.
        if (decimals >= dot) continue;  // finer than the product quotes
        units = units * 10 + (c - '0');
        if (decimals >= 0) ++decimals;
        // Checked at each digit, so the next multiplication by ten cannot overflow however long
        // the text is.
        if (units > (int64_t{1} << 40)) return std::nullopt;
    }
    if (!anyDigit) return std::nullopt;
    for (int d = decimals < 0 ? 0 : decimals; d < dot; ++d) units *= 10;
    // Also reached when truncation leaves nothing, as for "0.004" with dot 2.
    if (units <= 0) return std::nullopt;
    return units;
}

}  // namespace nuvela
