/*
 * Picks the name to show from a record's simplified and English names, by a language fixed at
 * construction. The converter is kept by reference and must outlive the style; it is called only
 * for traditional Chinese.
 */
#include "foundation/catalogue/ProductNameStyle.h"

#include "foundation/SampleToT.h"
#include "platform/StringsTable.h"

namespace nuvela {

ProductNameStyle::ProductNameStyle(Language language, const SampleToT& sampleChange)
    : language_(language), sampleChange_(sampleChange) {}

ProductNameStyle::Language ProductNameStyle::languageFromStringsTable() {
    return languageFromCode(StringsTable::localized("language"));
}

ProductNameStyle::Language ProductNameStyle::languageFromCode(const std::string& code) {
    // The match is exact and case-sensitive: "en" selects Simplified, as does any other unknown
    // code.
    if (code == "Hant") return Language::Traditional;
    if (code == "En") return Language::English;
    return Language::Simplified;
}

std::string ProductNameStyle::displayName(const std::string& simplifiedName, const std::string& englishName) const {
    switch (language_) {
    case Language::Traditional: return sampleChange_.sampleToTraditional(simplifiedName);
    case Language::English: return englishName;
    case Language::Simplified: break;
    }
    return simplifiedName;
}

}  // namespace nuvela
