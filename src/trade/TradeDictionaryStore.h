#pragma once
// The persistent trade map in the user-defaults key "dictionary": a keyed archive (one
// root key, "root") whose object holds the map. Texts and numbers are stored as they
// are, a trade site as its archived record, a site list as an array of records.
#include "trade/TradeDictionaryValue.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace nuvela {

class TradeDictionaryStore {
public:
    using Map = std::map<std::string, TradeDictionaryValue>;
    static constexpr const char* kDefaultsKey = "dictionary";
    static constexpr const char* kRootKey = "root";

    // The stored map; empty when the key is missing or holds no readable archive. An entry
    // that does not decode is left out (and logged by key).
    // `clean`, when given, says whether everything stored was read: false when the defaults
    // file or the archive could not be read or an entry was left out.
    static Map load(bool* clean = nullptr);
    // Writes the whole map to the user defaults at once; false when it was not saved.
    static bool save(const Map& map);

    static nlohmann::json encode(const TradeDictionaryValue& value);
    static std::optional<TradeDictionaryValue> decode(const nlohmann::json& value);
};

}  // namespace nuvela
