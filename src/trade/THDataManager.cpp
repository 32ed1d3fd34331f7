/*
 * Keeps the map in memory under one mutex: reads copy a value out, and each change is saved before
 * the lock is released.
 */
#include "trade/THDataManager.h"

namespace nuvela {

THDataManager& THDataManager::sharedManager() {
    // Never deleted, so it stays usable during static destruction at exit.
    static THDataManager* manager = new THDataManager;
    return *manager;
}

THDataManager::THDataManager() : mDictionary(TradeDictionaryStore::load()) {}

void THDataManager::importWithObject(std::optional<Value> value, const std::string& key) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (value)
        mDictionary.insert_or_assign(key, std::move(*value));
    else
        mDictionary.erase(key);
    // Saved under the lock, so two changes reach the store in the order they were made.
    TradeDictionaryStore::save(mDictionary);
}

std::optional<THDataManager::Value> THDataManager::exportWithObjectForKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mDictionary.find(key);
    if (found == mDictionary.end()) return std::nullopt;
    return found->second;
}

}  // namespace nuvela
