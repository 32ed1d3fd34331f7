/*
 * Asks for a product table and parses the answer; in both directions the base class runs first and
 * the body fields follow in wire order.
 */
#include "quote/messages/TCodeTableReq.h"

#include "quote/Vesk3Context.h"
#include "quote/messages/FrameTail.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3Writer.h"

#include <algorithm>

namespace nuvela {

void TCodeTableReq::sendContext(const std::shared_ptr<Vesk3Context>& context) {
    set_packageType(kPackageType);
    Vesk3Request::sendContext(context);
    const auto writer = context->getOutputStreamWriter();
    writer->writeByte(mReqZipKind);
    writer->writeString(mReqFileName, kFileNameWidth);
    writer->writeDWord(mReqVersion);
}

void TCodeTableReq::receiveContext(const std::shared_ptr<Vesk3Context>& context) {
    Vesk3Request::receiveContext(context);
    const auto reader = context->getInputStreamReader();
    mRespFileName = reader->readStringCountBytes(kFileNameWidth).value_or(std::string());
    mRespVersion = reader->readDWord();
    mRespIsAll = reader->readByte() != 0;
    mRespErr = static_cast<int32_t>(reader->readByte());
    const auto announced = static_cast<int32_t>(reader->readWord());
    // Takes what is left of the frame, so it has to come after the fixed fields.
    mRespData = FrameTail::readAll(*reader);
    // Integer division ignores a partial last record: 250 bytes hold 2 whole records of 104, so an
    // announced 3 becomes 2.
    const auto whole = static_cast<int32_t>(mRespData.size() / kProductRecordSize);
    mRespCodeNum = std::min(announced, whole);
}

}  // namespace nuvela
