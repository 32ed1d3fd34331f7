#pragma once
// A trade request answered by a reply table: the title row, the data rows last first, and
// success when the table has at least one row. On a reply with no row the outputs keep
// their values (unset for a new request).
#include "trade/RequestTrade.h"

namespace nuvela {

class TradeTableQuery : public RequestTrade {
public:
    const std::optional<TradeReplyRow>& respTitle() const { return mRespTitle; }
    const std::optional<TradeReplyTable>& respData() const { return mRespData; }
    bool respIsSuccess() const { return mRespIsSuccess; }

    void receiveReply(const std::optional<std::string>& reply) override;

protected:
    // Lets a query rewrite the table before it is split (the open-orders query words its
    // coded columns).
    virtual void prepareTable(TradeReplyTable& /*table*/) const {}
    void setRespData(TradeReplyTable data) { mRespData = std::move(data); }
    void setRespIsSuccess(bool value) { mRespIsSuccess = value; }

private:
    std::optional<TradeReplyRow> mRespTitle;
    std::optional<TradeReplyTable> mRespData;
    bool mRespIsSuccess = false;
};

}  // namespace nuvela
