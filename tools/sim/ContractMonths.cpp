/*
 * Moves the contract months stored in a code table to those that follow a given month, editing the
 * table's bytes in place. Records are grouped by market and family letters while the table is
 * still unchanged; then each group's digits go through roll as one list, and the results are
 * written over the endings of its texts. Months are handled as one running count, year times
 * twelve plus month less one, so steps and phases are plain integer arithmetic. A family with a
 * month that cannot be read is left alone.
 */
#include "sim/ContractMonths.h"

#include "foundation/APUtils.h"
#include "foundation/catalogue/CodeTableFile.h"
#include "foundation/catalogue/ProductCodeV3Record.h"
#include "platform/Gb18030.h"

#include <chrono>
#include <map>
#include <numeric>
#include <utility>

namespace nuvela {

namespace {


// Empty text is refused too: with the length check in absoluteMonth, this keeps std::stoi from
// seeing a string it would throw on.
bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Months counted from year 0; for three digits, the year within the decade of `now`.
std::optional<int> absoluteMonth(std::string_view digits, ContractMonths::YearMonth now) {
    if (!allDigits(digits) || (digits.size() != 3 && digits.size() != 4)) return std::nullopt;
    const int yearDigits = std::stoi(std::string(digits.substr(0, digits.size() - 2)));
    const int month = std::stoi(std::string(digits.substr(digits.size() - 2)));
    if (month < 1 || month > 12) return std::nullopt;
    // 2505 gives 2025 * 12 + 4 = 24304, and so does 505 while `now` is in the 2020s. The choice of
    // decade does not sway roll: its step divides twelve, so only the month of the year counts
    // there.
    const int year = digits.size() == 4 ? 2000 + yearDigits : now.year / 10 * 10 + yearDigits;
    return year * 12 + month - 1;
}

constexpr std::size_t kMarketOffset = 2;
constexpr std::size_t kTextOffsets[] = {5, 37, 69};  // name, code, English name
constexpr std::size_t kCodeOffset = 37;

// The caller must pass an offset inside a whole record, as nothing is checked here. Text that
// cannot be decoded comes back empty; for a code this means no month digits, so relistTable skips
// the record.
std::string textField(const std::string& bytes, std::size_t at) {
    const std::string_view field(bytes.data() + at, ProductCodeV3Record::kTextBytes);
    return gb18030ToUtf8(field.substr(0, field.find('\0'))).value_or(std::string());
}

// Writes the text NUL-padded into its field; false (nothing written) when it does not fit.
bool writeTextField(std::string& bytes, std::size_t at, const std::string& utf8) {
    const auto encoded = utf8ToGb18030(utf8);
    // The text must be shorter than the field, so at least one NUL ends it. The padded field
    // replaces exactly as many bytes as it holds, which keeps the table's size and all later
    // offsets.
    if (!encoded || encoded->size() >= static_cast<std::size_t>(ProductCodeV3Record::kTextBytes)) return false;
    std::string field = *encoded;
    field.resize(ProductCodeV3Record::kTextBytes, '\0');
    bytes.replace(at, field.size(), field);
    return true;
}

std::string digitsOf(int absolute, std::size_t width) {
    const int year = absolute / 12;
    const int month = absolute % 12 + 1;
    const int yearPart = width == 4 ? year % 100 : year % 10;
    std::string text = std::to_string(yearPart * 100 + month);
    // Needed when the year's part starts with 0: May 2030 at width 3 is the number 5 and must read
    // 005.
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

}  // namespace

ContractMonths::YearMonth ContractMonths::ofWireMs(int64_t wireMs) {
    using namespace std::chrono;
    // Wire time is already at UTC+8, so reading it as sys_seconds without a zone shift gives the
    // exchange's own date.
    const int64_t seconds = wireMs / 1000 - APUtils::kSecondsFrom1900To1970;
    const year_month_day day{floor<days>(sys_seconds(std::chrono::seconds(seconds)))};
    return {static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month()))};
}

