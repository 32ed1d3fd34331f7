/*
 * Splits a comma-separated price record and accepts it by its number of fields.
 */
#include "trade/TQueryPrice.h"

namespace nuvela {

std::vector<std::string> TQueryPrice::splitFields(const std::string& text) {
    std::vector<std::string> fields;
    const auto reader = getReaderForString(text);
    while (!reader->isEOF()) {
        fields.push_back(reader->readStringUtilChar(','));
        // Moves past the comma: "a,,b" gives "a", "" and "b", while "a," gives just "a".
        reader->readChar();
    }
    return fields;
}

void TQueryPrice::receiveReply(const Text& reply) {
    mRespContext = reply;
    std::vector<std::string> fields = reply ? splitFields(*reply) : std::vector<std::string>{};
    // Ten fields fail and eleven pass; a missing reply counts as zero fields.
    if (fields.size() >= kMinFields) {
        mRespIsSucess = true;
        mRespTable = std::move(fields);
    } else {
        mRespIsSucess = false;
        mRespCode = 0;
    }
}

}  // namespace nuvela
