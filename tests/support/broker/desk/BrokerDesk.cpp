/*
 * Answers broker requests against one account book. answer() has the reader turn an exchange into
 * a request, keeps a record of those it cannot read, lets resting orders meet the current prices,
 * and passes the request to the method for its group, which checks access, calls the book and
 * words the reply. mutex_ serialises the calls, except that a held order lets others in while it
 * waits. Changes of an order's state reach the record sink with the mutex held, so a sink must not
 * call back into a method that locks it.
 */
#include "support/broker/desk/BrokerDesk.h"

#include "support/broker/desk/DeskReplies.h"

#include <chrono>
#include <cstdio>

namespace nuvela {

namespace {

using Op = DeskOperation;

// Days since 1970-01-01 to year, month and day (proleptic Gregorian), in integers.
void civilFromDays(int64_t days, int& year, int& month, int& day) {
    // Shifts day 0 to 1 March of year 0, so that a leap day ends its year, and counts in eras of
    // 400 years (146097 days). An input of 0 becomes 719468: era 4, day 135080 of it, year 369 and
    // day 306 of that year. mp is then 10, which means January, and the result is 1970-01-01.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

template <class T>
bool isRefusal(const std::variant<int64_t, T>& result) {
    return std::holds_alternative<T>(result);
}

}  // namespace

DeskTime BrokerDesk::wallTime(int64_t local) {
    // Rounds down for times before 1970 as well: -1 gives day -1 and second 86399, which is
    // 23:59:59 on 31 December 1969.
    const int64_t days = (local >= 0 ? local : local - 86399) / 86400;
    const int64_t secondOfDay = local - days * 86400;
    int year = 0, month = 0, day = 0;
    civilFromDays(days, year, month, day);
    char date[32];
    char time[32];
    // The zero padding matters: the book compares these dates as text.
    std::snprintf(date, sizeof date, "%04d%02d%02d", year, month, day);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", static_cast<int>(secondOfDay / 3600),
                  static_cast<int>(secondOfDay / 60 % 60), static_cast<int>(secondOfDay % 60));
    return DeskTime{date, time};
}

DeskClock BrokerDesk::exchangeClock(std::chrono::seconds ahead) {
    return [ahead] {
        const int64_t unix = std::chrono::duration_cast<std::chrono::seconds>(
                                 (std::chrono::system_clock::now() + ahead).time_since_epoch())
                                 .count();
        // Moves UTC on by eight hours so that wallTime, which knows no time zones, gives UTC+8.
        return wallTime(unix + 8 * 3600);
    };
}

// Members are initialised in the order the class declares them, so brokerType_ and market_ have to
// come before reader_ and book_: the reader is built from the member, and the book takes the
// market parameter over by move.
BrokerDesk::BrokerDesk(std::string brokerType, std::shared_ptr<const BrokerMarket> market, DeskClock clock)
    : brokerType_(std::move(brokerType)), market_(market), reader_(brokerType_), book_(std::move(market), std::move(clock)) {
    book_.setOrderListener([this](const DeskOrder& order) {
        if (sink_) sink_(DeskReplies::tradeReturn(order, pushFields_));
    });
}

void BrokerDesk::addAccount(const AccountSetup& setup) {
    std::lock_guard lock(mutex_);
    book_.addAccount(setup);
}

void BrokerDesk::setOpenOnLogin(bool open, const AccountSetup& opening) {
    std::lock_guard lock(mutex_);
    book_.setOpenOnLogin(open, opening);
}

void BrokerDesk::setRecordSink(RecordSink sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

void BrokerDesk::setPushFields(DeskPushFields fields) {
    std::lock_guard lock(mutex_);
    pushFields_ = fields;
}

void BrokerDesk::padListedNumbers(std::size_t width) {
    std::lock_guard lock(mutex_);
    listedNumberWidth_ = width;
}

// Undoes the padding of listed numbers, since the book compares numbers as text: at width 8,
// "00000012" becomes "12". Text of another length, or all zeros, is passed on unchanged.
std::string BrokerDesk::unpadded(const std::string& entrust) const {
    if (listedNumberWidth_ == 0 || entrust.size() != listedNumberWidth_) return entrust;
    const std::size_t first = entrust.find_first_not_of('0');
    return first == std::string::npos ? entrust : entrust.substr(first);
}

BrokerHandler BrokerDesk::handler() {
    // The handler holds a bare pointer to this desk, which must outlive it.
    return [this](const BrokerExchange& exchange) { return answer(exchange); };
}

void BrokerDesk::sweep() {
    std::lock_guard lock(mutex_);
    book_.sweep();
}

std::vector<RefusedRequest> BrokerDesk::refusals() const {
    std::lock_guard lock(mutex_);
    return refusals_;
}

// With count 2 and skip 1, the first order passes, the next two wait up to hold each, and the
// fourth passes.
void BrokerDesk::holdOrders(std::chrono::milliseconds hold, int count, int skip) {
    std::lock_guard lock(mutex_);
    orderHold_ = hold;
    heldOrders_ = count;
    ordersBeforeHeld_ = skip;
}

void BrokerDesk::answerOrdersEmpty(int count) {
    std::lock_guard lock(mutex_);
    emptyOrderAnswers_ = count;
}

void BrokerDesk::releaseHeldOrders() {
    {
        std::lock_guard lock(mutex_);
        heldOrders_ = 0;
        ordersBeforeHeld_ = 0;
        // Raising the counter ends the wait of the orders now held; the two counts set to zero let
        // later orders through without one.
        ++releases_;
    }
    backlogReleased_.notify_all();
}

int BrokerDesk::waitingOrderCount() const {
    std::lock_guard lock(mutex_);
    return waitingOrders_;
}

// wait_for gives up the lock while it waits, so other requests are answered meanwhile. Comparing
// with the count of releases seen at the start ignores spurious wake-ups and releases made
// earlier. When the time runs out, the order simply goes on.
void BrokerDesk::waitOutBacklog(std::unique_lock<std::mutex>& lock) {
    if (heldOrders_ == 0) return;
    if (ordersBeforeHeld_ > 0) {
        --ordersBeforeHeld_;
        return;
    }
    --heldOrders_;
    ++waitingOrders_;
    const uint64_t release = releases_;
    backlogReleased_.wait_for(lock, orderHold_, [&] { return releases_ != release; });
    --waitingOrders_;
}

BrokerAnswer BrokerDesk::answer(const BrokerExchange& exchange) {
    std::unique_lock lock(mutex_);
    std::string reason;
    const auto request = reader_.read(exchange, reason);
    if (!request) {
        // A long-running simulator keeps only the latest.
        if (refusals_.size() == kKeptRefusals) refusals_.erase(refusals_.begin());
        refusals_.push_back(RefusedRequest{exchange.transport, exchange.path, exchange.param, reason});
        return BrokerAnswer{DeskReplies::malformed(), false};
    }
    const bool order = request->operation == Op::Order;
    // The wait comes before the sweep, so that a held order meets the prices and the book as they
    // are when it is let through.
    if (order) waitOutBacklog(lock);
    book_.sweep();  // the prices moved since the last request
    BrokerAnswer answered = dispatch(*request, exchange.transport);
    // The order has been handled by now, so only the reply is lost; a refused order uses up a
    // count too.
    if (order && emptyOrderAnswers_ > 0) {
        --emptyOrderAnswers_;
        answered.text.clear();  // done, and not a word said
    }
    return answered;
}

BrokerAnswer BrokerDesk::dispatch(const DeskRequest& request, BrokerTransport transport) {
    switch (request.operation) {
        case Op::Login:
        case Op::Logout:
        case Op::Password: return {session(request), false};
        case Op::Order:
        case Op::Cancel:
        case Op::MaxOrder: return {trading(request), false};
        case Op::Statement: return statement(request, transport);
        case Op::Transfer:
        case Op::AccountBanks:
        case Op::ClearingBanks:
        case Op::TransferHistory: return {banking(request), false};
        // Any remaining operation goes to query, which answers malformed for one it does not know.
        default: return {query(request), false};
    }
}

// Returns an empty string when access is granted. The password is compared only if the request
// carries one; otherwise being logged in is enough.
std::string BrokerDesk::refuseAccess(const DeskRequest& request, const std::string& action) const {
    const auto password = request.fields.find("password");
    const std::string* checked = password == request.fields.end() ? nullptr : &password->second;
    const auto refusal = book_.check(request.field("user"), checked);
    return refusal ? DeskReplies::failure(action, *refusal) : std::string();
}

// Does without refuseAccess, which would turn away an account that is not logged in yet; the
// book's methods do the checking.
std::string BrokerDesk::session(const DeskRequest& request) {
    const std::string& user = request.field("user");
    const std::string& password = request.field("password");
    if (request.operation == Op::Login) {
        const auto refusal = book_.login(user, password);
        return refusal ? DeskReplies::failure("登录", *refusal) : "登录成功";
    }
    if (request.operation == Op::Logout) {
        const auto refusal = book_.logout(user, password);
        return refusal ? DeskReplies::failure("退出", *refusal) : "退出成功";
    }
    const std::string& type = request.field("ltype");
    if (type != "1" && type != "2") return DeskReplies::failure("修改密码", AccountBook::Refusal::WrongPassword);
    const auto refusal = book_.changePassword(user, password, request.field("newPassword"));
    return refusal ? DeskReplies::failure("修改密码", *refusal) : "修改密码成功";
}

std::string BrokerDesk::trading(const DeskRequest& request) {
    const std::string& user = request.field("user");
    if (request.operation == Op::Cancel) {
        std::optional<AccountBook::Refusal> refusal;
        // With a user, access is checked and the book cancels only that user's own order; without
        // one, the book requires the order's owner to be logged in.
        if (request.fields.count("user")) {
            if (const std::string refused = refuseAccess(request, "撤单"); !refused.empty()) return refused;
            refusal = book_.cancel(user, unpadded(request.field("entrust")));
        } else {  // one dialect names the order by its number alone
            refusal = book_.cancel(std::nullopt, unpadded(request.field("entrust")));
        }
        return refusal ? DeskReplies::failure("撤单", *refusal) : "撤单成功";
    }
    if (const std::string refused = refuseAccess(request, request.operation == Op::Order ? "委托" : "查询");
        !refused.empty())
        return refused;
    if (request.operation == Op::Order) {
        const auto result = book_.placeOrder(user, request.field("code"), request.field("bs"), request.field("kp"),
                                             request.field("amount"), request.field("price"));
        if (isRefusal(result)) return DeskReplies::failure("委托", std::get<AccountBook::Refusal>(result));
        return "委托成功,委托号:" + std::to_string(std::get<int64_t>(result));
    }
    const auto result = book_.maxOrder(user, request.field("code"), request.field("bs"), request.field("kp"),
                                       request.field("price"));
    if (isRefusal(result)) return DeskReplies::failure("查询", std::get<AccountBook::Refusal>(result));
    return std::to_string(std::get<int64_t>(result));
}

std::string BrokerDesk::query(const DeskRequest& request) {
    // Even the product list and the prices need a logged-in account.
    if (const std::string refused = refuseAccess(request, "查询"); !refused.empty()) return refused;
    const std::string& user = request.field("user");
    switch (request.operation) {
        case Op::Orders: return DeskReplies::orders(book_.orders(user), listedNumberWidth_);
        case Op::Today: return DeskReplies::trades(book_.todaysTrades(user));
        case Op::History: return DeskReplies::trades(book_.trades(user, request.field("begin"), request.field("end")));
        case Op::Positions: return DeskReplies::positions(brokerType_, user, book_.positions(user), *market_);
        case Op::Funds: return DeskReplies::funds(user, book_.funds(user));
        case Op::Codes: return DeskReplies::codes(market_->products());
        case Op::Price: {
            const auto product = market_->product(request.field("code"));
            const auto last = product ? market_->lastPrice(product->code) : std::nullopt;
            // An unknown product is reported ahead of a missing price, as last is empty in both
            // cases.
            if (!product) return DeskReplies::failure("查询", AccountBook::Refusal::UnknownProduct);
            if (!last) return "查询失败:暂无行情";
            return DeskReplies::price(*product, *last, book_.now());
        }
        default: return DeskReplies::malformed();
    }
}

BrokerAnswer BrokerDesk::statement(const DeskRequest& request, BrokerTransport transport) {
    if (const std::string refused = refuseAccess(request, "查询结算单"); !refused.empty()) return {refused, true};
    const std::string& user = request.field("user");
    const std::string& begin = request.field("begin");
    const std::string& end = request.field("end");
    // A TCP answer is one line.
    const std::string lineBreak = transport == BrokerTransport::Tcp ? "  " : "\r\n";
    // begin and end limit the trades alone; funds and positions are those of the moment.
    return {DeskReplies::statement(user, begin, end, book_.funds(user), book_.trades(user, begin, end),
                                   book_.positions(user), lineBreak),
            true};
}

std::string BrokerDesk::banking(const DeskRequest& request) {
    const std::string& user = request.field("user");
    if (request.operation == Op::Transfer) {
        if (const std::string refused = refuseAccess(request, "转账"); !refused.empty()) return refused;
        // refuseAccess has compared the password field if there was one; the book compares
        // movePassword with the same login password, and then the bank's id and password.
        const auto result = book_.transfer(user, request.field("movePassword"), request.field("opWay"),
                                           request.field("money"), request.field("bankId"),
                                           request.field("bankPassword"));
        if (isRefusal(result)) return DeskReplies::failure("转账", std::get<AccountBook::Refusal>(result));
        return "转账成功,流水号:" + std::to_string(std::get<int64_t>(result));
    }
    if (const std::string refused = refuseAccess(request, "查询"); !refused.empty()) return refused;
    if (request.operation == Op::AccountBanks) return DeskReplies::accountBanks(book_.bankOf(user), book_.bankBalance(user));
    if (request.operation == Op::ClearingBanks) return DeskReplies::clearingBanks();
    // dispatch sends four operations here, so what is left at this point is the transfer history.
    return DeskReplies::transfers(book_.transfers(user));
}

}  // namespace nuvela
