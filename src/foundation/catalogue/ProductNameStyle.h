#pragma once
// How product names are shown: the strings table's "language" decides once per code
// table whether names stay simplified Chinese, become traditional ("Hant") or are
// replaced by the English name ("En").
#include <string>

namespace nuvela {

class SampleToT;

class ProductNameStyle {
public:
    enum class Language { Simplified, Traditional, English };

    ProductNameStyle(Language language, const SampleToT& sampleChange);
    // From the bundle's strings table (key "language").
    static Language languageFromStringsTable();
    static Language languageFromCode(const std::string& code);

    Language language() const { return language_; }
    // The name to show for a record's simplified name and English name.
    std::string displayName(const std::string& simplifiedName, const std::string& englishName) const;

private:
    Language language_;
    const SampleToT& sampleChange_;
};

}  // namespace nuvela
