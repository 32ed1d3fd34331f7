/*
 * Writes a sub-market to an archive and rebuilds it from the parsed JSON. The key strings are the
 * contract between the two directions: a key changed on one side only no longer matches what the
 * other writes or reads.
 */
#include "foundation/catalogue/SubMarket.h"

#include "foundation/catalogue/ArchiveDecoder.h"
#include "foundation/catalogue/ArchiveEncoder.h"

namespace nuvela {

std::string SubMarket::description() const { return "ID = " + std::to_string(id_) + "  Name = " + name_; }

void SubMarket::encodeWithCoder(ArchiveEncoder& coder) const {
    coder.beginObject();
    coder.encodeInt("kIDKey", id_);
    coder.encodeObject("kNameKey", name_);
    // The key and the list after it form one entry, so no other write may come between them.
    coder.key("kArrayKey");
    encodeProductList(coder, array_);
    coder.encodeInt("kMarketIndexInArrayKey", marketIndexInArray_);
    coder.endObject();
}

SubMarketPtr SubMarket::initWithCoder(const nlohmann::json& value, ArchiveDecoder& coder) {
    ArchiveDecoder::requireObject(value, "sub-market");
    auto subMarket = std::make_shared<SubMarket>();
    subMarket->setID(ArchiveDecoder::decodeInt(value, "kIDKey"));
    subMarket->setName(ArchiveDecoder::decodeText(value, "kNameKey"));
    // The product list alone needs the decoder object; the other fields are read from the value by
    // static calls.
    subMarket->setArray(decodeProductList(ArchiveDecoder::decodeList(value, "kArrayKey"), coder));
    subMarket->setMarketIndexInArray(ArchiveDecoder::decodeInt(value, "kMarketIndexInArrayKey"));
    return subMarket;
}

}  // namespace nuvela
