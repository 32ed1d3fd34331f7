#pragma once
// Ports of the site lists stay texts, as config.xml gives them; this is the one strict
// reading their users apply: decimal digits only, 1 to 65535.
#include <optional>
#include <string>

namespace nuvela {

class SitePort {
public:
    static std::optional<int> parse(const std::optional<std::string>& text);
};

}  // namespace nuvela
