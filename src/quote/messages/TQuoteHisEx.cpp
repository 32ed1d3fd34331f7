/*
 * Sends a history query with its code, auth and condition, and parses the answer's fixed part, its
 * condition and, for the news kind, a list of records.
 */
#include "quote/messages/TQuoteHisEx.h"

#include "foundation/Utf16.h"
#include "quote/Vesk3Context.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3Writer.h"

namespace nuvela {

namespace {

constexpr int kConditionPadding = 4;
constexpr std::size_t kNewsListCapacity = 50;

}  // namespace

void TQuoteHisEx::sendContext(const std::shared_ptr<Vesk3Context>& context) {
    set_packageType(kPackageType);
    Vesk3Request::sendContext(context);
    const auto writer = context->getOutputStreamWriter();
    writer->writeByte(mHisKind);
    writer->writeWord(0);
    mCode.writeStream(*writer);
    writer->writeDWord(mBasePrice);
    writer->writeDWord(mToken);
    mAuth.writeStream(*writer);
    // Counts UTF-16 units, not UTF-8 bytes: "abc" gives 3 + 4 = 7.
    const auto width = static_cast<int>(Utf16::fromUtf8(mCondition).size()) + kConditionPadding;
    writer->writeString(mCondition, width);
}

void TQuoteHisEx::receiveContext(const std::shared_ptr<Vesk3Context>& context) {
    Vesk3Request::receiveContext(context);
    const auto reader = context->getInputStreamReader();
    const auto kind = static_cast<int32_t>(reader->readByte());
    const auto resCode = static_cast<int32_t>(reader->readByte());
    reader->readWord();
    const auto offset = static_cast<int32_t>(reader->readDWord());
    const auto basePrice = static_cast<int32_t>(reader->readDWord());
    TQuoteAlias2 code;
    code.readStream(*reader);
    const auto conditionLength = static_cast<int>(reader->readWord());
    std::string condition = reader->readStringCountBytes(conditionLength).value_or(std::string());
    if (kind == kKindNews) {
        std::vector<TServersideNews> news;
        // Only a preallocation; a longer list still grows past 50.
        news.reserve(kNewsListCapacity);
        for (;;) {
            TServersideNews item;
            item.readStream(*reader);
            // Tested between read and push, so the record during which the end was reached is not
            // kept.
            if (reader->isEOF()) break;
            news.push_back(std::move(item));
        }
        // Other kinds leave an earlier list in place; mRespHisKind tells the kind of the latest
        // answer.
        mRespData = std::move(news);
    }
    // Stored only after all parsing, so an exception above leaves these members as they were.
    mRespHisKind = kind;
    mRespResCode = resCode;
    mRespOffset = offset;
    mRespBasePrice = basePrice;
    mRespCode = code;
    mRespCondition = std::move(condition);
}

}  // namespace nuvela
