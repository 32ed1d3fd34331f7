#pragma once
// The integer a text starts with, read the way the boot list's numbers have always been
// read: leading white space skipped, an optional sign, then decimal digits up to the first
// other character ("8080" 8080, " 20250101x" 20250101, "abc" 0, "" 0). A value beyond
// 64 bits is held at the nearest limit.
#include <cstdint>
#include <string_view>

namespace nuvela {

int64_t textIntegerValue(std::string_view text);

}  // namespace nuvela
