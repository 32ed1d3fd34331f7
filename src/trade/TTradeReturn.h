#pragma once
// The standing subscription to the trade-return push: the server sends one record for
// each change of an order, and each accepted record is worded here (state letter, buy or
// sell, open or close) before its event is delivered. Each record replaces the last.
//
// The push client hands the record's fields (in wire order) to receiveRecord; the reply
// text path of the other trade requests does not apply.
#include "trade/RequestTrade.h"
#include "trade/TradeReturnDataFormater.h"

#include <mutex>

namespace nuvela {

class TTradeReturn : public RequestTrade {
public:
    static constexpr int kStateField = 0;
    static constexpr int kOpenCloseField = 4;
    static constexpr int kBuySellField = 5;

    TTradeReturn();

    bool isTradeReturnRequest() const override { return true; }

    const std::optional<std::string>& respContext() const { return mRespContext; }
    void setRespContext(std::optional<std::string> value) { mRespContext = std::move(value); }
    // The last record, worded. A copy: the push thread replaces it while listeners on the
    // GUI thread read it.
    std::optional<std::vector<std::string>> respArray() const;
    void setRespArray(std::optional<std::vector<std::string>> value);

    // A record has no reply text: nothing to do.
    void receiveReply(const std::optional<std::string>& /*reply*/) override {}
    void receiveRecord(std::vector<std::string> fields);
    // Words the target's respArray with this request's maps.
    void formatTradeReturn(TTradeReturn& target) const;

private:
    void _doFmtInit();

    std::optional<std::string> mRespContext;
    mutable std::mutex mArrayMutex;
    std::optional<std::vector<std::string>> mRespArray;
    TradeReturnDataFormater mFmt;
};

}  // namespace nuvela
