/*
 * Maps names to shared engines under one mutex and supplies fixed names for use as keys. A lookup
 * copies the shared pointer while locked, so the caller's engine stays alive even if its entry is
 * replaced.
 */
#include "quote/Vesk3EngineManager.h"

#include "quote/Vesk3Engine.h"

namespace nuvela {

const std::string& Vesk3EngineManager::short_conn() {
    static const std::string name = "short-connection";
    return name;
}

const std::string& Vesk3EngineManager::long_conn() {
    static const std::string name = "long-connection";
    return name;
}

const std::string& Vesk3EngineManager::short_conn_2() {
    static const std::string name = "short-conn-2";
    return name;
}

void Vesk3EngineManager::putEngine(std::shared_ptr<Vesk3Engine> engine, const std::string& name) {
    if (!engine) return;
    std::lock_guard<std::mutex> lock(mMutex);
    // An engine already under this name is replaced, and the table's reference to it is dropped
    // with the lock still held.
    mTable[name] = std::move(engine);
}

std::shared_ptr<Vesk3Engine> Vesk3EngineManager::getEngineByName(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mTable.find(name);
    return found == mTable.end() ? nullptr : found->second;
}

}  // namespace nuvela
