#pragma once
// What the trade panel asks of its query container and what the container asks of the tab
// it shows: send the query with the session's user and password, and forget the column
// set so that the next answer builds it again.
namespace nuvela {

class TradeRequest {
public:
    virtual ~TradeRequest() = default;
    virtual void netRequest() = 0;
    virtual void reLoadData() = 0;
};

}  // namespace nuvela
