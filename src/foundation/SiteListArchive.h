#pragma once
// Reads and writes a list of site records (HqSite, TradeSite) as a keyed archive: a JSON
// array of records under the file's root key. A file that does not decode as a whole
// reads as absent and is logged; it is never rewritten here.
#include "platform/KeyedArchive.h"
#include "platform/Log.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nuvela {

template <typename Site>
class SiteListArchive {
public:
    using List = std::vector<std::shared_ptr<Site>>;

    static void write(const std::string& path, const std::string& rootKey, const List& list) {
        nlohmann::json records = nlohmann::json::array();
        for (const auto& site : list) records.push_back(site->encode());
        KeyedArchive::write(path, rootKey, records);
    }

    static std::optional<List> read(const std::string& path, const std::string& rootKey) {
        const std::optional<nlohmann::json> archived = KeyedArchive::read(path, rootKey);
        if (!archived) return std::nullopt;  // the archive layer has logged why
        List list;
        bool decodes = archived->is_array();
        for (std::size_t n = 0; decodes && n < archived->size(); ++n) {
            std::optional<Site> site = Site::decode((*archived)[n]);
            if (site) list.push_back(std::make_shared<Site>(std::move(*site)));
            else decodes = false;
        }
        if (!decodes) {
            nlog("%s: not a site list, ignored", path.c_str());
            return std::nullopt;
        }
        return list;
    }
};

}  // namespace nuvela
