#pragma once
#include <string>

namespace nuvela {

std::string makeUuidV4();  // RFC 4122 version 4, upper-case text with hyphens

}  // namespace nuvela
