#pragma once
// What a broker codec made of one request: the gateway path and Param text (and the URL
// built from them), or why there is none.
#include <cstdint>
#include <string>

namespace nuvela {

class TradeRequestText {
public:
    enum class Status {
        Encoded,
        NoLayout,      // the broker has no layout for this request
        RefusedField,  // a field would break the request apart; nothing was made
    };

    static TradeRequestText noLayout() { return TradeRequestText(Status::NoLayout); }
    static TradeRequestText refusedField() { return TradeRequestText(Status::RefusedField); }
    // The URL is "http://host:port" + path + "?Param=" + the Param text percent-encoded.
    static TradeRequestText encoded(const std::string& host, int32_t port, std::string path, std::string param);

    Status status() const { return mStatus; }
    bool isEncoded() const { return mStatus == Status::Encoded; }
    const std::string& path() const { return mPath; }
    // The Param text as the TCP line carries it (before any scrambling).
    const std::string& param() const { return mParam; }
    const std::string& url() const { return mUrl; }

private:
    explicit TradeRequestText(Status status) : mStatus(status) {}

    Status mStatus;
    std::string mPath;
    std::string mParam;
    std::string mUrl;
};

}  // namespace nuvela
