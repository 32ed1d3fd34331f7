/*
 * Moves optional texts into and out of JSON records, telling a missing text from a wrong type.
 */
#include "foundation/ArchiveText.h"

namespace nuvela {

void ArchiveText::put(nlohmann::json& record, const char* key, const std::optional<std::string>& text) {
    if (text) record[key] = *text;
}

bool ArchiveText::get(const nlohmann::json& record, const char* key, std::optional<std::string>& text) {
    const auto found = record.find(key);
    if (found == record.end() || found->is_null()) {
        text.reset();
        return true;
    }
    // The caller's text keeps its earlier value when this fails.
    if (!found->is_string()) return false;
    text = found->get<std::string>();
    return true;
}

}  // namespace nuvela
