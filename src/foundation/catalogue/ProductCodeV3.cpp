#include "foundation/catalogue/ProductCodeV3.h"

#include "foundation/catalogue/ArchiveDecoder.h"
#include "foundation/catalogue/ArchiveEncoder.h"

namespace nuvela {

ProductCodeV3::ProductCodeV3() : period_(Period::emptyTradeTime()) {}

std::string ProductCodeV3::description() const {
    return "CodeIndex = " + std::to_string(static_cast<int32_t>(codeIndex_)) + " " + name_ + " " + alias_ + " ";
}

// Unsigned fields go through the archive's 32-bit integer bit for bit.
void ProductCodeV3::encodeWithCoder(ArchiveEncoder& coder) const {
    if (!coder.beginSharedObject(this)) return;
    coder.encodeInt("CodeIndexKey", static_cast<int32_t>(codeIndex_));
    coder.encodeInt("MarketKey", static_cast<int32_t>(market_));
    coder.encodeInt("SubMarketKindKey", subMarketKind_);
    coder.encodeObject("NameKey", name_);
    coder.encodeObject("AliasKey", alias_);
    coder.encodeObject("Alias2Key", alias2_);
    coder.encodeInt("DotKey", static_cast<int32_t>(dot_));
    coder.encodeBool("ValidKey", valid_);
    coder.encodeInt("ReserveKey", reserve_);
    coder.encodeInt("ProductCodeTypeKey", productCodeType_);
    coder.encodeObject("kPinyinKey", pinyin_);
    coder.encodeInt("kMarketIndexInArrayKey", marketIndexInArray_);
    coder.encodeInt("kProductIndexInArrayKey", productIndexInArray_);
    coder.encodeInt("kSubMarketIndexInArrayKey", subMarketIndexInArray_);
    coder.key("kPeriodKey");
    period_->encodeWithCoder(coder);
    coder.endObject();
}

ProductPtr ProductCodeV3::initWithCoder(const nlohmann::json& value, ArchiveDecoder& coder) {
    return coder.decodeShared<ProductCodeV3>(value, [&coder](const nlohmann::json& fields) {
        auto product = std::make_shared<ProductCodeV3>();
        product->setCodeIndex(static_cast<uint32_t>(ArchiveDecoder::decodeInt(fields, "CodeIndexKey")));
        product->setMarket(static_cast<uint32_t>(ArchiveDecoder::decodeInt(fields, "MarketKey")));
        product->setSubMarketKind(ArchiveDecoder::decodeInt(fields, "SubMarketKindKey"));
        product->setName(ArchiveDecoder::decodeText(fields, "NameKey"));
        product->setAlias(ArchiveDecoder::decodeText(fields, "AliasKey"));
        product->setAlias2(ArchiveDecoder::decodeText(fields, "Alias2Key"));
        product->setDot(static_cast<uint32_t>(ArchiveDecoder::decodeInt(fields, "DotKey")));
        product->setValid(ArchiveDecoder::decodeBool(fields, "ValidKey"));
        product->setReserve(ArchiveDecoder::decodeInt(fields, "ReserveKey"));
        product->setProductCodeType(ArchiveDecoder::decodeInt(fields, "ProductCodeTypeKey"));
        product->setPinyin(ArchiveDecoder::decodeText(fields, "kPinyinKey"));
        product->setMarketIndexInArray(ArchiveDecoder::decodeInt(fields, "kMarketIndexInArrayKey"));
        product->setProductIndexInArray(ArchiveDecoder::decodeInt(fields, "kProductIndexInArrayKey"));
        product->setSubMarketIndexInArray(ArchiveDecoder::decodeInt(fields, "kSubMarketIndexInArrayKey"));
        // A product archived without a trade time keeps the empty one.
        if (const auto* period = ArchiveDecoder::decodeObject(fields, "kPeriodKey")) {
            product->setPeriod(Period::initWithCoder(*period, coder));
        }
        return product;
    });
}

void encodeProductList(ArchiveEncoder& coder, const std::vector<ProductPtr>& products) {
    coder.beginArray();
    for (const auto& product : products) product->encodeWithCoder(coder);
    coder.endArray();
}

std::vector<ProductPtr> decodeProductList(const nlohmann::json* list, ArchiveDecoder& coder) {
    std::vector<ProductPtr> products;
    if (list == nullptr) return products;
    products.reserve(list->size());
    for (const auto& item : *list) products.push_back(ProductCodeV3::initWithCoder(item, coder));
    return products;
}

}  // namespace nuvela
