#pragma once
// The extended history request (opcode 147, package type 16) of the second generation;
// kind 10 returns the news list. Request body: u8 kind, u16 0, the 10-byte code, u32 base
// price, u32 token, the 20-byte auth, then the condition in GB 18030 in a field as wide
// as its length in characters plus 4. The code and auth parts are always written (zeros
// when not set), so the frame has one layout. Answer body: u8 kind, u8 result code, u16,
// u32 offset, u32 base price, the 10-byte code, u16 condition length L, the L-byte
// condition, then for kind 10 news records (TServersideNews) to the end of the frame.
#include "quote/messages/TQuoteAlias2.h"
#include "quote/messages/TServersideNews.h"
#include "quote/messages/Vesk2Auth.h"
#include "quote/messages/Vesk2Request.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nuvela {

class TQuoteHisEx : public Vesk2Request {
public:
    static constexpr int32_t kOpCode = 147;
    static constexpr int32_t kPackageType = 16;
    static constexpr int32_t kKindNews = 10;

    TQuoteHisEx() { set_packageType(kPackageType); }

    int32_t _hisKind() const { return mHisKind; }
    void set_hisKind(int32_t value) { mHisKind = value; }
    int32_t _basePrice() const { return mBasePrice; }
    void set_basePrice(int32_t value) { mBasePrice = value; }
    int32_t _token() const { return mToken; }
    void set_token(int32_t value) { mToken = value; }
    const Vesk2Auth& _auth() const { return mAuth; }
    void set_auth(const Vesk2Auth& value) { mAuth = value; }
    const std::string& _condition() const { return mCondition; }
    void set_condition(std::string value) { mCondition = std::move(value); }
    const TQuoteAlias2& _code() const { return mCode; }
    void set_code(const TQuoteAlias2& value) { mCode = value; }

    int32_t _resp_hisKind() const { return mRespHisKind; }
    int32_t _resp_resCode() const { return mRespResCode; }
    int32_t _resp_offset() const { return mRespOffset; }
    int32_t _resp_basePrice() const { return mRespBasePrice; }
    const TQuoteAlias2& _resp_code() const { return mRespCode; }
    const std::string& _resp_condition() const { return mRespCondition; }
    // The news records of a kind-10 answer; none until such an answer was read.
    const std::optional<std::vector<TServersideNews>>& _resp_data() const { return mRespData; }

    int32_t getOperatingCode() const override { return kOpCode; }
    void sendContext(const std::shared_ptr<Vesk3Context>& context) override;
    void receiveContext(const std::shared_ptr<Vesk3Context>& context) override;

private:
    int32_t mHisKind = 0;
    int32_t mBasePrice = 0;
    int32_t mToken = 0;
    Vesk2Auth mAuth;
    std::string mCondition;
    TQuoteAlias2 mCode;
    int32_t mRespHisKind = 0;
    int32_t mRespResCode = 0;
    int32_t mRespOffset = 0;
    int32_t mRespBasePrice = 0;
    TQuoteAlias2 mRespCode;
    std::string mRespCondition;
    std::optional<std::vector<TServersideNews>> mRespData;
};

}  // namespace nuvela
