#pragma once
// Asks for the price record of one product: comma-separated fields, a success when there
// are more than ten of them.
#include "trade/RequestTrade.h"

#include <cstdint>

namespace nuvela {

class TQueryPrice : public RequestTrade {
public:
    using Text = std::optional<std::string>;
    static constexpr std::size_t kMinFields = 11;

    const Text& reqCode() const { return mReqCode; }
    void setReqCode(Text value) { mReqCode = std::move(value); }
    const Text& reqUser() const { return mReqUser; }
    void setReqUser(Text value) { mReqUser = std::move(value); }
    const Text& reqPassword() const { return mReqPassword; }
    void setReqPassword(Text value) { mReqPassword = std::move(value); }
    const std::optional<std::vector<std::string>>& respTable() const { return mRespTable; }
    const Text& respContext() const { return mRespContext; }
    bool respIsSucess() const { return mRespIsSucess; }
    int32_t respCode() const { return mRespCode; }

    void receiveReply(const Text& reply) override;
    // A trailing comma adds no empty field; two commas in a row make one.
    static std::vector<std::string> splitFields(const std::string& text);

private:
    Text mReqCode;
    Text mReqUser;
    Text mReqPassword;
    std::optional<std::vector<std::string>> mRespTable;
    Text mRespContext;
    bool mRespIsSucess = false;
    int32_t mRespCode = 0;
};

}  // namespace nuvela
