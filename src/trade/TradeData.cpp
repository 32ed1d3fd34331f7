/*
 * Keeps the shared trade state and hands out copies made under mMutex, so a caller can use a
 * result after the lock is gone. Fields that must agree are handled in one locked step: setLogin()
 * writes them, snapshot() and sessionInForce() read them, which a series of single getters could
 * not match. mDictionary goes through TradeDictionaryStore on construction, reload and import;
 * mDictionary2 does not.
 */
#include "trade/TradeData.h"

#include "quote/Vesk3Client.h"

namespace nuvela {

namespace {

// An absent value means removal, and removing a key that is not there changes nothing. Callers
// hold mMutex.
template <class Map>
void setOrRemove(Map& map, const std::string& key, std::optional<TradeDictionaryValue> value) {
    if (value)
        map.insert_or_assign(key, std::move(*value));
    else
        map.erase(key);
}

// Returns a copy, since another thread could change the map's own entry once the caller's lock is
// released.
template <class Map>
std::optional<TradeDictionaryValue> find(const Map& map, const std::string& key) {
    const auto found = map.find(key);
    if (found == map.end()) return std::nullopt;
    return found->second;
}

}  // namespace

TradeData& TradeData::getInstance() {
    static TradeData* state = new TradeData;  // read by worker threads until exit
    return *state;
}

// The load sits in the body because mDictionaryClean is declared after mDictionary: from an
// initializer list, its default of true would be set after the load and wipe out a false result.
TradeData::TradeData() { mDictionary = TradeDictionaryStore::load(&mDictionaryClean); }

std::shared_ptr<Vesk3Client> TradeData::client() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mClient;
}

void TradeData::setClient(std::shared_ptr<Vesk3Client> client) {
    // Must stand before the lock guard: locals are destroyed in reverse order, so with the two
    // lines swapped the former client would be released while mMutex is held.
    std::shared_ptr<Vesk3Client> old;
    std::lock_guard<std::mutex> lock(mMutex);
    old = std::exchange(mClient, std::move(client));
    // `old` is released after the lock: a client's shutdown joins its threads.
}

std::string TradeData::tradeUser() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mTradeUser;
}

void TradeData::setTradeUser(std::string user) {
    std::lock_guard<std::mutex> lock(mMutex);
    mTradeUser = std::move(user);
}

std::string TradeData::tradePassword() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mTradePassword;
}

void TradeData::setTradePassword(std::string password) {
    std::lock_guard<std::mutex> lock(mMutex);
    mTradePassword = std::move(password);
}

std::string TradeData::clientType() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mClientType;
}

void TradeData::setClientType(std::string type) {
    std::lock_guard<std::mutex> lock(mMutex);
    mClientType = std::move(type);
}

std::vector<MarketPtr> TradeData::tradeCodeTable() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mTradeCodeTable;
}

void TradeData::setTradeCodeTable(std::vector<MarketPtr> table) {
    std::lock_guard<std::mutex> lock(mMutex);
    mTradeCodeTable = std::move(table);
}

bool TradeData::isLogin() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mIsLogin;
}

void TradeData::setIsLogin(bool value) {
    std::lock_guard<std::mutex> lock(mMutex);
    mIsLogin = value;
}

bool TradeData::isTradePing() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mIsTradePing;
}

void TradeData::setIsTradePing(bool value) {
    std::lock_guard<std::mutex> lock(mMutex);
    mIsTradePing = value;
}

// Leaves mIsLogin and mIsTradePing as they were, so sessionInForce() also depends on setIsLogin().
void TradeData::setLogin(std::shared_ptr<Vesk3Client> client, std::string clientType, std::string user,
                         std::string password) {
    std::shared_ptr<Vesk3Client> old;
    std::lock_guard<std::mutex> lock(mMutex);
    old = std::exchange(mClient, std::move(client));
    mClientType = std::move(clientType);
    mTradeUser = std::move(user);
    mTradePassword = std::move(password);
    // The former login's tradable products are not this broker's.
    mTradeCodeTable.clear();
}

TradeStateSnapshot TradeData::snapshot() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return TradeStateSnapshot{mClientType, mTradeUser};
}

std::optional<TradeSessionId> TradeData::sessionInForce() const {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mIsLogin || !mClient) return std::nullopt;
    return TradeSessionId{mClientType, mTradeUser};
}

void TradeData::importWithObject(std::optional<Value> value, const std::string& key) {
    std::lock_guard<std::mutex> lock(mMutex);
    setOrRemove(mDictionary, key, std::move(value));
    // After a failed save the change stays in memory and the flag keeps its value. The archive is
    // built from mDictionary alone, so entries that load() left out are not in it.
    if (TradeDictionaryStore::save(mDictionary)) mDictionaryClean = true;
}

bool TradeData::isDictionaryReadCleanly() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mDictionaryClean;
}

void TradeData::reloadDictionary() {
    bool clean = true;
    // Loaded before the lock is taken, so readers do not wait for it; map and flag are then
    // replaced together and match.
    TradeDictionaryStore::Map map = TradeDictionaryStore::load(&clean);
    std::lock_guard<std::mutex> lock(mMutex);
    mDictionary = std::move(map);
    mDictionaryClean = clean;
}

std::optional<TradeData::Value> TradeData::exportWithObjectForKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mMutex);
    return find(mDictionary, key);
}

void TradeData::setObject(std::optional<Value> value, const std::string& key) {
    std::lock_guard<std::mutex> lock(mMutex);
    setOrRemove(mDictionary2, key, std::move(value));
}

std::optional<TradeData::Value> TradeData::objectForKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mMutex);
    return find(mDictionary2, key);
}

}  // namespace nuvela
