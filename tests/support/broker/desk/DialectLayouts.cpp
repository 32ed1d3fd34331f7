/*
 * Builds, for one broker type, the list of request patterns its gateway accepts, each tied to a
 * desk operation and an HTTP path. forType picks a builder by the type's name; the builder appends
 * one DialectLayout per operation, whose constructor parses the pattern at once, and ends with the
 * bank operations that the types share. Each call returns a new vector that belongs to the caller.
 * The names in braces become the keys under which a matched request's values are looked up, so
 * renaming one means changing its readers too.
 */
#include "support/broker/desk/DialectLayouts.h"

namespace nuvela {

namespace {

using Op = DeskOperation;
using Layouts = std::vector<DialectLayout>;

constexpr const char* kGo = "/Go";
constexpr const char* kServlet = "/mey/GoServlet";

// The bank operations read the same on every gateway, always under "/Go".
void addTransfers(Layouts& layouts) {
    // A closing bar counts as a field: this pattern has nine segments, the last one empty, and a
    // text without the final bar splits into eight and does not match.
    layouts.emplace_back(Op::Transfer, kGo,
                         "72|{user}|{password}|{movePassword}|{opWay}|{money}|{bankId}|{bankPassword}|");
    layouts.emplace_back(Op::AccountBanks, kGo, "401|{user}|{password}|");
    layouts.emplace_back(Op::ClearingBanks, kGo, "400|{user}|{password}|");
    layouts.emplace_back(Op::TransferHistory, kGo, "71|{user}|{password}|");
}

Layouts dd() {
    Layouts l;
    l.emplace_back(Op::Login, kGo, "0|2|{user}|{password}|");
    // The order stops at the password without a closing bar, nine fields in all; a text that adds
    // the bar has ten and is refused.
    l.emplace_back(Op::Order, kGo, "1|{code}|{amount}|{price}|{bs}|{kp}||{user}|{password}");
    // Only the order number is captured. The fields between must arrive empty, and a later lookup
    // of "user" on this request gives an empty string.
    l.emplace_back(Op::Cancel, kGo, "2||||||||{entrust}|");
    l.emplace_back(Op::Password, kGo, "5|{ltype}|{user}|{password}|{newPassword}|");
    l.emplace_back(Op::Logout, kGo, "6|2|{user}|{password}|");
    l.emplace_back(Op::Orders, kGo, "11|{user}|{password}|");
    // The third field is the fixed text 0 where the other queries carry a password, so a password
    // sent here fails the match.
    l.emplace_back(Op::Today, kGo, "12|{user}|0|");
    l.emplace_back(Op::Positions, kGo, "13|{user}|{password}|");
    l.emplace_back(Op::Funds, kGo, "14|{user}|{password}|");
    l.emplace_back(Op::Codes, kGo, "16|{user}|{password}|");
    l.emplace_back(Op::Statement, kGo, "20|{user}|{begin}|{end}|");
    // The two bars at the end are two empty fields after the end date; a text with one bar is a
    // field short.
    l.emplace_back(Op::History, kGo, "120|{user}|{password}|{begin}|{end}||");
    l.emplace_back(Op::MaxOrder, kGo, "200|{user}|{password}|{code}|{kp}|{bs}|{price}|");
    addTransfers(l);
    return l;
}

// Hs and Sq share their queries; they differ in path, order end, cancel and history.
Layouts hsOrSq(bool sq) {
    // This path does not reach the bank operations: addTransfers puts them under kGo for sq as
    // well.
    const char* p = sq ? kServlet : kGo;
    Layouts l;
    l.emplace_back(Op::Login, p, "0|0|{user}|{password}|");
    // The two orders differ in the closing bar alone, which makes ten fields for sq and nine for
    // hs, so neither gateway takes the other's text.
    l.emplace_back(Op::Order, p, sq ? "1|{code}|{amount}|{price}|{bs}|{kp}||{user}|{password}|"
                                    : "1|{code}|{amount}|{price}|{bs}|{kp}||{user}|{password}");
    // The sq cancel repeats the terms of the order and ends at seatNo without a bar, 14 fields in
    // all. The hs cancel names just the account and the order number.
    l.emplace_back(Op::Cancel, p,
                   sq ? "2|{user}|{password}|{futureId}|{code}|{bs}|{kp}|{amount}||{price}|{entrust}|{cancelAmount}|"
                        "{sysNo}|{seatNo}"
                      : "2|{user}|{password}|{entrust}|");
    l.emplace_back(Op::Password, p, "5|{ltype}|{user}|{password}|{newPassword}|");
    l.emplace_back(Op::Logout, p, "6|0|{user}|{password}|");
    l.emplace_back(Op::Orders, p, "11|{user}|{password}|");
    l.emplace_back(Op::Today, p, "12|{user}|{password}|");
    l.emplace_back(Op::Positions, p, "13|{user}|{password}|");
    l.emplace_back(Op::Funds, p, "14|{user}|{password}|");
    l.emplace_back(Op::Codes, p, "16|{user}|{password}|");
    l.emplace_back(Op::Statement, p, "20|{user}|{password}|{begin}|{end}|");
    // Between password and begin, hs wants the fixed fields 0, empty and 0; sq goes straight on to
    // the dates.
    l.emplace_back(Op::History, p,
                   sq ? "120|{user}|{password}|{begin}|{end}|" : "120|{user}|{password}|0||0|{begin}|{end}|");
    l.emplace_back(Op::MaxOrder, p, "200|{user}|{password}|{code}|{kp}|{bs}|{price}|");
    addTransfers(l);
    return l;
}

Layouts jsd() {
    Layouts l;
    l.emplace_back(Op::Login, kGo, "0|0|{user}|{password}|");
    l.emplace_back(Op::Order, kGo, "1|{code}|{amount}|{price}|{bs}|{kp}||{user}|{password}|");
    // This carries the same names as the sq cancel, but amount and price come before bs, and a
    // closing bar makes 15 fields. Readers go by name, so the different order does not reach them.
    l.emplace_back(Op::Cancel, kGo,
                   "2|{user}|{password}|{futureId}|{code}|{amount}|{price}|{bs}||{kp}|{entrust}|{cancelAmount}|"
                   "{sysNo}|{seatNo}|");
    l.emplace_back(Op::Password, kGo, "5|{ltype}|{user}|{password}|{newPassword}|");
    l.emplace_back(Op::Logout, kGo, "6|0|{user}|{password}|");
    l.emplace_back(Op::Orders, kGo, "11|{user}|{password}|");
    l.emplace_back(Op::Today, kGo, "12|{user}|{password}|");
    l.emplace_back(Op::Positions, kGo, "13|{user}|{password}|");
    l.emplace_back(Op::Funds, kGo, "14|{user}|{password}|");
    l.emplace_back(Op::Codes, kGo, "16|{user}|{password}|");
    // Only jsd, xh and xhzc list a price request; for the other types the number 17 is an unknown
    // operation.
    l.emplace_back(Op::Price, kGo, "17|{user}|{password}|{code}|");
    l.emplace_back(Op::Statement, kGo, "20|{user}|{begin}|{end}|");
    l.emplace_back(Op::History, kGo, "120|{user}|{password}|||{begin}|{end}|");
    l.emplace_back(Op::MaxOrder, kGo, "200|{user}|{password}|{code}|{kp}|{bs}|{price}|");
    addTransfers(l);
    return l;
}

// There is no codes and no max-order pattern here, so requests 16 and 200 are refused as unknown
// operations.
Layouts xh() {
    Layouts l;
    // The fifth field is fixed text and must arrive letter for letter; a login without it does not
    // match.
    l.emplace_back(Op::Login, kGo, "0|2|{user}|{password}|CQYFV1.0|");
    l.emplace_back(Op::Order, kGo, "1|{code}|{amount}|{price}|{bs}|{kp}||{user}|{password}|0|");
    l.emplace_back(Op::Cancel, kGo, "2|{user}|{password}|{entrust}|");
    l.emplace_back(Op::Password, kGo, "5|{ltype}|{user}|{password}|{newPassword}|");
    l.emplace_back(Op::Logout, kGo, "6|2|{user}|{password}|");
    // A named field also accepts an empty value, so status may be blank, but its bars must be
    // there for the field count to hold.
    l.emplace_back(Op::Orders, kGo, "11|{user}|{password}||{status}|||{rows}|");
    l.emplace_back(Op::Today, kGo, "12|{user}|{password}|{mode}||||100|");
    l.emplace_back(Op::Positions, kGo, "13|{user}|{password}|1|{code}|{bs}|||{rows}|");
    l.emplace_back(Op::Funds, kGo, "14|{user}|{password}|");
    l.emplace_back(Op::Price, kGo, "17|{user}|{password}|{code}|");
    l.emplace_back(Op::Statement, kGo, "20|{user}|{begin}|{end}|");
    l.emplace_back(Op::History, kGo, "120|{user}|{password}|0|{code}|0||{begin}|{end}|{rows}|");
    addTransfers(l);
    return l;
}

// Jw computes fields 6, 7, 9 and 10 of its order from the open/close choice; the reader
// checks that they agree with each other (ParamReader).
Layouts jw() {
    Layouts l;
    l.emplace_back(Op::Login, kGo, "0|{user}|{password}|");
    // The user stands here twice, and the matcher wants the same value both times: user 123 must
    // send 12300 in the field before the last bar. The prefix 99 is checked and cut off, so 99ab
    // gives the code ab.
    l.emplace_back(Op::Order, kGo, "1|99{code}|{amount}|{price}|{bs}|{f6}|{f7}|{user}|{f9}|{f10}|0|{user}00|");
    l.emplace_back(Op::Cancel, kGo, "2|{user}|{entrust}|");
    l.emplace_back(Op::Password, kGo, "5|{ltype}|{user}|{password}|{newPassword}|");
    l.emplace_back(Op::Logout, kGo, "6|{user}|");
    // From the hundred on, these fields are fixed text; a client asking for another page size or
    // order is refused.
    l.emplace_back(Op::Orders, kGo, "11|{user}||||100|1|OR_N|0|0|");
    l.emplace_back(Op::Today, kGo, "12|{user}||");
    l.emplace_back(Op::Positions, kGo, "13|{user}||100|1|OR_N|0|");
    l.emplace_back(Op::Funds, kGo, "14|{user}|");
    l.emplace_back(Op::Statement, kGo, "20|{user}|{begin}|{end}|");
    addTransfers(l);
    return l;
}

Layouts zss(const std::string& type) {
    Layouts l;
    // Both logins have five fields. The zss4 one fills the last with its version text and the
    // others leave it empty, so each refuses the other's login.
    l.emplace_back(Op::Login, kGo, type == "zss4" ? "0|2|{user}|{password}|ZSSV2.0" : "0|2|{user}|{password}|");
    // The head ends in a bar and each tail begins with one, which leaves an empty field right
    // after the date. Joined up, the order has 16 fields for zss4, 14 for zss3 and 15 for zss and
    // zss2.
    const std::string head = "1|{code}|{amount}|{price}|{bs}|{kp}||{user}|{password}|{date}|";
    if (type == "zss4")
        l.emplace_back(Op::Order, kGo, head + "|0.00|0.00|{cjNum}|0|");
    else if (type == "zss3")
        l.emplace_back(Op::Order, kGo, head + "|||");
    else
        l.emplace_back(Op::Order, kGo, head + "|||0|");
    l.emplace_back(Op::Cancel, kGo, "2|{user}|{password}|{entrust}|");
    l.emplace_back(Op::Password, kGo, "5|{ltype}|{user}|{password}|{newPassword}|");
    l.emplace_back(Op::Logout, kGo, "6|0|{user}|{password}|");
    l.emplace_back(Op::Orders, kGo, "11|{user}|{password}|");
    l.emplace_back(Op::Today, kGo, "12|{user}|1|");
    l.emplace_back(Op::Positions, kGo, "13|{user}|{password}|");
    // No closing bar here, unlike the queries around it: three fields, not four.
    l.emplace_back(Op::Funds, kGo, "14|{user}|{password}");
    l.emplace_back(Op::Codes, kGo, "16|{user}|{password}|");
    l.emplace_back(Op::Statement, kGo, "20|{user}|{begin}|{end}|");
    addTransfers(l);
    return l;
}

}  // namespace

// The list is built at the first call and lives until the program ends, so the reference may be
// kept. A name added here also needs a branch in forType, or it gets an empty list.
const std::vector<std::string>& DialectLayouts::brokerTypes() {
    static const std::vector<std::string> types = {"dd", "hs", "sq", "jsd", "xh", "xhzc",
                                                   "jw", "zss", "zss2", "zss3", "zss4"};
    return types;
}

// Names are compared exactly, case included. An empty result is how a caller learns that the type
// has no gateway.
std::vector<DialectLayout> DialectLayouts::forType(const std::string& type) {
    if (type == "dd") return dd();
    if (type == "hs") return hsOrSq(false);
    if (type == "sq") return hsOrSq(true);
    if (type == "jsd") return jsd();
    if (type == "xh" || type == "xhzc") return xh();
    if (type == "jw") return jw();
    if (type == "zss" || type == "zss2" || type == "zss3" || type == "zss4") return zss(type);
    return {};
}

std::string_view deskOperationName(DeskOperation operation) {
    switch (operation) {
        case Op::Login: return "login";
        case Op::Logout: return "logout";
        case Op::Password: return "password";
        case Op::Order: return "order";
        case Op::Cancel: return "cancel";
        case Op::Orders: return "orders";
        case Op::Today: return "today";
        case Op::Positions: return "positions";
        case Op::History: return "history";
        case Op::Funds: return "funds";
        case Op::Codes: return "codes";
        case Op::Price: return "price";
        case Op::Statement: return "statement";
        case Op::MaxOrder: return "max order";
        case Op::Transfer: return "transfer";
        case Op::AccountBanks: return "account banks";
        case Op::ClearingBanks: return "clearing banks";
        case Op::TransferHistory: return "transfer history";
    }
    // Reached only by a value outside the cases above. Without a default label, a compiler can
    // warn about an enumerator that was left out.
    return "?";
}

}  // namespace nuvela
