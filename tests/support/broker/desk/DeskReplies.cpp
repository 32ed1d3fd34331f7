/*
 * Turns the desk's orders, trades, positions, funds and products into reply texts. List replies
 * collect rows in a TableText, titles first, and withStatus() puts the success text in front;
 * failures, the price record, the statement and the trade-return record are joined directly.
 * Amounts stay in ten-thousandths until money() or priceText() writes them. Nothing changes
 * between calls, so a reply depends on the values passed in and, for positions, on the market's
 * price at that moment.
 */
#include "support/broker/desk/DeskReplies.h"

#include <map>

namespace nuvela {

namespace {

// Shaped like a row of one cell, so a reader that splits on "|" finds the status first and the
// titles second.
constexpr const char* kQueryDone = "查询成功;|";

// A text echoed from a request (an account name) with every character that would end a
// cell, a row, a record or the answer line blanked.
std::string blanked(std::string text, std::string_view breakers) {
    // Each breaker is replaced by one space, so the length stays the same; NUL is blanked whatever
    // the breakers are.
    for (char& c : text)
        if (c == '\0' || breakers.find(c) != std::string_view::npos) c = ' ';
    return text;
}
std::string cellText(const std::string& text) { return blanked(text, ";|\r\n"); }
// Keeps ";", which ends nothing in a record or a statement line, unlike in a table cell.
std::string fieldText(const std::string& text) { return blanked(text, "|\r\n"); }

// Rows of cells, each cell ended by ";" and each row by "|".
class TableText {
public:
    // Cells are blanked here, so callers pass raw values. The last cell is ended too: {"a", "b"}
    // becomes "a;b;|".
    TableText& row(const std::vector<std::string>& cells) {
        for (const std::string& cell : cells) text_ += cellText(cell) + ";";
        text_ += "|";
        return *this;
    }
    std::string withStatus() const { return kQueryDone + text_; }

private:
    std::string text_;
};

// Cuts rather than rounds: 12345678 is written as "1234.56".
std::string money(DeskFixed value) { return DeskNumber::format(value, 2); }
std::string priceText(const BrokerProduct& product, DeskFixed value) { return DeskNumber::format(value, product.decimals); }
std::string number(int64_t value) { return std::to_string(value); }

const std::map<std::string, std::string>& bankNames() {
    // Built on first use and only read afterwards; both bank replies take their names from it.
    static const std::map<std::string, std::string> names = {{"01", "模拟银行一"}, {"02", "模拟银行二"}};
    return names;
}

std::string refusalText(AccountBook::Refusal refusal) {
    using R = AccountBook::Refusal;
    // Has no default, so a compiler can warn when a new refusal gets no text; the return below
    // catches values outside the enumeration.
    switch (refusal) {
        case R::UnknownAccount: return "账户不存在";
        case R::WrongPassword: return "密码错误";
        case R::NotLoggedIn: return "账户未登录";
        case R::UnknownProduct: return "合约不存在";
        case R::BadSide: return "买卖方向错误";
        case R::BadOpenClose: return "开平标志错误";
        case R::BadLots: return "委托数量错误";
        case R::BadPrice: return "委托价格错误";
        case R::NoFunds: return "可用资金不足";
        case R::NoPosition: return "可平仓位不足";
        case R::UnknownOrder: return "委托不存在";
        case R::OrderDone: return "委托已成交或已撤销";
        case R::BadTransfer: return "转账方式或金额错误";
        case R::NoBankMoney: return "银行余额不足";
    }
    return "未知错误";
}

std::vector<std::string> positionCells(const std::string& brokerType, const std::string& user,
                                       const DeskPosition& held, const BrokerMarket& market) {
    // A product without a last price is valued at the position's own average instead of at zero.
    const DeskFixed last = market.lastPrice(held.product.code).value_or(held.averagePrice());
    const std::string side = DeskReplies::sideText(held.side);
    const std::string lots = number(held.lots);
    const std::string today = number(held.todayLots);
    // Lots tied up in closing orders can't be closed again: 5 held with 2 closing leaves 3.
    const std::string free = number(held.lots - held.closing);
    const std::string average = priceText(held.product, held.averagePrice());
    // Lots and multiplier are plain integers, so the result is still in ten-thousandths: 35255000
    // * 2 * 10 = 705100000, shown as "70510.00".
    const DeskFixed value = last * held.lots * held.product.multiplier;
    // The held cost leaves the multiplier out, so it is applied here to make cost and value
    // comparable.
    const DeskFixed cost = held.cost * held.product.multiplier;
    // A bought position gains when its value exceeds its cost, a sold one when it falls below.
    const std::string profit = money(held.side == '1' ? value - cost : cost - value);
    const std::string margin = money(held.margin);
    const std::string now = priceText(held.product, last);
    // The three layouts must match positionTitles() cell for cell, as nothing ties a cell to its
    // title but its place. "hs" puts the total lots before today's and the closable lots, "zss"
    // after them; any other type gets the wide layout, which alone shows the market and the lots
    // being closed.
    if (brokerType == "hs") return {held.product.code, side, lots, today, free, average, now, profit, margin, user};
    if (brokerType == "zss") return {held.product.code, side, today, free, lots, average, now, profit, margin, user};
    return {user, held.product.market, held.product.code, side, lots, now, number(held.closing), free, average, profit,
            margin, today};
}

// A column moved or added here must move in positionCells() as well.
std::vector<std::string> positionTitles(const std::string& brokerType) {
    if (brokerType == "hs")
        return {"合约", "买卖", "持仓量", "今仓", "可平量", "持仓均价", "最新价", "持仓盈亏", "占用保证金", "资金账号"};
    if (brokerType == "zss")
        return {"合约", "买卖", "今仓", "可平量", "持仓量", "持仓均价", "最新价", "持仓盈亏", "占用保证金", "资金账号"};
    return {"资金账号", "交易所", "合约", "买卖", "持仓量", "最新价", "冻结量", "可平量", "持仓均价", "持仓盈亏",
            "占用保证金", "今仓"};
}

std::string riskPercent(const DeskFunds& funds) {
    const DeskFixed equity = funds.equity();
    // Also keeps the division below from dividing by zero; an account with no equity left
    // therefore shows no risk, even with margin in use.
    if (equity <= 0) return "0.00%";
    // Margin is multiplied by a million before the division, which would overflow 64 bits from a
    // margin of about 922 million. With margin 2500 and equity 10000 the result is 250000, written
    // as "25.00%".
    const __int128 scaled = static_cast<__int128>(funds.margin) * 100 * kDeskScale / equity;
    return DeskNumber::format(static_cast<DeskFixed>(scaled), 2) + "%";
}

}  // namespace

std::string DeskReplies::sideText(char bs) { return bs == '1' ? "买入" : "卖出"; }

std::string DeskReplies::openCloseText(char kp) {
    // '1' opens and '4' closes today's lots; every other code reads as a plain close.
    if (kp == '1') return "开仓";
    return kp == '4' ? "平今仓" : "平仓";
}

// Carries no success status; the text starts with the action's name, followed by the reason.
std::string DeskReplies::failure(const std::string& action, AccountBook::Refusal refusal) {
    return action + "失败:" + refusalText(refusal);
}

std::string DeskReplies::malformed() { return "请求失败:参数格式错误"; }

std::string DeskReplies::orders(const std::vector<DeskOrder>& orders, std::size_t numberWidth) {
    TableText table;
    // Status, side and open/close go out as codes: the client words them.
    table.row({"状态", "委托号", "资金账号", "合约", "开平", "买卖", "委托价", "委托量", "成交量", "撤单量",
               "委托时间", "交易所", "委托中心号", "席位号", "系统号", "席位代码"});
    for (const DeskOrder& order : orders) {
        const std::string entrust = number(order.entrust);
        // Order 42 at width 8 is listed as "00000042". The comparison guards the unsigned
        // subtraction, so a number already wider than the width is written whole. The later
        // columns built from the number stay unpadded.
        const std::string listed = std::string(numberWidth > entrust.size() ? numberWidth - entrust.size() : 0, '0') + entrust;
        table.row({std::string(1, order.state), listed, order.user, order.product.code, std::string(1, order.kp),
                   std::string(1, order.bs), priceText(order.product, order.price), number(order.lots),
                   number(order.filled), number(order.cancelled), order.time.time, order.product.market, entrust,
                   "01", "S" + entrust, "0001"});
    }
    return table.withStatus();
}

// Today's trades and the history share one layout: the history tab's columns in its order
// and under its words (that tab shows its own titles over the cells, the deals tab this
// row), then the trade number, which the history tab has no column for.
std::string DeskReplies::trades(const std::vector<DeskTrade>& trades) {
    // With no trades the reply still holds the status and the title row. The turnover is price *
    // lots * multiplier, still in ten-thousandths when money() writes it.
    TableText table;
    table.row({"交易账号", "成交日期", "成交时间", "合约", "开平方式", "买卖方向", "成交价", "成交量", "成交金额",
               "平仓盈亏", "盯市盈亏", "委托号", "成交编号"});
    for (const DeskTrade& trade : trades)
        table.row({trade.user, trade.time.date, trade.time.time, trade.product.code, openCloseText(trade.kp),
                   sideText(trade.bs), priceText(trade.product, trade.price), number(trade.lots),
                   money(trade.price * trade.lots * trade.product.multiplier), money(trade.closeProfit),
                   money(trade.markProfit), number(trade.entrust), number(trade.tradeNo)});
    return table.withStatus();
}

std::string DeskReplies::positions(const std::string& brokerType, const std::string& user,
                                   const std::vector<DeskPosition>& positions, const BrokerMarket& market) {
    TableText table;
    // The titles and the cells are chosen by the same broker type, so both must be given the same
    // one.
    table.row(positionTitles(brokerType));
    for (const DeskPosition& held : positions) table.row(positionCells(brokerType, user, held, market));
    return table.withStatus();
}

std::string DeskReplies::funds(const std::string& user, const DeskFunds& funds) {
    TableText table;
    table.row({"资金账号", "静态权益", "平仓盈亏", "持仓盈亏", "动态权益", "占用保证金", "冻结保证金", "可用资金", "风险度"});
    // The equity and available columns come from the funds' own methods; the others are stored
    // values.
    table.row({user, money(funds.balance), money(funds.closeProfit), money(funds.floatProfit), money(funds.equity()),
               money(funds.margin), money(funds.frozen), money(funds.available()), riskPercent(funds)});
    return table.withStatus();
}

std::string DeskReplies::codes(const std::vector<BrokerProduct>& products) {
    TableText table;
    table.row({"合约", "名称", "合约乘数", "保证金率", "小数位", "市场"});
    for (const BrokerProduct& product : products)
        table.row({product.code, product.name, number(product.multiplier), number(product.marginPercent) + "%",
                   number(product.decimals), product.market});
    return table.withStatus();
}

// One comma-separated record without status or titles. The last price fills three fields in a row,
// and the margin percentage is a bare number here, though codes() adds "%". The caller must
// already have a price, since there is no form for none.
std::string DeskReplies::price(const BrokerProduct& product, DeskFixed last, const DeskTime& now) {
    const std::string p = priceText(product, last);
    return product.code + "," + product.name + "," + p + "," + p + "," + p + "," + number(product.multiplier) + "," +
           number(product.marginPercent) + "," + number(product.decimals) + "," + product.market + "," + now.date +
           "," + now.time;
}

std::string DeskReplies::accountBanks(const std::string& bankId, DeskFixed bankBalance) {
    const auto name = bankNames().find(bankId);
    TableText table;
    table.row({"银行代码", "银行名称", "银行余额", "币种"});
    // A bank id missing from the table is shown as its own name, so the row keeps its four cells.
    table.row({bankId, name == bankNames().end() ? bankId : name->second, money(bankBalance), "人民币"});
    return table.withStatus();
}

std::string DeskReplies::clearingBanks() {
    TableText table;
    table.row({"银行代码", "银行名称"});
    // The map's order lists the banks by ascending id.
    for (const auto& [id, name] : bankNames()) table.row({id, name});
    return table.withStatus();
}

std::string DeskReplies::transfers(const std::vector<DeskTransfer>& transfers) {
    TableText table;
    table.row({"流水号", "日期", "时间", "银行代码", "方向", "金额"});
    // Way '1' moves money from the bank to the futures account; any other value is worded as the
    // reverse.
    for (const DeskTransfer& transfer : transfers)
        table.row({number(transfer.serial), transfer.time.date, transfer.time.time, transfer.bankId,
                   transfer.way == '1' ? "银行转期货" : "期货转银行", money(transfer.money)});
    return table.withStatus();
}

std::string DeskReplies::statement(const std::string& user, const std::string& begin, const std::string& end,
                                   const DeskFunds& funds, const std::vector<DeskTrade>& trades,
                                   const std::vector<DeskPosition>& positions, const std::string& lineBreak) {
    // The caller chooses the line break, so the same text can suit different transports. The user
    // and dates are blanked because a break inside them would split the heading.
    std::string text = "结算单 资金账号:" + fieldText(user) + " 日期:" + fieldText(begin) + "-" + fieldText(end) + lineBreak;
    text += "静态权益:" + money(funds.balance) + " 平仓盈亏:" + money(funds.closeProfit) + " 持仓盈亏:" +
            money(funds.floatProfit) + " 占用保证金:" + money(funds.margin) + " 可用资金:" + money(funds.available()) +
            lineBreak;
    text += "成交记录:" + std::to_string(trades.size()) + "笔" + lineBreak;
    for (const DeskTrade& trade : trades)
        text += trade.time.date + " " + trade.time.time + " " + trade.product.code + " " + sideText(trade.bs) + " " +
                openCloseText(trade.kp) + " " + std::to_string(trade.lots) + "手 @" +
                priceText(trade.product, trade.price) + lineBreak;
    text += "持仓:" + std::to_string(positions.size()) + "项";
    // From here the break goes before each line instead of after it, so the statement ends without
    // one, with or without positions.
    for (const DeskPosition& held : positions)
        text += lineBreak + held.product.code + " " + sideText(held.side) + " " + std::to_string(held.lots) +
                "手 均价" + priceText(held.product, held.averagePrice());
    return text;
}

std::string DeskReplies::tradeReturn(const DeskOrder& order, DeskPushFields fields) {
    // Both layouts share these six fields: state, order number, user, product code, open/close and
    // side. The number is unpadded, even when the order list pads it.
    const std::string fixed = std::string(1, order.state) + "|" + number(order.entrust) + "|" + fieldText(order.user) +
                              "|" + fieldText(order.product.code) + "|" + std::string(1, order.kp) + "|" +
                              std::string(1, order.bs) + "|";
    const std::string price = priceText(order.product, order.price);
    // This layout has ten fields and ends with the time alone. The other swaps price and lots,
    // adds the fill price and ends with date and time, eleven in all; a reader expecting the wrong
    // one would take lots for a price.
    if (fields == DeskPushFields::PriceFirst)
        return fixed + price + "|" + number(order.lots) + "|" + number(order.filled) + "|" + order.time.time;
    return fixed + number(order.lots) + "|" + price + "|" + number(order.filled) + "|" +
           priceText(order.product, order.fillPrice) + "|" + order.time.date + " " + order.time.time;
}

}  // namespace nuvela
