#pragma once
// A second persistent map over the same user-defaults key as the trade state's: a save
// through either replaces what the other saved.
#include "trade/TradeDictionaryStore.h"

#include <mutex>

namespace nuvela {

class THDataManager {
public:
    using Value = TradeDictionaryValue;

    static THDataManager& sharedManager();

    THDataManager();  // reads the map from the user defaults
    THDataManager(const THDataManager&) = delete;
    THDataManager& operator=(const THDataManager&) = delete;

    // Sets (no value removes) the key, then saves the whole map at once.
    void importWithObject(std::optional<Value> value, const std::string& key);
    std::optional<Value> exportWithObjectForKey(const std::string& key) const;

private:
    mutable std::mutex mMutex;
    TradeDictionaryStore::Map mDictionary;
};

}  // namespace nuvela
