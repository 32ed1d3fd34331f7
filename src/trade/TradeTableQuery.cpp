/*
 * Splits a reply table into a title and reversed data rows, after prepareTable() has had its
 * chance to rewrite the whole table, title row included.
 */
#include "trade/TradeTableQuery.h"

#include "trade/TradeReplyTableReader.h"

#include <algorithm>
#include <iterator>

namespace nuvela {

void TradeTableQuery::receiveReply(const std::optional<std::string>& reply) {
    TradeReplyRead read = TradeReplyTableReader::readBounded(reply, TradeReplyTableReader::kMaxRows,
                                                              TradeReplyTableReader::Keep::Last);
    TradeReplyTable& table = read.table;
    prepareTable(table);
    mRespIsSuccess = false;
    if (table.empty()) {
        mRespRefusal = reply;
        return;
    }
    mRespIsSuccess = true;
    mRespLeftOut = read.leftOut;
    // Moved, not copied: the rows of a large reply exist once.
    mRespTitle = std::move(table.front());
    // Starts past the title, which was moved from above. A reply of a title alone gives an empty
    // body and still counts as success; title, a, b, c gives c, b, a.
    TradeReplyTable body(std::make_move_iterator(table.begin() + 1), std::make_move_iterator(table.end()));
    std::reverse(body.begin(), body.end());
    mRespData = std::move(body);
}

}  // namespace nuvela
