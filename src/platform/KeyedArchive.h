#pragma once
// The keyed archive: a JSON document with exactly one root key whose value is the
// archived object. Written atomically; a file that does not parse, has another root key
// or is missing, or is not a regular file of at most kSettingsFileCap bytes, reads as
// absent (logged once, left in place).
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>
#include <cstdint>

namespace nuvela {

class KeyedArchive {
public:
    static bool write(const std::string& path, const std::string& rootKey,
                      const nlohmann::json& value, mode_t mode = 0644);
    static std::optional<nlohmann::json> read(const std::string& path, const std::string& rootKey);
    // The archived object of a document's text; none, with the reason, when the text does
    // not parse or is not an archive under that root key. Logs nothing.
    static std::optional<nlohmann::json> parse(std::string_view text, const std::string& rootKey,
                                               std::string& problem);

    // Binary fields travel as base64 text inside the JSON.
    static std::string encodeBytes(const std::vector<uint8_t>& bytes);
    static std::optional<std::vector<uint8_t>> decodeBytes(const std::string& text);
};

}  // namespace nuvela
