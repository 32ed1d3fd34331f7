#pragma once
// The one trade state of the program: the client that trade windows send on, the trade
// user and password of the login in force, the broker type, the tradable products by
// market, two flags, a map that survives restarts (user-defaults key "dictionary") and a
// map that lives only in memory. It also holds the account's orders whose outcome is
// unknown and the order numbers the terminal knows (TradeUnknownOrderHolder), which outlive
// the order window that sent them and every new login to the account.
//
// Windows write it on the GUI thread; transports, codecs and the trade-return reader read
// it on worker threads, so every field is behind one mutex. An exchange reads the broker
// type and user from the snapshot taken when its request was sent. The password lives in
// memory only: nothing here ever writes it to disk.
#include "foundation/catalogue/MarketV3.h"
#include "trade/TradeDictionaryStore.h"
#include "trade/TradeSessionId.h"
#include "trade/TradeStateSnapshot.h"
#include "trade/TradeUnknownOrderHolder.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace nuvela {

class Vesk3Client;

class TradeData {
public:
    using Value = TradeDictionaryValue;

    // Persistent-map keys written and read by the trade windows.
    static constexpr const char* kUserSave = "user_save";
    static constexpr const char* kUserAccount = "user_account";
    static constexpr const char* kUserTradeSite = "user_tradesite";
    static constexpr const char* kUserServer = "user_server";

    static TradeData& getInstance();

    // Reads the persistent map from the user defaults; everything else starts empty.
    TradeData();
    TradeData(const TradeData&) = delete;
    TradeData& operator=(const TradeData&) = delete;

    std::shared_ptr<Vesk3Client> client() const;
    void setClient(std::shared_ptr<Vesk3Client> client);
    std::string tradeUser() const;
    void setTradeUser(std::string user);
    std::string tradePassword() const;
    void setTradePassword(std::string password);
    std::string clientType() const;
    void setClientType(std::string type);
    std::vector<MarketPtr> tradeCodeTable() const;
    void setTradeCodeTable(std::vector<MarketPtr> table);
    bool isLogin() const;
    void setIsLogin(bool value);
    bool isTradePing() const;
    void setIsTradePing(bool value);

    // A trade login in one step, so no reader sees the broker type of one login with the
    // user of another. The tradable products of the login before are forgotten.
    void setLogin(std::shared_ptr<Vesk3Client> client, std::string clientType, std::string user,
                  std::string password);
    TradeStateSnapshot snapshot() const;
    // The broker type and account of the login in force; none while no login is.
    std::optional<TradeSessionId> sessionInForce() const;

    // The account's orders whose outcome is unknown. GUI thread only (no worker reads it),
    // so it is not behind the mutex.
    TradeUnknownOrderHolder& unknownOrder() { return mUnknownOrder; }

    // Persistent map: sets (no value removes) the key, then saves the whole map at once.
    void importWithObject(std::optional<Value> value, const std::string& key);
    std::optional<Value> exportWithObjectForKey(const std::string& key) const;
    // False when the stored map could not be read whole (a damaged defaults file or
    // archive, an entry left out): a value that is only being kept in step (not changed
    // by the user) must then not be written over it. True again after a save.
    bool isDictionaryReadCleanly() const;
    // Reads the persistent map again from the user defaults (after they were pointed at
    // another folder).
    void reloadDictionary();
    // Transient map: nothing is saved.
    void setObject(std::optional<Value> value, const std::string& key);
    std::optional<Value> objectForKey(const std::string& key) const;

private:
    mutable std::mutex mMutex;
    std::shared_ptr<Vesk3Client> mClient;
    std::string mTradeUser;
    std::string mTradePassword;
    std::string mClientType;
    std::vector<MarketPtr> mTradeCodeTable;
    TradeDictionaryStore::Map mDictionary;
    bool mDictionaryClean = true;
    std::map<std::string, Value> mDictionary2;
    bool mIsLogin = false;
    bool mIsTradePing = false;
    TradeUnknownOrderHolder mUnknownOrder;
};

}  // namespace nuvela
