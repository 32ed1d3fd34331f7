#pragma once
// The accounts of one broker desk: logins, orders and their states, fills against the live
// prices, positions, funds and margin, trades, bank transfers. Pure state, no locking and
// no wording: the desk serialises calls and writes the replies. Every change of an order's
// state is reported to the order listener, in the order the changes happen.
#include "support/broker/desk/BrokerMarket.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace nuvela {

using DeskClock = std::function<DeskTime()>;

struct AccountSetup {
    std::string user;
    std::string password;
    DeskFixed cash = 1'000'000 * kDeskScale;
    std::string bankId = "01";
    std::string bankPassword = "000000";
    DeskFixed bankBalance = 1'000'000 * kDeskScale;
};

// Order states, as the letters the order tables and trade-return records carry.
inline constexpr char kStateAccepted = 'a';
inline constexpr char kStateFilled = 'c';
inline constexpr char kStateUserCancelled = 'q';

struct DeskOrder {
    int64_t entrust = 0;
    std::string user;
    BrokerProduct product;
    char bs = '1';  // '1' buy, '2' sell
    char kp = '1';  // '1' open, '2' close, '4' close today
    int64_t lots = 0;
    DeskFixed price = 0;
    int64_t filled = 0;
    int64_t cancelled = 0;
    DeskFixed fillPrice = 0;
    char state = kStateAccepted;
    DeskTime time;
    DeskFixed frozenMargin = 0;  // held for an open order until it fills or is cancelled
};

// A trade's date is the trading day it belongs to (BrokerMarket::tradingDate), its time
// the wall clock's.
struct DeskTrade {
    int64_t tradeNo = 0;
    int64_t entrust = 0;
    std::string user;
    BrokerProduct product;
    char bs = '1';
    char kp = '1';
    int64_t lots = 0;
    DeskFixed price = 0;
    DeskFixed closeProfit = 0;
    DeskTime time;
    // The trade marked to market at its trading day's settlement (the last price that day
    // traded at; the latest price while the day goes on): a buy gains what that price stands
    // above its own, a sell what it stands below, opening or closing alike. Set when the
    // trades are read.
    DeskFixed markProfit = 0;
};

struct DeskPosition {
    BrokerProduct product;
    char side = '1';  // '1' long (bought), '2' short (sold)
    int64_t lots = 0;
    int64_t todayLots = 0;
    int64_t closing = 0;  // lots that pending close orders hold
    DeskFixed cost = 0;   // open price times lots, summed
    DeskFixed margin = 0;

    DeskFixed averagePrice() const { return lots == 0 ? 0 : cost / lots; }
};

struct DeskTransfer {
    int64_t serial = 0;
    DeskTime time;
    std::string bankId;
    char way = '1';  // '1' bank to futures, '2' futures to bank
    DeskFixed money = 0;
};

struct DeskFunds {
    DeskFixed balance = 0;      // deposits and closed profit: the static equity
    DeskFixed closeProfit = 0;  // closed profit of the run
    DeskFixed floatProfit = 0;  // open positions at the last prices
    DeskFixed margin = 0;
    DeskFixed frozen = 0;
    DeskFixed equity() const { return balance + floatProfit; }
    DeskFixed available() const { return equity() - margin - frozen; }
};

class AccountBook {
public:
    enum class Refusal {
        UnknownAccount,
        WrongPassword,
        NotLoggedIn,
        UnknownProduct,
        BadSide,
        BadOpenClose,
        BadLots,
        BadPrice,
        NoFunds,
        NoPosition,
        UnknownOrder,
        OrderDone,
        BadTransfer,
        NoBankMoney,
    };
    using OrderListener = std::function<void(const DeskOrder&)>;

    AccountBook(std::shared_ptr<const BrokerMarket> market, DeskClock clock);

    void addAccount(const AccountSetup& setup);
    // An unknown account logging in is opened with that password (the simulator's way),
    // with the money of `opening` (its user and password are the login's).
    void setOpenOnLogin(bool open, const AccountSetup& opening = AccountSetup{}) {
        openOnLogin_ = open;
        opening_ = opening;
    }
    void setOrderListener(OrderListener listener) { listener_ = std::move(listener); }

