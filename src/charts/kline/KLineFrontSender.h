#pragma once
// The chart's history requests through the connection front, under the page's key (so the
// front knows whose request it carries), on the quote client of the product's type.
#include "charts/kline/KLineData.h"
#include "quote/session/NetClient.h"

namespace nuvela {

class KLineFrontSender : public KLineHistorySender {
public:
    explicit KLineFrontSender(NetClient::PageKey page) : page_(page) {}
    bool sendHistory(int32_t productType, std::shared_ptr<TQuoteHisV3> request) override;

private:
    NetClient::PageKey page_;
};

}  // namespace nuvela
