#include "quote/TQuoteSyncTime.h"

#include "quote/Vesk3Context.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3Writer.h"

namespace nuvela {

void TQuoteSyncTime::sendContext(const std::shared_ptr<Vesk3Context>& context) {
    Vesk3Request::sendContext(context);
    const auto writer = context->getOutputStreamWriter();
    writer->writeDWord(0);
    writer->writeDWord(0);
}

void TQuoteSyncTime::receiveContext(const std::shared_ptr<Vesk3Context>& context) {
    Vesk3Request::receiveContext(context);
    const auto reader = context->getInputStreamReader();
    const double time = reader->readDouble();
    // A reply cut short of its 8 bytes carries no time: a zero here would set the
    // application's clock to 1899.
    if (reader->isEOF()) return;
    std::lock_guard<std::mutex> lock(mMutex);
    mTime = time;
}

std::optional<double> TQuoteSyncTime::_time() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mTime;
}

}  // namespace nuvela
