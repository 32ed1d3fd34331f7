/*
 * Asks for a file by name and takes its contents from the answer, with the base class running
 * before the body each way.
 */
#include "quote/messages/TQuoteFixFileReq.h"

#include "quote/Vesk3Context.h"
#include "quote/messages/FrameTail.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3Writer.h"

namespace nuvela {

void TQuoteFixFileReq::sendContext(const std::shared_ptr<Vesk3Context>& context) {
    set_packageType(kPackageType);
    Vesk3Request::sendContext(context);
    const auto writer = context->getOutputStreamWriter();
    writer->writeByte(mReqZipKind);
    writer->writeString(mReqFileName, kFileNameWidth);
}

void TQuoteFixFileReq::receiveContext(const std::shared_ptr<Vesk3Context>& context) {
    Vesk3Request::receiveContext(context);
    const auto reader = context->getInputStreamReader();
    mRespZipKind = static_cast<int32_t>(reader->readByte());
    // A u32 above 2147483647 turns negative: 4294967295 becomes -1, and no contents are read.
    mRespFileSize = static_cast<int32_t>(reader->readDWord());
    mRespErr = static_cast<int32_t>(reader->readByte());
    mRespFileName = reader->readStringCountBytes(kFileNameWidth).value_or(std::string());
    // A reused request would otherwise keep the earlier file when the new size is not positive.
    mRespData.clear();
    if (mRespFileSize > 0) mRespData = FrameTail::readAll(*reader, static_cast<std::size_t>(mRespFileSize));
}

}  // namespace nuvela
