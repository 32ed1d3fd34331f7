#pragma once
// A trade request answered by a reply table: the title row, the data rows last first, and
// success when the table has at least one row. On a reply with no row the outputs keep
// their values (unset for a new request), and the reply's text is kept as the refusal.
// A reply of more rows than a table keeps gives its last ones (the first shown, the newest)
// and the count of the older rows left out.
#include "trade/RequestTrade.h"

#include <cstddef>

namespace nuvela {

class TradeTableQuery : public RequestTrade {
public:
    const std::optional<TradeReplyRow>& respTitle() const { return mRespTitle; }
    const std::optional<TradeReplyTable>& respData() const { return mRespData; }
    // The rows, moved out (the request is done with them).
    TradeReplyTable takeRespData() { return std::move(mRespData).value_or(TradeReplyTable{}); }
    bool respIsSuccess() const { return mRespIsSuccess; }
    // Data rows of the reply that the table does not hold.
    std::size_t respLeftOut() const { return mRespLeftOut; }
    // The reply text of an answer that was no table (the broker's refusal, as it came).
    const std::optional<std::string>& respRefusal() const { return mRespRefusal; }

    void receiveReply(const std::optional<std::string>& reply) override;

protected:
    // Lets a query rewrite the table before it is split (the open-orders query words its
    // coded columns).
    virtual void prepareTable(TradeReplyTable& /*table*/) const {}
    void setRespData(TradeReplyTable data) { mRespData = std::move(data); }
    void setRespIsSuccess(bool value) { mRespIsSuccess = value; }
    void setRespLeftOut(std::size_t count) { mRespLeftOut = count; }
    void setRespRefusal(std::optional<std::string> text) { mRespRefusal = std::move(text); }

private:
    std::optional<TradeReplyRow> mRespTitle;
    std::optional<TradeReplyTable> mRespData;
    bool mRespIsSuccess = false;
    std::size_t mRespLeftOut = 0;
    std::optional<std::string> mRespRefusal;
};

}  // namespace nuvela
