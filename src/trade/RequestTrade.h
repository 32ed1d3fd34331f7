#pragma once
// Base of every trade request. A window fills the req... inputs and sends the request
// through its client; a broker codec writes the request text from the inputs; the
// transport stores the broker's reply text in the context and calls receiveContext, which
// hands the text to the subclass's receiveReply to fill the resp... outputs.
//
// Trade requests never set their own error code: the transport sets it to
// kTransportFailure (before receiveContext) when the exchange failed, and the outcome of a
// reply is read from each request's own success flag.
#include "foundation/catalogue/MarketV3.h"
#include "quote/Vesk3Request.h"
#include "quote/messages/CharInputStreamReader.h"
#include "trade/TableFormater.h"
#include "trade/TradeReplyTable.h"
#include "trade/TradeTransportFailure.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nuvela {

class RequestTrade : public Vesk3Request {
public:
    // Finds the catalogue product whose code (alias) is the text, ignoring case.
    using ProductLookup = std::function<ProductPtr(const std::string& alias)>;
    // The text the transport gives a request when the exchange failed.
    static constexpr const char* kNetworkError = "network error";

    RequestTrade();

    bool isTradeRequest() const override { return true; }
    void receiveContext(const std::shared_ptr<Vesk3Context>& context) final;
    // Fills the outputs from the reply text (absent when the reply bytes did not decode).
    virtual void receiveReply(const std::optional<std::string>& reply) = 0;

    // The exchange failed: the transport flagged it, or handed its failure text.
    bool transportFailed(const std::optional<std::string>& reply) const;
    // The broker's back end has no layout for this request: nothing was sent, and the
    // answer is a failure that says the broker does not offer the operation. Set by the
    // transport before the answer is delivered.
    bool isNotOffered() const { return mNotOffered; }
    void setNotOffered(bool value) { mNotOffered = value; }
    // Why the exchange brought no reply (None when a reply came). Set by the transport
    // before the answer is delivered.
    TradeTransportFailure transportFailure() const { return mTransportFailure; }
    void setTransportFailure(TradeTransportFailure value) { mTransportFailure = value; }

    const TableFormater& tableFormater() const { return mTableFormater; }

    static std::unique_ptr<CharInputStreamReader> getReaderForString(const std::string& text);
    static TradeReplyTable readTableRaw(const std::optional<std::string>& text);
    // Groups the rows naming a catalogue product (cell 0) into markets by runs of equal
    // market names (cell 5). Rows of fewer than six cells are skipped.
    static std::vector<MarketPtr> readCodeTable(const TradeReplyTable& table, const ProductLookup& lookup);
    // The application catalogue's alias lookup.
    static ProductLookup catalogueLookup();

    // Registers the open/close, buy/sell and order-status column maps.
    static void initTableFormater(TableFormater& formater);
    static std::optional<TradeReplyRow> _getHeadOfTable(const TradeReplyTable& table);
    static TradeReplyTable _getBodyOfTable(const TradeReplyTable& table, bool reverse);

private:
    TableFormater mTableFormater;
    bool mNotOffered = false;
    TradeTransportFailure mTransportFailure = TradeTransportFailure::None;
};

}  // namespace nuvela
