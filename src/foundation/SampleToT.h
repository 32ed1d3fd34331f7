#pragma once
// Character-by-character conversion of simplified into traditional Chinese, for product
// names when the interface language is "Hant" and for news text.
#include <string>
#include <unordered_map>

namespace nuvela {

class SampleToT {
public:
    using WordsDic = std::unordered_map<char16_t, char16_t>;  // simplified -> traditional

    SampleToT();  // builds wordsDic
    void initWordsDic();
    // Each UTF-16 unit of the UTF-8 text replaced by its traditional form when it has one.
    std::string sampleToTraditional(const std::string& text) const;
    const WordsDic& wordsDic() const { return wordsDic_; }

private:
    WordsDic wordsDic_;
};

}  // namespace nuvela
