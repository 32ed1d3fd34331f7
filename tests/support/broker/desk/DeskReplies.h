#pragma once
// The texts a desk answers with, in the gateways' reply grammar: plain texts for the
// one-line answers (success holds "成功", a refusal "失败" and never "成功"), tables of
// "cell;" cells and "|"-ended rows behind a leading status row for the queries, the
// comma-separated price record, and the statement.
#include "support/broker/desk/AccountBook.h"

#include <cstddef>
#include <string>
#include <vector>

namespace nuvela {

// Where a trade-return record puts an order's terms after its side (field 5). The protocol
// fixes only the state, account, open/close and side fields (0, 2, 4 and 5); brokers differ
// in the rest.
enum class DeskPushFields {
    VolumeFirst,  // volume, price, filled, fill price, then date and time at 10: the simulator's
    PriceFirst,   // price, volume, filled, then the time at 9: the order list's column order
};

class DeskReplies {
public:
    static std::string failure(const std::string& action, AccountBook::Refusal refusal);
    static std::string malformed();

    // The order list; each order number zero-padded to `numberWidth` digits in the order-number
    // column ("0000000041" for 41 at 10), as a broker that pads them writes it, plain at 0.
    static std::string orders(const std::vector<DeskOrder>& orders, std::size_t numberWidth = 0);
    static std::string trades(const std::vector<DeskTrade>& trades);
    // Positions, in the column order the broker type's clients read them in.
    static std::string positions(const std::string& brokerType, const std::string& user,
                                 const std::vector<DeskPosition>& positions, const BrokerMarket& market);
    static std::string funds(const std::string& user, const DeskFunds& funds);
    static std::string codes(const std::vector<BrokerProduct>& products);
    static std::string price(const BrokerProduct& product, DeskFixed last, const DeskTime& now);
    static std::string accountBanks(const std::string& bankId, DeskFixed bankBalance);
    static std::string clearingBanks();
    static std::string transfers(const std::vector<DeskTransfer>& transfers);
    // The statement of the dates; `lineBreak` separates its lines (a TCP reply is one line).
    static std::string statement(const std::string& user, const std::string& begin, const std::string& end,
                                 const DeskFunds& funds, const std::vector<DeskTrade>& trades,
                                 const std::vector<DeskPosition>& positions, const std::string& lineBreak);
    // The trade-return record of an order's new state (field 2 the account), without its line end.
    static std::string tradeReturn(const DeskOrder& order, DeskPushFields fields = DeskPushFields::VolumeFirst);

    static std::string sideText(char bs);
    static std::string openCloseText(char kp);
};

}  // namespace nuvela
