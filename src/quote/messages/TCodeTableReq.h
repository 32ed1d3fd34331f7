#pragma once
// The code-table download (opcode 107, package type 16): a whole product table or an
// update of it. Request body: u8 zip kind, 30-byte file name, u32 local version. Answer
// body: 30-byte file name, u32 version, u8 whole-table flag, u8 error (0 success), u16
// product count, then the table's records (104 bytes each) to the end of the frame.
// The count never exceeds the records that arrived whole.
#include "quote/Vesk3Request.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nuvela {

class TCodeTableReq : public Vesk3Request {
public:
    static constexpr int32_t kOpCode = 107;
    static constexpr int32_t kPackageType = 16;
    static constexpr int kFileNameWidth = 30;
    static constexpr std::size_t kProductRecordSize = 104;

    TCodeTableReq() { set_packageType(kPackageType); }

    int32_t _req_zipKind() const { return mReqZipKind; }
    void set_req_zipKind(int32_t value) { mReqZipKind = value; }
    const std::string& _req_fileName() const { return mReqFileName; }
    void set_req_fileName(std::string value) { mReqFileName = std::move(value); }
    uint32_t _req_version() const { return mReqVersion; }
    void set_req_version(uint32_t value) { mReqVersion = value; }

    const std::string& _resp_fileName() const { return mRespFileName; }
    uint32_t _resp_version() const { return mRespVersion; }
    bool _resp_isAll() const { return mRespIsAll; }
    int32_t _resp_err() const { return mRespErr; }
    int32_t _resp_codeNum() const { return mRespCodeNum; }
    const std::vector<uint8_t>& _resp_data() const { return mRespData; }

    int32_t getOperatingCode() const override { return kOpCode; }
    void sendContext(const std::shared_ptr<Vesk3Context>& context) override;
    void receiveContext(const std::shared_ptr<Vesk3Context>& context) override;

private:
    int32_t mReqZipKind = 0;
    std::string mReqFileName;
    uint32_t mReqVersion = 0;
    std::string mRespFileName;
    uint32_t mRespVersion = 0;
    bool mRespIsAll = false;
    int32_t mRespErr = 0;
    int32_t mRespCodeNum = 0;
    std::vector<uint8_t> mRespData;
};

}  // namespace nuvela
