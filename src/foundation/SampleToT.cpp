/*
 * Fills a character map at construction and passes text through it unit by unit, so converted text
 * keeps its number of UTF-16 units.
 */
#include "foundation/SampleToT.h"

#include "foundation/SampleToTTable.h"
#include "foundation/Utf16.h"

namespace nuvela {

SampleToT::SampleToT() { initWordsDic(); }

void SampleToT::initWordsDic() {
    wordsDic_.clear();
    wordsDic_.reserve(SampleToTTable::kCount);
    // A later pair for the same character replaces an earlier one.
    for (std::size_t n = 0; n < SampleToTTable::kCount; ++n) {
        wordsDic_[SampleToTTable::kSimple[n]] = SampleToTTable::kTradition[n];
    }
}

std::string SampleToT::sampleToTraditional(const std::string& text) const {
    std::u16string units = Utf16::fromUtf8(text);
    // The map's keys are single UTF-16 units, hence the widening first; a unit without an entry
    // stays as it is.
    for (char16_t& unit : units) {
        const auto found = wordsDic_.find(unit);
        if (found != wordsDic_.end()) unit = found->second;
    }
    return Utf16::toUtf8(units);
}

}  // namespace nuvela
