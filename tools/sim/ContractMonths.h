#pragma once
// The futures contracts the simulator lists follow its own clock. Each family (the letters
// of a contract code, on one market) keeps the rhythm of months the bundle gives it, but
// its contracts become the next ones of that rhythm after the simulated month: a family
// listed as 2505, 2509, 2601 (every fourth month) is listed as 2701, 2705, 2709 in
// December 2026. The rhythm is the greatest common step between the bundle's months and
// the year (a family with one contract keeps its month of the year). Codes of three digits (the
// last digit of the year and the month, "SR505") stay three digits long.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvela {

class ContractMonths {
public:
    struct YearMonth {
        int year = 0;
        int month = 0;  // 1-12
        bool operator==(const YearMonth&) const = default;
    };

    // The exchange's calendar month of a wire time (milliseconds since 1900 at UTC+8).
    static YearMonth ofWireMs(int64_t wireMs);

    // The digits that follow the family letters of a contract code ("2505" of "cu2505",
    // "505" of "SR505"); empty when the code does not end in three or four digits.
    static std::string monthDigits(std::string_view code);

    // The family's contract digits in listing order, each replaced by the next month of
    // the family's rhythm after `now`, in the same order and with the same number of
    // digits. None when one of them is not a month code.
    static std::optional<std::vector<std::string>> roll(const std::vector<std::string>& digits, YearMonth now);

    // The text with the month at its end replaced by `digits`: as many of its last digits
    // as `digits` holds (fewer when it ends in fewer), so that a number before the month
    // stays, as the index of "中证10002503" does. No change when it ends in no digit.
    static std::string withTrailingDigits(std::string_view text, std::string_view digits);

    // Rewrites the name, code and English name of every futures record of a code-table
    // file (header and 104-byte records) to the family's months after `now`. Records
    // whose code carries no month, and bytes past the last whole record, stay as they are.
    static void relistTable(std::string& tableBytes, YearMonth now);
};

}  // namespace nuvela
