/*
 * Keeps the accounts of a futures desk and moves orders from accepted to filled or cancelled.
 * placeOrder checks the request, reserves margin for an opening order or lots for a closing one,
 * files and reports the order, then tries to fill it at once; what does not fill rests until sweep
 * tries again or cancel hands the reservation back. applyFill turns a fill into position, balance,
 * trade and settlement price. Frozen margin and floating profit are worked out by funds on each
 * call, so no running total has to be kept in step.
 */
#include "support/broker/desk/AccountBook.h"

#include <algorithm>
#include <limits>

namespace nuvela {

namespace {

// price x lots x multiplier without overflow; a value past any real account, gain or
// loss, is capped.
DeskFixed notional(DeskFixed price, int64_t lots, int multiplier) {
    const __int128 value = static_cast<__int128>(price) * lots * multiplier;
    // A quarter of the 64-bit range leaves room to add up to four capped values without overflow.
    constexpr __int128 cap = std::numeric_limits<int64_t>::max() / 4;
    return static_cast<DeskFixed>(std::clamp(value, -cap, cap));
}

// Both checks compare whole strings, so text that passes is exactly one character long and callers
// can take bs[0] and kp[0].
bool isSide(const std::string& bs) { return bs == "1" || bs == "2"; }
bool isOpenClose(const std::string& kp) { return kp == "1" || kp == "2" || kp == "4"; }

// A buy closes a short position and a sell a long one.
char positionSideClosedBy(char bs) { return bs == '1' ? '2' : '1'; }

}  // namespace

AccountBook::AccountBook(std::shared_ptr<const BrokerMarket> market, DeskClock clock)
    : market_(std::move(market)), clock_(std::move(clock)) {}

void AccountBook::addAccount(const AccountSetup& setup) {
    Account account;
    account.setup = setup;
    account.balance = setup.cash;
    account.bankBalance = setup.bankBalance;
    accounts_[setup.user] = std::move(account);
}

AccountBook::Account* AccountBook::find(const std::string& user) {
    const auto at = accounts_.find(user);
    return at == accounts_.end() ? nullptr : &at->second;
}

const AccountBook::Account* AccountBook::find(const std::string& user) const {
    const auto at = accounts_.find(user);
    return at == accounts_.end() ? nullptr : &at->second;
}

// With opening on login enabled, an unknown user with a non-empty name and password gets an
// account holding that password, so the comparison below succeeds. A known user skips that branch,
// so a wrong password cannot replace an account.
std::optional<AccountBook::Refusal> AccountBook::login(const std::string& user, const std::string& password) {
    if (!find(user) && openOnLogin_ && !user.empty() && !password.empty()) {
        AccountSetup setup = opening_;
        setup.user = user;
        setup.password = password;
        addAccount(setup);
    }
    Account* account = find(user);
    if (!account) return Refusal::UnknownAccount;
    if (account->setup.password != password) return Refusal::WrongPassword;
    account->loggedIn = true;
    return std::nullopt;
}

std::optional<AccountBook::Refusal> AccountBook::logout(const std::string& user, const std::string& password) {
    // An empty password counts as not given: check then asks only that the account exists and is
    // logged in.
    if (const auto refusal = check(user, password.empty() ? nullptr : &password)) return refusal;
    find(user)->loggedIn = false;
    return std::nullopt;
}

// The password is compared before the login state, so a wrong one is reported as such even for an
// account that is logged out. Once this returns none, find(user) can be dereferenced.
std::optional<AccountBook::Refusal> AccountBook::check(const std::string& user, const std::string* password) const {
    const Account* account = find(user);
    if (!account) return Refusal::UnknownAccount;
    if (password && account->setup.password != *password) return Refusal::WrongPassword;
    if (!account->loggedIn) return Refusal::NotLoggedIn;
    return std::nullopt;
}

std::optional<AccountBook::Refusal> AccountBook::changePassword(const std::string& user, const std::string& password,
                                                                const std::string& newPassword) {
    if (const auto refusal = check(user, &password)) return refusal;
    if (newPassword.empty()) return Refusal::WrongPassword;
    find(user)->setup.password = newPassword;
    return std::nullopt;
}

// There is at most one position per product code and side, because applyFill looks here before
// adding one. The pointer goes into a vector, so it must not be used after a position is added or
// erased.
DeskPosition* AccountBook::position(Account& account, const std::string& code, char side) {
    for (DeskPosition& held : account.positions)
        if (held.product.code == code && held.side == side) return &held;
    return nullptr;
}

DeskFixed AccountBook::marginFor(const BrokerProduct& product, DeskFixed price, int64_t lots) {
    // Dividing first keeps a value capped by notional from overflowing at an ordinary percentage.
    // The price is a lost remainder: 12345 at 10 percent gives 123 * 10 = 1230.
    return notional(price, lots, product.multiplier) / 100 * product.marginPercent;
}

DeskFixed AccountBook::frozenMargin(const std::string& user) const {
    DeskFixed frozen = 0;
    for (const DeskOrder& order : orders_)
        if (order.user == user && order.state == kStateAccepted) frozen += order.frozenMargin;
    return frozen;
}

std::variant<int64_t, AccountBook::Refusal> AccountBook::placeOrder(const std::string& user, const std::string& code,
                                                                    const std::string& bs, const std::string& kp,
                                                                    const std::string& lotsText,
                                                                    const std::string& priceText) {
    if (const auto refusal = check(user, nullptr)) return *refusal;
    const auto product = market_->product(code);
    if (!product) return Refusal::UnknownProduct;
    if (!isSide(bs)) return Refusal::BadSide;
    if (!isOpenClose(kp)) return Refusal::BadOpenClose;
    const auto lots = DeskNumber::parseLots(lotsText);
    if (!lots) return Refusal::BadLots;
    const auto price = DeskNumber::parseDecimal(priceText);
    if (!price || *price == 0) return Refusal::BadPrice;

    Account& account = *find(user);
    DeskOrder order;
    // The number is only borrowed here; nextEntrust_ moves on after the last refusal, so a refused
    // order uses up no number.
    order.entrust = nextEntrust_;
    order.user = user;
    order.product = *product;
    order.bs = bs[0];
    order.kp = kp[0];
    order.lots = *lots;
    order.price = *price;
    order.time = clock_();
    if (order.kp == '1') {
        order.frozenMargin = marginFor(*product, *price, *lots);
        // available() already leaves out the margin of the account's other resting orders, and
        // this order is not in orders_ yet, so its own margin is not counted twice.
        if (order.frozenMargin > funds(user).available()) return Refusal::NoFunds;
    } else if (const auto refusal = reserveClose(account, order)) {
        return *refusal;
    }
    ++nextEntrust_;
    orders_.push_back(order);
    // Acceptance is reported before the fill is tried, so the listener sees state 'a' before 'c'
    // for an order that fills at once.
    report(orders_.back());
    tryFill(orders_.back());
    return order.entrust;
}

// Lots promised to pending closes are not free: with 5 lots held and 2 closing, a close of 3
// passes and one of 4 is refused. Without this, two resting orders could close the same lots.
std::optional<AccountBook::Refusal> AccountBook::reserveClose(Account& account, const DeskOrder& order) {
    DeskPosition* held = position(account, order.product.code, positionSideClosedBy(order.bs));
    if (!held) return Refusal::NoPosition;
    const int64_t free = (order.kp == '4' ? held->todayLots : held->lots) - held->closing;
    if (free < order.lots) return Refusal::NoPosition;
    held->closing += order.lots;
    return std::nullopt;
}

std::optional<AccountBook::Refusal> AccountBook::cancel(const std::optional<std::string>& user,
                                                        const std::string& entrust) {
    if (user) {
        if (const auto refusal = check(*user, nullptr)) return refusal;
    }
    for (DeskOrder& order : orders_) {
        // The number is compared as text, so "007" does not match order 7 and the caller has to
        // strip zero padding. Another user's order is skipped and ends as UnknownOrder.
        if (std::to_string(order.entrust) != entrust || (user && order.user != *user)) continue;
        if (!user && check(order.user, nullptr)) return Refusal::NotLoggedIn;
        if (order.state != kStateAccepted) return Refusal::OrderDone;
        // Undoes reserveClose by handing the lots back to the position. An opening order gives its
        // margin back when frozenMargin is zeroed.
        if (order.kp != '1') {
            if (DeskPosition* held = position(*find(order.user), order.product.code, positionSideClosedBy(order.bs)))
                held->closing -= order.lots;
        }
        order.cancelled = order.lots - order.filled;
        order.frozenMargin = 0;
        order.state = kStateUserCancelled;
        report(order);
        return std::nullopt;
    }
    return Refusal::UnknownOrder;
}

void AccountBook::sweep() {
    for (DeskOrder& order : orders_)
        if (order.state == kStateAccepted) tryFill(order);
    followSettlements();
}

// Only the newest day of a product can still be trading; an earlier day keeps the price it
// ended at.
void AccountBook::followSettlements() {
    if (settlements_.empty()) return;
    const DeskTime now = clock_();
    for (auto& [code, days] : settlements_) {
        const auto last = market_->lastPrice(code);
        // The dates are yyyyMMdd strings, so the map's last key is the newest day. days is never
        // empty, as applyFill creates an entry together with its first price.
        if (last && days.rbegin()->first == market_->tradingDate(code, now)) days.rbegin()->second = *last;
    }
}

// A trade with no settlement on file is marked at its own price and gains nothing. A buy of 2 lots
// at 100 with multiplier 10 and settlement 103 gives 3 * 2 * 10 = 60; the same sell gives -60.
std::vector<DeskTrade> AccountBook::marked(std::vector<DeskTrade> trades) const {
    for (DeskTrade& trade : trades) {
        DeskFixed settlement = trade.price;
        if (const auto days = settlements_.find(trade.product.code); days != settlements_.end())
            if (const auto day = days->second.find(trade.time.date); day != days->second.end()) settlement = day->second;
        const DeskFixed move = trade.bs == '1' ? settlement - trade.price : trade.price - settlement;
        trade.markProfit = notional(move, trade.lots, trade.product.multiplier);
    }
    return trades;
}

// A buy fills once the last price is at or below its limit, a sell once it is at or above;
// the fill takes the last price. Only while the product trades: an order sent in a break
// or after the close rests, and fills by the same rule once its market trades again.
bool AccountBook::tryFill(DeskOrder& order) {
    const DeskTime now = clock_();
    if (!market_->isTrading(order.product.code, now)) return false;
    const auto last = market_->lastPrice(order.product.code);
    if (!last) return false;
    // With the last price at 98, a buy limited at 100 fills, and at 98; a sell limited at 100 goes
    // on resting.
    const bool reached = order.bs == '1' ? *last <= order.price : *last >= order.price;
    if (!reached) return false;
    applyFill(*find(order.user), order, *last, now);
    report(order);
    return true;
}

// The order fills in full, so there is no partly filled state to carry. The caller reports it
// afterwards, when order and account already agree.
void AccountBook::applyFill(Account& account, DeskOrder& order, DeskFixed price, DeskTime at) {
    DeskFixed profit = 0;
    if (order.kp == '1') {
        DeskPosition* held = position(account, order.product.code, order.bs);
        if (!held) {
            account.positions.push_back(DeskPosition{order.product, order.bs});
            held = &account.positions.back();
        }
        held->lots += order.lots;
        held->todayLots += order.lots;
        held->cost += price * order.lots;
        held->margin += marginFor(order.product, price, order.lots);
    } else {
        DeskPosition* held = position(account, order.product.code, positionSideClosedBy(order.bs));
        profit = closePosition(*held, order, price);
        if (held->lots == 0)
            account.positions.erase(account.positions.begin() + (held - account.positions.data()));
    }
    account.balance += profit;
    account.closeProfit += profit;
    order.filled = order.lots;
    order.fillPrice = price;
    order.frozenMargin = 0;
    order.state = kStateFilled;
    // The date has to become the trading day before the trade is stored: marked looks settlements_
    // up by the trade's own date, and the price is filed under the same key.
    at.date = market_->tradingDate(order.product.code, at);
    trades_.push_back(DeskTrade{nextTrade_++, order.entrust, order.user, order.product, order.bs, order.kp,
                                order.lots, price, profit, at});
    settlements_[order.product.code][at.date] = price;  // the last price, until the day moves on
}

// Closes today's lots for a close-today order, and older lots first for any other.
DeskFixed AccountBook::closePosition(DeskPosition& held, const DeskOrder& order, DeskFixed price) {
    // The average, the margin share and the count of older lots all have to be taken while
    // held.lots still has its old value.
    const DeskFixed average = held.averagePrice();
    const DeskFixed move = held.side == '1' ? price - average : average - price;
    const DeskFixed profit = notional(move, order.lots, order.product.multiplier);
    const int64_t older = held.lots - held.todayLots;
    const int64_t fromToday = order.kp == '4' ? order.lots : std::max<int64_t>(0, order.lots - older);
    // Margin leaves in proportion to the lots: closing 2 of 5 lots with margin 1000 releases 400,
    // and closing all of them releases exactly what is left. The 128-bit product avoids overflow
    // before the division.
    held.margin -= static_cast<DeskFixed>(static_cast<__int128>(held.margin) * order.lots / held.lots);
    // The average is rounded towards zero, so the remainder stays with the lots still held: cost
    // 100 over 3 lots averages 33, and closing one leaves 67 for two.
    held.cost -= average * order.lots;
    held.lots -= order.lots;
    held.todayLots -= fromToday;
    held.closing -= order.lots;
    if (held.lots == 0) held.cost = 0;
    return profit;
}

void AccountBook::report(const DeskOrder& order) {
    if (listener_) listener_(order);
}

std::variant<int64_t, AccountBook::Refusal> AccountBook::maxOrder(const std::string& user, const std::string& code,
                                                                  const std::string& bs, const std::string& kp,
                                                                  const std::string& priceText) const {
    if (const auto refusal = check(user, nullptr)) return *refusal;
    const auto product = market_->product(code);
    if (!product) return Refusal::UnknownProduct;
    if (!isSide(bs)) return Refusal::BadSide;
    if (!isOpenClose(kp)) return Refusal::BadOpenClose;
    if (kp != "1") {
        for (const DeskPosition& held : find(user)->positions)
            if (held.product.code == code && held.side == positionSideClosedBy(bs[0]))
                return (kp == "4" ? held.todayLots : held.lots) - held.closing;
        return int64_t{0};
    }
    const auto price = DeskNumber::parseDecimal(priceText);
    if (!price || *price == 0) return Refusal::BadPrice;
    const DeskFixed perLot = marginFor(*product, *price, 1);
    const DeskFixed available = funds(user).available();
    // Rounds down: 1000 available at 300 a lot gives 3. The test on perLot also prevents a
    // division by zero.
    return perLot <= 0 || available <= 0 ? int64_t{0} : available / perLot;
}

std::variant<int64_t, AccountBook::Refusal> AccountBook::transfer(const std::string& user,
                                                                  const std::string& movePassword,
                                                                  const std::string& way, const std::string& moneyText,
                                                                  const std::string& bankId,
                                                                  const std::string& bankPassword) {
    if (const auto refusal = check(user, &movePassword)) return *refusal;
    Account& account = *find(user);
    if (bankId != account.setup.bankId || bankPassword != account.setup.bankPassword) return Refusal::WrongPassword;
    const auto money = DeskNumber::parseDecimal(moneyText);
    if ((way != "1" && way != "2") || !money || *money == 0) return Refusal::BadTransfer;
    if (way == "1") {
        if (*money > account.bankBalance) return Refusal::NoBankMoney;
        account.bankBalance -= *money;
        account.balance += *money;
    } else {
        // Money leaving for the bank is limited by available(), so margin in use and margin frozen
        // by resting orders cannot be withdrawn.
        if (*money > funds(user).available()) return Refusal::NoFunds;
        account.balance -= *money;
        account.bankBalance += *money;
    }
    account.transfers.push_back(DeskTransfer{nextTransfer_++, clock_(), bankId, way[0], *money});
    return account.transfers.back().serial;
}

std::vector<DeskOrder> AccountBook::orders(const std::string& user) const {
    std::vector<DeskOrder> mine;
    for (const DeskOrder& order : orders_)
        if (order.user == user) mine.push_back(order);
    return mine;
}

std::vector<DeskTrade> AccountBook::trades(const std::string& user, const std::string& begin,
                                           const std::string& end) const {
    std::vector<DeskTrade> mine;
    for (const DeskTrade& trade : trades_) {
        if (trade.user != user) continue;
        if (!begin.empty() && trade.time.date < begin) continue;
        if (!end.empty() && trade.time.date > end) continue;
        mine.push_back(trade);
    }
    return marked(std::move(mine));
}

std::vector<DeskTrade> AccountBook::todaysTrades(const std::string& user) const {
    const DeskTime now = clock_();
    std::map<std::string, std::string> today;  // by product code
    std::vector<DeskTrade> mine;
    for (const DeskTrade& trade : trades_) {
        if (trade.user != user) continue;
        auto day = today.find(trade.product.code);
        // Each product's trading day is asked for once per call, and all from one clock reading,
        // so midnight passing during the loop cannot split the list.
        if (day == today.end()) day = today.emplace(trade.product.code, market_->tradingDate(trade.product.code, now)).first;
        if (trade.time.date == day->second) mine.push_back(trade);
    }
    return marked(std::move(mine));
}

std::vector<DeskPosition> AccountBook::positions(const std::string& user) const {
    const Account* account = find(user);
    return account ? account->positions : std::vector<DeskPosition>{};
}

DeskFunds AccountBook::funds(const std::string& user) const {
    DeskFunds funds;
    const Account* account = find(user);
    if (!account) return funds;
    funds.balance = account->balance;
    funds.closeProfit = account->closeProfit;
    funds.frozen = frozenMargin(user);
    for (const DeskPosition& held : account->positions) {
        funds.margin += held.margin;
        // Without a last price the position is valued at its average, so its floating profit is
        // zero but for rounding.
        const DeskFixed last = market_->lastPrice(held.product.code).value_or(held.averagePrice());
        const DeskFixed value = notional(last, held.lots, held.product.multiplier);
        // held.cost already includes the lots, hence one lot here; passing held.lots would count
        // them twice.
        const DeskFixed cost = notional(held.cost, 1, held.product.multiplier);
        funds.floatProfit += held.side == '1' ? value - cost : cost - value;
    }
    return funds;
}

std::vector<DeskTransfer> AccountBook::transfers(const std::string& user) const {
    const Account* account = find(user);
    return account ? account->transfers : std::vector<DeskTransfer>{};
}

// An unknown user gives an empty id, just as the other readers give empty lists or zeros; telling
// that apart is the job of check.
std::string AccountBook::bankOf(const std::string& user) const {
    const Account* account = find(user);
    return account ? account->setup.bankId : std::string();
}

DeskFixed AccountBook::bankBalance(const std::string& user) const {
    const Account* account = find(user);
    return account ? account->bankBalance : 0;
}

}  // namespace nuvela
