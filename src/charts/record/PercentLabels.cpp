#include "charts/record/PercentLabels.h"

#include <cstdio>

namespace nuvela {

namespace {

// Whether two labels with no other label between them read the same.
bool neighboursRepeat(const std::vector<std::string>& texts) {
    const std::string* previous = nullptr;
    for (const std::string& text : texts) {
        if (text.empty()) continue;
        if (previous && *previous == text) return true;
        previous = &text;
    }
    return false;
}

}  // namespace

std::string PercentLabels::text(double percent, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f%%", decimals, percent);
    std::string text = buffer;
    // A value that rounds to zero has no side.
    if (text.front() == '-' && text.find_first_not_of("0.%", 1) == std::string::npos) text.erase(0, 1);
    return text;
}

std::vector<std::string> PercentLabels::of(std::span<const double> percents, std::size_t keptRow) {
    std::vector<std::string> texts(percents.size());
    for (int decimals = kFewestDecimals; decimals <= kMostDecimals; ++decimals) {
        for (std::size_t row = 0; row < percents.size(); ++row) texts[row] = text(percents[row], decimals);
        if (!neighboursRepeat(texts)) return texts;
    }
    // Rows too close even at the most decimals: fewer labels, ever further apart, until they
    // differ (at the latest when only the kept row is left).
    const std::vector<std::string> finest = texts;
    for (std::size_t every = 2;; ++every) {
        for (std::size_t row = 0; row < percents.size(); ++row) {
            const std::size_t distance = row > keptRow ? row - keptRow : keptRow - row;
            texts[row] = distance % every == 0 ? finest[row] : std::string();
        }
        if (!neighboursRepeat(texts)) return texts;
    }
}

}  // namespace nuvela