std::string ContractMonths::monthDigits(std::string_view code) {
    const std::size_t start = code.find_first_of("0123456789");
    if (start == std::string_view::npos) return {};
    const std::string_view digits = code.substr(start);
    if (!allDigits(digits) || (digits.size() != 3 && digits.size() != 4)) return {};
    return std::string(digits);
}

std::optional<std::vector<std::string>> ContractMonths::roll(const std::vector<std::string>& digits, YearMonth now) {
    std::vector<int> months;
    for (const std::string& code : digits) {
        const auto month = absoluteMonth(code, now);
        if (!month) return std::nullopt;
        months.push_back(*month);
    }
    if (months.empty()) return std::vector<std::string>{};
    // A rhythm that repeats every year: one contract keeps its month of the year, steps
    // that do not divide the year become monthly.
    int step = 12;
    // Starting from 12 keeps the step a divisor of the year. std::gcd ignores signs, so months
    // listed out of order work too, and a repeated month adds a gap of 0, which changes nothing.
    // Gaps of 4 and 4 give 4; a gap of 5 gives 1.
    for (std::size_t i = 1; i < months.size(); ++i) step = std::gcd(step, months[i] - months[i - 1]);
    const int current = now.year * 12 + now.month - 1;
    const int phase = ((months.front() % step) + step) % step;
    int first = current + 1;
    // Moves on by 0 to step - 1 months, to the first one in the family's phase. For 2505, 2509,
    // 2601 in December 2026 the step is 4, the phase 24304 % 4 = 0, and 24324 already fits: 2701.
    // A lone 505 has step 12 and phase 4, so 24324 becomes 24328, written 705.
    first += ((phase - first % step) % step + step) % step;
    std::vector<std::string> rolled;
    for (std::size_t i = 0; i < digits.size(); ++i)
        rolled.push_back(digitsOf(first + static_cast<int>(i) * step, digits[i].size()));
    return rolled;
}

std::string ContractMonths::withTrailingDigits(std::string_view text, std::string_view digits) {
    std::size_t start = text.size();
    while (start > 0 && text.size() - start < digits.size() && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
    if (start == text.size()) return std::string(text);
    return std::string(text.substr(0, start)) + std::string(digits);
}

void ContractMonths::relistTable(std::string& tableBytes, YearMonth now) {
    if (tableBytes.size() < CodeTableFile::kHeaderSize) return;
    const std::size_t records = (tableBytes.size() - CodeTableFile::kHeaderSize) / ProductCodeV3Record::kSize;
    // Each family's records in listing order, with their month digits.
    std::map<std::pair<unsigned, std::string>, std::vector<std::pair<std::size_t, std::string>>> families;
    for (std::size_t i = 0; i < records; ++i) {
        const std::size_t at = CodeTableFile::kHeaderSize + i * ProductCodeV3Record::kSize;
        // Without the cast to unsigned char, bytes from 0x80 up could turn negative and spoil the
        // market number, which is joined low byte first.
        const auto byte = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(tableBytes[at + k])); };
        const unsigned market = byte(kMarketOffset) | byte(kMarketOffset + 1) << 8;
        const std::string code = textField(tableBytes, at + kCodeOffset);
        const std::string digits = monthDigits(code);
        if (digits.empty()) continue;
        families[{market, code.substr(0, code.size() - digits.size())}].emplace_back(at, digits);
    }
    for (const auto& [family, listed] : families) {
        std::vector<std::string> digits;
        for (const auto& entry : listed) digits.push_back(entry.second);
        const auto rolled = roll(digits, now);
        // One impossible month, such as 2513, keeps the whole family as listed rather than rolling
        // part of it.
        if (!rolled) continue;
        for (std::size_t i = 0; i < listed.size(); ++i) {
            const std::size_t at = listed[i].first;
            for (const std::size_t offset : kTextOffsets) {
                const std::string text = textField(tableBytes, at + offset);
                writeTextField(tableBytes, at + offset, withTrailingDigits(text, (*rolled)[i]));
            }
        }
    }
}

}  // namespace nuvela
