/*
 * Holds the expected path and Param text of the operations as fixed literals, so that a codec is
 * compared with text it had no part in making. goldenFor picks a table by broker type, and each
 * table has passed through withTransfers, which adds the four bank operations. ACC and APW are the
 * account's user and password; a text with 8001 and pw1 shows a back end that does not take the
 * account's pair. The tables are built on first use and do not change afterwards, so tests may
 * keep references to them.
 */
#include "BrokerGoldenTexts.h"

namespace nuvela::test {

namespace {

constexpr const char* kGo = "/Go";
// Used for sq's own operations; its bank operations still go to kGo, because withTransfers adds
// them with that path.
constexpr const char* kServlet = "/mey/GoServlet";

// Same on every broker: the account's user and password, "/Go".
GoldenTable withTransfers(GoldenTable table) {
    // insert does not replace a key that is already there, so a table that listed its own
    // "transfer" would keep it.
    table.insert({"transfer", {kGo, "72|ACC|APW|mv|1|100|B3|bp|"}});
    table.insert({"accountBanks", {kGo, "401|ACC|APW|"}});
    table.insert({"clearingBanks", {kGo, "400|ACC|APW|"}});
    table.insert({"transferHistory", {kGo, "71|ACC|APW|"}});
    return table;
}

// The order text has no final bar, the cancel text names neither user nor password, and the today
// text has a 0 where hs sends pw1. A missing or extra bar counts as a difference, since the
// comparison is exact.
const GoldenTable& ddTable() {
    static const GoldenTable table = withTransfers({
        {"login", {kGo, "0|2|8001|pw1|"}},
        {"logout", {kGo, "6|2|8001|pw1|"}},
        {"password", {kGo, "5|2|8001|pw1|pw2|"}},
        {"order", {kGo, "1|cu1209|3|61230|1|4||8001|pw1"}},
        {"cancel", {kGo, "2||||||||E77|"}},
        {"consign", {kGo, "11|8001|pw1|"}},
        {"today", {kGo, "12|8001|0|"}},
        {"hold", {kGo, "13|8001|pw1|"}},
        {"history", {kGo, "120|8001|pw1|20120428|20120503||"}},
        {"money", {kGo, "14|8001|pw1|"}},
        {"bill", {kGo, "20|8001|20120428|20120503|"}},
        {"max", {kGo, "200|8001|pw1|cu1209|2|1|61230|"}},
        {"code", {kGo, "16|8001|pw1|"}},
    });
    return table;
}

// Differs from dd in small places: login and logout send 0 as their second field, cancel carries
// user and password, and history has extra fields in front of the dates.
const GoldenTable& hsTable() {
    static const GoldenTable table = withTransfers({
        {"login", {kGo, "0|0|8001|pw1|"}},
        {"logout", {kGo, "6|0|8001|pw1|"}},
        {"password", {kGo, "5|2|8001|pw1|pw2|"}},
        {"order", {kGo, "1|cu1209|3|61230|1|4||8001|pw1"}},
        {"cancel", {kGo, "2|8001|pw1|E77|"}},
        {"consign", {kGo, "11|8001|pw1|"}},
        {"today", {kGo, "12|8001|pw1|"}},
        {"hold", {kGo, "13|8001|pw1|"}},
        {"history", {kGo, "120|8001|pw1|0||0|20120428|20120503|"}},
        {"money", {kGo, "14|8001|pw1|"}},
        {"bill", {kGo, "20|8001|pw1|20120428|20120503|"}},
        {"max", {kGo, "200|8001|pw1|cu1209|2|1|61230|"}},
        {"code", {kGo, "16|8001|pw1|"}},
    });
    return table;
}

// The order text ends with a bar, unlike dd and hs, while the long cancel text ends without one.
const GoldenTable& sqTable() {
    static const GoldenTable table = withTransfers({
        {"login", {kServlet, "0|0|8001|pw1|"}},
        {"logout", {kServlet, "6|0|8001|pw1|"}},
        {"password", {kServlet, "5|2|8001|pw1|pw2|"}},
        {"order", {kServlet, "1|cu1209|3|61230|1|4||8001|pw1|"}},
        {"cancel", {kServlet, "2|8001|pw1|F9|cu1209|1|2|3||61230|E77|2|S1|T1"}},
        {"consign", {kServlet, "11|8001|pw1|"}},
        {"today", {kServlet, "12|8001|pw1|"}},
        {"hold", {kServlet, "13|8001|pw1|"}},
        {"history", {kServlet, "120|8001|pw1|20120428|20120503|"}},
        {"money", {kServlet, "14|8001|pw1|"}},
        {"bill", {kServlet, "20|8001|pw1|20120428|20120503|"}},
        {"max", {kServlet, "200|8001|pw1|cu1209|2|1|61230|"}},
        {"code", {kServlet, "16|8001|pw1|"}},
    });
    return table;
}

// Takes the account's pair throughout, so 8001 appears nowhere. Its cancel repeats the order's
// details in another sequence than sq: quantity and price come before the two flags.
const GoldenTable& jsdTable() {
    static const GoldenTable table = withTransfers({
        {"login", {kGo, "0|0|ACC|APW|"}},
        {"logout", {kGo, "6|0|ACC|APW|"}},
        {"password", {kGo, "5|2|ACC|APW|pw2|"}},
        {"order", {kGo, "1|cu1209|3|61230|1|4||ACC|APW|"}},
        {"cancel", {kGo, "2|ACC|APW|F9|cu1209|3|61230|1||2|E77|2|S1|T1|"}},
        {"consign", {kGo, "11|ACC|APW|"}},
        {"today", {kGo, "12|ACC|APW|"}},
        {"hold", {kGo, "13|ACC|APW|"}},
        {"history", {kGo, "120|ACC|APW|||20120428|20120503|"}},
        {"money", {kGo, "14|ACC|APW|"}},
        {"bill", {kGo, "20|ACC|20120428|20120503|"}},
        {"max", {kGo, "200|ACC|APW|cu1209|2|1|61230|"}},
        {"code", {kGo, "16|ACC|APW|"}},
    });
    return table;
}

// Has no "max" or "code" entry, which makes the golden test demand NoLayout for both. The bill
// text is the one that has 8001 in place of ACC.
const GoldenTable& xhTable() {
    static const GoldenTable table = withTransfers({
        {"login", {kGo, "0|2|ACC|APW|CQYFV1.0|"}},
        {"logout", {kGo, "6|2|ACC|APW|"}},
        {"password", {kGo, "5|2|ACC|APW|pw2|"}},
        {"order", {kGo, "1|cu1209|3|61230|1|4||ACC|APW|0|"}},
        {"cancel", {kGo, "2|ACC|APW|E77|"}},
        {"consign", {kGo, "11|ACC|APW|||||100|"}},
        {"today", {kGo, "12|ACC|APW|0||||100|"}},
        {"hold", {kGo, "13|ACC|APW|1||2|||100|"}},
        {"history", {kGo, "120|ACC|APW|0||0||20120428|20120503|100|"}},
        {"money", {kGo, "14|ACC|APW|"}},
        {"bill", {kGo, "20|8001|20120428|20120503|"}},
    });
    return table;
}

// The code gets a 99 in front and the last order field is the user followed by 00: cu1209 and 8001
// give 99cu1209 and 800100. History has the same text as today, so no dates are sent.
const GoldenTable& jwTable() {
    static const GoldenTable table = withTransfers({
        {"login", {kGo, "0|8001|pw1|"}},
        {"logout", {kGo, "6|8001|"}},
        {"password", {kGo, "5|2|ACC|APW|pw2|"}},
        {"order", {kGo, "1|99cu1209|3|61230|1|2|1|8001|1|61230|0|800100|"}},
        {"cancel", {kGo, "2|8001|E77|"}},
        {"consign", {kGo, "11|8001||||100|1|OR_N|0|0|"}},
        {"today", {kGo, "12|8001||"}},
        {"hold", {kGo, "13|8001||100|1|OR_N|0|"}},
        {"history", {kGo, "12|8001||"}},
        {"money", {kGo, "14|8001|"}},
        {"bill", {kGo, "20|8001|20120428|20120503|"}},
    });
    return table;
}

// Returns a fresh table, not a static one, because a static would keep the texts of the first call
// for every later variant. Golden stores the bare pointers, so login and order must be literals or
// live as long as the table.
GoldenTable zssTable(const char* login, const char* order) {
    return withTransfers({
        {"login", {kGo, login}},
        {"logout", {kGo, "6|0|8001|pw1|"}},
        {"password", {kGo, "5|2|ACC|APW|pw2|"}},
        {"order", {kGo, order}},
        {"cancel", {kGo, "2|8001|pw1|E77|"}},
        {"consign", {kGo, "11|8001|pw1|"}},
        {"today", {kGo, "12|ACC|1|"}},
        {"hold", {kGo, "13|8001|pw1|"}},
        {"money", {kGo, "14|8001|pw1"}},
        {"bill", {kGo, "20|8001|20120428|20120503|"}},
        {"code", {kGo, "16|ACC|APW|"}},
    });
}

}  // namespace

// A type without an entry makes at() throw std::out_of_range, so a new broker type needs a table
// here before the golden test can run for it.
const GoldenTable& goldenFor(const std::string& type) {
    // The map holds copies of the tables, which also gives the zss tables a lasting home. xh and
    // xhzc share one set of texts, as do zss and zss2.
    static const std::map<std::string, GoldenTable> tables = {
        {"dd", ddTable()},
        {"hs", hsTable()},
        {"sq", sqTable()},
        {"jsd", jsdTable()},
        {"xh", xhTable()},
        {"xhzc", xhTable()},
        {"jw", jwTable()},
        {"zss", zssTable("0|2|8001|pw1|", "1|cu1209|3|61230|1|4||8001|pw1|||||0|")},
        {"zss2", zssTable("0|2|8001|pw1|", "1|cu1209|3|61230|1|4||8001|pw1|||||0|")},
        {"zss3", zssTable("0|2|8001|pw1|", "1|cu1209|3|61230|1|4||8001|pw1|||||")},
        {"zss4", zssTable("0|2|8001|pw1|ZSSV2.0", "1|cu1209|3|61230|1|4||8001|pw1|||0.00|0.00||0|")},
    };
    return tables.at(type);
}

}  // namespace nuvela::test
