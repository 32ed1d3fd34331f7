/*
 * Plays a trade request through the real codec, an in-process broker desk and the request's own
 * reply parser. The constructor ties the desk to a settable clock and a record store; send then
 * makes one full round trip. The clock and the records have a mutex each, while the user, password
 * and last answer have none, so send and setUser belong on one thread.
 */
#include "DeskSession.h"

#include "quote/Vesk3Account.h"
#include "quote/Vesk3Context.h"
#include "support/broker/desk/ParamLayout.h"
#include "trade/TradeBrokerType.h"

namespace nuvela::test {

std::shared_ptr<FixedBrokerMarket> deskMarket() {
    auto market = std::make_shared<FixedBrokerMarket>();
    market->add(BrokerProduct{"cu1209", "沪铜1209", "上期所", 10, 10, 0}, 61200 * kDeskScale);
    // Multiplying before dividing keeps the decimal of 2650.4; 26504 / 10 on its own would give
    // 2650.
    market->add(BrokerProduct{"IF1206", "沪深1206", "中金所", 300, 15, 1}, 26504 * kDeskScale / 10);
    return market;
}

DeskSession::DeskSession(std::string brokerType, BrokerTransport transport)
    : type_(std::move(brokerType)), transport_(transport), market_(deskMarket()) {
    // The clock lambda holds its own shared pointer, so it does not depend on the session object.
    desk_ = std::make_unique<BrokerDesk>(type_, market_, [now = now_] {
        std::lock_guard lock(now->mutex);
        return now->time;
    });
    desk_->addAccount(AccountSetup{kDeskUser, kDeskPassword});
    desk_->setRecordSink([this](const std::string& record) {
        std::vector<std::string> fields;
        // The pieces are views into the record, so they are copied into strings before being
        // stored.
        for (std::string_view field : ParamLayout::split(record)) fields.emplace_back(field);
        std::lock_guard lock(recordsMutex_);
        records_.push_back(std::move(fields));
    });
}

void DeskSession::setNow(DeskTime now) {
    std::lock_guard lock(now_->mutex);
    now_->time = std::move(now);
}

// Changes only what later requests claim; the desk's own account stays kDeskUser with
// kDeskPassword.
void DeskSession::setUser(std::string user, std::string password) {
    user_ = std::move(user);
    password_ = std::move(password);
}

bool DeskSession::send(RequestTrade& request) {
    auto codec = TradeBrokerType::newCodec(type_);
    auto account = std::make_shared<Vesk3Account>();
    account->set_host("127.0.0.1");
    account->set_port(9001);
    account->set_user(user_);
    account->set_password(password_);
    codec->setAccount(account);
    codec->setTradeState({type_, user_});
    const TradeRequestText text = codec->codeContext(request);
    // Also taken when a field is refused; the last answer and the request then stay as they were.
    if (!text.isEncoded()) return false;
    BrokerExchange exchange;
    exchange.transport = transport_;
    // Only the HTTP transport has a path; otherwise it is left empty.
    exchange.path = transport_ == BrokerTransport::Http ? text.path() : std::string();
    exchange.param = text.param();
    last_ = desk_->answer(exchange);
    auto context = std::make_shared<Vesk3Context>();
    context->setContext(last_.text);
    request.receiveContext(context);
    return true;
}

std::vector<std::vector<std::string>> DeskSession::records() const {
    std::lock_guard lock(recordsMutex_);
    return records_;
}

}  // namespace nuvela::test
