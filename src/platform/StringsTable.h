#pragma once
// The "InfoPlist" strings table: resources/InfoPlist.strings in the .strings text format
// ("key" = "value"; with comments and \" \n escapes), UTF-8.
#include <optional>
#include <string>
#include <unordered_map>

namespace nuvela {

class StringsTable {
public:
    // Parses .strings text; malformed entries are skipped (logged).
    static std::unordered_map<std::string, std::string> parse(const std::string& text);

    // The value of key in the bundle's InfoPlist table, else `fallback`. A damaged table
    // (unreadable, empty, or with entries that do not parse) is logged once and completed
    // from the texts the program was built with.
    static std::string localized(const std::string& key, const std::string& fallback = "");
    static std::optional<std::string> lookup(const std::string& key);
    static void reload();  // re-read after Bundle::setResourceDirectory
};

}  // namespace nuvela