    std::optional<Refusal> login(const std::string& user, const std::string& password);
    std::optional<Refusal> logout(const std::string& user, const std::string& password);
    // A logged-in account, and its password when `password` is given.
    std::optional<Refusal> check(const std::string& user, const std::string* password) const;
    std::optional<Refusal> changePassword(const std::string& user, const std::string& password,
                                          const std::string& newPassword);

    std::variant<int64_t, Refusal> placeOrder(const std::string& user, const std::string& code,
                                              const std::string& bs, const std::string& kp,
                                              const std::string& lots, const std::string& price);
    // `user` none: the gateway names the order by its number alone.
    std::optional<Refusal> cancel(const std::optional<std::string>& user, const std::string& entrust);
    // Fills the resting orders that the live prices now reach, and lets the settlement of
    // the day now trading follow the last prices.
    void sweep();

    std::variant<int64_t, Refusal> maxOrder(const std::string& user, const std::string& code,
                                            const std::string& bs, const std::string& kp,
                                            const std::string& price) const;
    std::variant<int64_t, Refusal> transfer(const std::string& user, const std::string& movePassword,
                                            const std::string& way, const std::string& money,
                                            const std::string& bankId, const std::string& bankPassword);

    std::vector<DeskOrder> orders(const std::string& user) const;
    // Trades of the account on trading days from `begin` to `end` (inclusive; empty: open end).
    std::vector<DeskTrade> trades(const std::string& user, const std::string& begin, const std::string& end) const;
    // Today's trades of the account: those of the trading day each one's product is in now
    // (a night session's trades stay today's past midnight).
    std::vector<DeskTrade> todaysTrades(const std::string& user) const;
    std::vector<DeskPosition> positions(const std::string& user) const;
    DeskFunds funds(const std::string& user) const;
    std::vector<DeskTransfer> transfers(const std::string& user) const;
    std::string bankOf(const std::string& user) const;
    DeskFixed bankBalance(const std::string& user) const;
    DeskTime now() const { return clock_(); }

private:
    struct Account {
        AccountSetup setup;
        bool loggedIn = false;
        DeskFixed balance = 0;
        DeskFixed closeProfit = 0;
        DeskFixed bankBalance = 0;
        std::vector<DeskPosition> positions;
        std::vector<DeskTransfer> transfers;
    };

    Account* find(const std::string& user);
    const Account* find(const std::string& user) const;
    DeskPosition* position(Account& account, const std::string& code, char side);
    static DeskFixed marginFor(const BrokerProduct& product, DeskFixed price, int64_t lots);
    DeskFixed frozenMargin(const std::string& user) const;
    std::optional<Refusal> reserveClose(Account& account, const DeskOrder& order);
    bool tryFill(DeskOrder& order);
    // Fills the whole order at `price`, made at `at` (the wall clock's).
    void applyFill(Account& account, DeskOrder& order, DeskFixed price, DeskTime at);
    DeskFixed closePosition(DeskPosition& position, const DeskOrder& order, DeskFixed price);
    void report(const DeskOrder& order);
    void followSettlements();
    std::vector<DeskTrade> marked(std::vector<DeskTrade> trades) const;

    std::shared_ptr<const BrokerMarket> market_;
    DeskClock clock_;
    bool openOnLogin_ = false;
    AccountSetup opening_;
    OrderListener listener_;
    std::map<std::string, Account> accounts_;
    std::vector<DeskOrder> orders_;  // every order of the run, in entrust order
    std::vector<DeskTrade> trades_;
    // Each traded product's settlement on each trading day ("yyyyMMdd") it has a trade on:
    // the last price of that day, followed while the day trades and kept once it is over.
    std::map<std::string, std::map<std::string, DeskFixed>> settlements_;
    int64_t nextEntrust_ = 1;
    int64_t nextTrade_ = 1;
    int64_t nextTransfer_ = 1;
};

}  // namespace nuvela
