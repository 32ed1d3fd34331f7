#pragma once
// Fetches the broker's tradable products, grouped into markets as the reply lists them.
// A failure when the reply says so or when the exchange failed; respTable then stays
// unset, so the stored trade code table is never replaced by a failed answer.
//
// The reply is parsed on the transport's worker thread, but the application catalogue
// belongs to the GUI thread: unless a lookup of its own was set, the rows wait for
// resolveCodeTable, which the GUI-thread listener adapter runs before the event reaches
// a window.
#include "trade/RequestTrade.h"

namespace nuvela {

class TFindCode : public RequestTrade {
public:
    using Text = std::optional<std::string>;

    const Text& reqUser() const { return mReqUser; }
    void setReqUser(Text value) { mReqUser = std::move(value); }
    const Text& reqPassword() const { return mReqPassword; }
    void setReqPassword(Text value) { mReqPassword = std::move(value); }
    const Text& respContext() const { return mRespContext; }
    const std::optional<std::vector<MarketPtr>>& respTable() const { return mRespTable; }
    bool respIsSucess() const { return mRespIsSucess; }

    // A lookup safe on the transport's thread: the rows are grouped right when the reply
    // is parsed. Without one they wait for resolveCodeTable.
    void setProductLookup(ProductLookup lookup) { mLookup = std::move(lookup); }

    void receiveReply(const Text& reply) override;

    // A successful reply whose rows have not been grouped into respTable yet.
    bool needsCodeTable() const { return mRespIsSucess && !mRespTable && mRows; }
    // Groups the reply's rows with the lookup (the catalogue's, on the GUI thread).
    void resolveCodeTable(const ProductLookup& lookup);

private:
    Text mReqUser;
    Text mReqPassword;
    Text mRespContext;
    std::optional<std::vector<MarketPtr>> mRespTable;
    std::optional<TradeReplyTable> mRows;  // the parsed reply, until it is grouped
    bool mRespIsSucess = false;
    ProductLookup mLookup;
};

}  // namespace nuvela
