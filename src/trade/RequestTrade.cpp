/*
 * Shared parts of the trade requests: handing the reply text on, recognising a failed exchange,
 * and turning reply tables into rows, markets and readable cells. receiveContext passes the text
 * to the subclass's receiveReply, which can use the static helpers to read a table, split head
 * from body and group products. The column maps are registered once per request, in the
 * constructor.
 */
#include "trade/RequestTrade.h"

#include "foundation/catalogue/CodeTableV3.h"
#include "quote/Vesk3Context.h"
#include "quote/messages/CharInputStreamForString.h"
#include "trade/DefaultTableCellFormater.h"
#include "trade/TradeReplyTableReader.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace nuvela {

namespace {

constexpr std::size_t kMarketNameCell = 5;

using CellMap = std::initializer_list<std::pair<const char*, const char*>>;

std::shared_ptr<const TableCellFormater> makeMapFormater(CellMap pairs) {
    auto formater = std::make_shared<DefaultTableCellFormater>();
    for (const auto& [code, text] : pairs) formater->registerCellMapFrom(code, text);
    return formater;
}

}  // namespace

RequestTrade::RequestTrade() { initTableFormater(mTableFormater); }

void RequestTrade::receiveContext(const std::shared_ptr<Vesk3Context>& context) {
    // A null context and a context without text look the same to the subclass: an absent reply.
    receiveReply(context ? context->context() : std::nullopt);
}

bool RequestTrade::transportFailed(const std::optional<std::string>& reply) const {
    // The text is compared by content, and an absent reply does not equal it, so undecodable bytes
    // alone are not a transport failure.
    return getErrorCode() == kTransportFailure || reply == kNetworkError;
}

std::unique_ptr<CharInputStreamReader> RequestTrade::getReaderForString(const std::string& text) {
    return std::make_unique<CharInputStreamReader>(std::make_unique<CharInputStreamForString>(text));
}

TradeReplyTable RequestTrade::readTableRaw(const std::optional<std::string>& text) {
    return TradeReplyTableReader::read(text);
}

std::vector<MarketPtr> RequestTrade::readCodeTable(const TradeReplyTable& table, const ProductLookup& lookup) {
    std::vector<MarketPtr> markets;
    MarketPtr group;
    std::string groupName;
    for (const TradeReplyRow& row : table) {
        if (row.size() <= kMarketNameCell) continue;
        // An empty lookup finds no product, so the result is then an empty list.
        const ProductPtr product = lookup ? lookup(std::string(row[0])) : nullptr;
        // A skipped row does not end the run: market A, then an unknown product of market B, then
        // A again stays one group A.
        if (!product) continue;
        const std::string marketName(row[kMarketNameCell]);
        // Only neighbouring rows are merged: markets A, A, B, A give three groups, A, B and A. An
        // empty name after A also starts a group of its own.
        if (marketName != groupName) {
            group = std::make_shared<MarketV3>();
            group->setMarketName(marketName);
            markets.push_back(group);
            groupName = marketName;
        }
        // Rows with no market name ahead of the first group have no group to join.
        if (group) group->productCodeArray().push_back(product);
    }
    return markets;
}

RequestTrade::ProductLookup RequestTrade::catalogueLookup() {
    return [](const std::string& alias) { return CodeTableV3::getInstance().getProductCodeV3ByAlias(alias); };
}

void RequestTrade::initTableFormater(TableFormater& formater) {
    // Codes are registered under the column's title. Open/close: 1 open, 2 close, 4 close today's
    // position.
    formater.registerCellFormater(makeMapFormater({{"1", "开仓"}, {"2", "平仓"}, {"4", "平今仓"}}), "开平");
    formater.registerCellFormater(makeMapFormater({{"1", "买入"}, {"2", "卖出"}}), "买卖");
    // Order status: n waiting to be entered, s being submitted, a entered, p partly filled, c
    // filled, f being cancelled, m cancelled by the system, q cancelled by the user, d cancelled,
    // b partly filled with the rest cancelled.
    formater.registerCellFormater(makeMapFormater({{"n", "等待报入"},
                                                   {"s", "正在申报"},
                                                   {"a", "已报入"},
                                                   {"p", "部分成交"},
                                                   {"c", "全部成交"},
                                                   {"f", "正在撤销"},
                                                   {"m", "系统撤销"},
                                                   {"q", "用户撤销"},
                                                   {"d", "已撤销"},
                                                   {"b", "部成部撤"}}),
                                  "状态");
}

std::optional<TradeReplyRow> RequestTrade::_getHeadOfTable(const TradeReplyTable& table) {
    if (table.empty()) return std::nullopt;
    return table.front();
}

TradeReplyTable RequestTrade::_getBodyOfTable(const TradeReplyTable& table, bool reverse) {
    // A head alone has no body, and on an empty table begin() + 1 would be invalid.
    if (table.size() < 2) return {};
    TradeReplyTable body(table.begin() + 1, table.end());
    // Only body rows turn round: head, 1, 2, 3 gives 3, 2, 1.
    if (reverse) std::reverse(body.begin(), body.end());
    return body;
}

}  // namespace nuvela
