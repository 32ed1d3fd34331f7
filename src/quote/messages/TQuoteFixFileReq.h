#pragma once
// The download of a named file (opcode 216, package type 16). Request body: u8 zip kind,
// 256-byte file name. Answer body: u8 zip kind, u32 file size S (held signed), u8 error,
// 256-byte file name, then the contents. The contents are the bytes that arrived, never
// more than S: a size that the frame does not back is cut to the frame.
#include "quote/Vesk3Request.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nuvela {

class TQuoteFixFileReq : public Vesk3Request {
public:
    static constexpr int32_t kOpCode = 216;
    static constexpr int32_t kPackageType = 16;
    static constexpr int kFileNameWidth = 256;

    TQuoteFixFileReq() { set_packageType(kPackageType); }

    int32_t _req_zipKind() const { return mReqZipKind; }
    void set_req_zipKind(int32_t value) { mReqZipKind = value; }
    const std::string& _req_fileName() const { return mReqFileName; }
    void set_req_fileName(std::string value) { mReqFileName = std::move(value); }

    int32_t _resp_zipKind() const { return mRespZipKind; }
    int32_t _resp_fileSize() const { return mRespFileSize; }
    int32_t _resp_err() const { return mRespErr; }
    const std::string& _resp_fileName() const { return mRespFileName; }
    const std::vector<uint8_t>& _resp_data() const { return mRespData; }

    int32_t getOperatingCode() const override { return kOpCode; }
    void sendContext(const std::shared_ptr<Vesk3Context>& context) override;
    void receiveContext(const std::shared_ptr<Vesk3Context>& context) override;

private:
    int32_t mReqZipKind = 0;
    std::string mReqFileName;
    int32_t mRespZipKind = 0;
    int32_t mRespFileSize = 0;
    int32_t mRespErr = 0;
    std::string mRespFileName;
    std::vector<uint8_t> mRespData;
};

}  // namespace nuvela
