#include "quote/Vesk3Request.h"

#include "quote/Vesk3Context.h"
#include "quote/Vesk3EngineManager.h"
#include "quote/Vesk3Keys.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3Writer.h"

namespace nuvela {

Vesk3Request::Vesk3Request() { setPropertyValue(Vesk3EngineManager::long_conn(), Vesk3Keys::engine()); }

void Vesk3Request::sendContext(const std::shared_ptr<Vesk3Context>& context) {
    const auto writer = context->getOutputStreamWriter();
    writer->writeDWord(0);  // body length: the send buffer fills it in
    writer->writeByte(_packageType());
    writer->writeByte(0);
    writer->writeDWord(0);
    writer->writeWord(getOperatingCode());
    writer->writeByte(0);
}

void Vesk3Request::receiveContext(const std::shared_ptr<Vesk3Context>& context) {
    const auto reader = context->getInputStreamReader();
    set_dataLength(static_cast<int32_t>(reader->readDWord()));
    reader->readByte();
    reader->readByte();
    reader->readDWord();
    reader->readWord();  // the opcode: requests that must check it read it themselves
    reader->readByte();
}

}  // namespace nuvela
