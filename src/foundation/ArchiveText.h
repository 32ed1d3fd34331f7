#pragma once
// Optional texts of archived records: an absent text is left out of the record, and a
// record whose key holds anything but a text (or null) does not decode.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace nuvela {

class ArchiveText {
public:
    static void put(nlohmann::json& record, const char* key, const std::optional<std::string>& text);
    // false when the key holds something other than a text or null.
    static bool get(const nlohmann::json& record, const char* key, std::optional<std::string>& text);
};

}  // namespace nuvela
