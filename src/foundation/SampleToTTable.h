#pragma once
// Generated data (tools/unihan/generate.py): simplified characters and their traditional
// forms, character n of kSimple mapping to character n of kTradition.
#include <cstddef>

namespace nuvela {

class SampleToTTable {
public:
    static const std::size_t kCount;
    static const char16_t kSimple[];     // kCount units and a terminating NUL
    static const char16_t kTradition[];  // the same length
};

}  // namespace nuvela
