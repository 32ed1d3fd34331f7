/*
 * Converts the trade map to and from JSON and moves it in and out of the user defaults. save() and
 * load() work entry by entry through encode() and decode(). Reading is tolerant: a bad entry costs
 * only itself, and the clean flag tells the caller that something was lost.
 */
#include "trade/TradeDictionaryStore.h"

#include "platform/Log.h"
#include "platform/UserDefaults.h"

namespace nuvela {

namespace {

struct Encoder {
    nlohmann::json operator()(const std::string& text) const { return text; }
    nlohmann::json operator()(int64_t number) const { return number; }
    nlohmann::json operator()(const TradeSite& site) const { return site.encode(); }
    nlohmann::json operator()(const std::vector<TradeSite>& sites) const {
        nlohmann::json list = nlohmann::json::array();
        for (const TradeSite& site : sites) list.push_back(site.encode());
        return list;
    }
};

// One unreadable record rejects the whole list, so a shortened list is not mistaken for the stored
// one; an empty array gives an empty list.
std::optional<TradeDictionaryValue> decodeSiteList(const nlohmann::json& list) {
    std::vector<TradeSite> sites;
    for (const nlohmann::json& record : list) {
        std::optional<TradeSite> site = TradeSite::decode(record);
        if (!site) return std::nullopt;
        sites.push_back(std::move(*site));
    }
    return sites;
}

}  // namespace

nlohmann::json TradeDictionaryStore::encode(const TradeDictionaryValue& value) { return std::visit(Encoder{}, value); }

std::optional<TradeDictionaryValue> TradeDictionaryStore::decode(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_array()) return decodeSiteList(value);
    if (value.is_object()) {
        if (std::optional<TradeSite> site = TradeSite::decode(value)) return std::move(*site);
    }
    // Fractions, booleans, null and objects that do not decode as a trade site end here.
    return std::nullopt;
}

TradeDictionaryStore::Map TradeDictionaryStore::load(bool* clean) {
    Map map;
    // Starts from the state of the defaults file, since a key missing from a damaged file does not
    // prove that nothing was stored.
    bool whole = UserDefaults::getInstance().readCleanly();
    const auto report = [&] {
        if (clean) *clean = whole;
        return map;
    };
    const std::optional<nlohmann::json> archive = UserDefaults::getInstance().get(kDefaultsKey);
    if (!archive) return report();
    // A second key beside the root also disqualifies the archive. contains() is tested before
    // at(), which throws on a missing key.
    if (!archive->is_object() || archive->size() != 1 || !archive->contains(kRootKey) ||
        !archive->at(kRootKey).is_object()) {
        nlog("TradeDictionaryStore: \"%s\" is not a readable archive; starting empty", kDefaultsKey);
        whole = false;
        return report();
    }
    for (const auto& [key, stored] : archive->at(kRootKey).items()) {
        if (std::optional<TradeDictionaryValue> value = decode(stored)) {
            map.emplace(key, std::move(*value));
        } else {
            nlog("TradeDictionaryStore: entry %s unreadable; left out", key.c_str());
            whole = false;
        }
    }
    return report();
}

bool TradeDictionaryStore::save(const Map& map) {
    // Explicitly an object: a default json value is null, so an empty map would be stored in a
    // form that load() rejects.
    nlohmann::json entries = nlohmann::json::object();
    for (const auto& [key, value] : map) entries[key] = encode(value);
    return UserDefaults::getInstance().set(kDefaultsKey, nlohmann::json{{kRootKey, std::move(entries)}});
}

}  // namespace nuvela
