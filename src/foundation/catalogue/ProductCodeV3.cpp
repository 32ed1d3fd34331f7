/*
 * Archives products, rebuilds them and allocates them in bulk. A product from makeProductBlock
 * points into a run of 64 or fewer and keeps the whole block alive, while one decoded from an
 * archive is allocated on its own; both are handed out as the same ProductPtr. Each product has a
 * trade time from construction on, and setPeriod preserves that, which lets the encoder use it
 * without a check.
 */
#include "foundation/catalogue/ProductCodeV3.h"

#include "foundation/catalogue/ArchiveDecoder.h"
#include "foundation/catalogue/ArchiveEncoder.h"

#include <algorithm>

namespace nuvela {

// Binds the shared empty trade time so that period_ is not null even before assembly.
ProductCodeV3::ProductCodeV3() : period_(Period::emptyTradeTime()) {}

std::string ProductCodeV3::description() const {
    // The index is printed as signed: 4294967295 appears as -1.
    return "CodeIndex = " + std::to_string(static_cast<int32_t>(codeIndex_)) + " " + name_ + " " + alias_ + " ";
}

// Unsigned fields go through the archive's 32-bit integer bit for bit.
void ProductCodeV3::encodeWithCoder(ArchiveEncoder& coder) const {
    // When this returns false, no object was opened, so endObject must not be reached.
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
    // The other initials in the key are not archived; ofText makes the key again from these
    // letters.
    coder.encodeObject("kPinyinKey", pinyin_.text());
    coder.encodeInt("kMarketIndexInArrayKey", marketIndexInArray_);
    coder.encodeInt("kProductIndexInArrayKey", productIndexInArray_);
    coder.encodeInt("kSubMarketIndexInArrayKey", subMarketIndexInArray_);
    coder.key("kPeriodKey");
    // Relies on period_ being non-null. The empty trade time is written like any other, so a
    // decoded product holds an equal but separate object. Compare contents, not addresses, with
    // emptyTradeTime().
    period_->encodeWithCoder(coder);
    coder.endObject();
}

ProductPtr ProductCodeV3::initWithCoder(const nlohmann::json& value, ArchiveDecoder& coder) {
    return coder.decodeShared<ProductCodeV3>(value, [&coder](const nlohmann::json& fields) {
        auto product = std::make_shared<ProductCodeV3>();
        // Undoes the cast made when encoding: an archived -1 becomes 4294967295 again.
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
        product->setPinyin(PinyinKey::ofText(ArchiveDecoder::decodeText(fields, "kPinyinKey")));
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

namespace {

// The products of a block, in runs small enough for the allocator to serve from memory the
// process already has (a block in one piece of megabytes would take fresh pages, each a
// page fault, at every load).
struct ProductBlock {
    // The largest number of products in one run.
    static constexpr std::size_t kRun = 64;
    // Each run is a separate array, so growing this vector moves the pointers to the runs and not
    // the products. Product addresses stay fixed for the life of the block.
    std::vector<std::unique_ptr<ProductCodeV3[]>> runs;
};

}  // namespace

std::vector<ProductPtr> makeProductBlock(std::size_t count) {
    std::vector<ProductPtr> products;
    if (count == 0) return products;
    // One shared count for every product: thousands of separate allocations (and their frees
    // when a catalogue goes) were most of a code table's load time.
    const auto block = std::make_shared<ProductBlock>();
    // Rounds up: for 130 products, (130 + 63) / 64 gives 3 runs.
    block->runs.reserve((count + ProductBlock::kRun - 1) / ProductBlock::kRun);
    products.reserve(count);
    for (std::size_t first = 0; first < count; first += ProductBlock::kRun) {
        // The last run takes what is left: with 130 products the runs hold 64, 64 and 2.
        const std::size_t size = std::min(ProductBlock::kRun, count - first);
        // make_unique for an array runs the default constructor on each element, which is what
        // gives them the empty trade time.
        ProductCodeV3* run = block->runs.emplace_back(std::make_unique<ProductCodeV3[]>(size)).get();
        // Each pointer addresses its own product but shares ownership of the block, so no further
        // count is allocated. As a result use_count() covers the whole block and says nothing
        // about a single product.
        for (std::size_t i = 0; i < size; ++i) products.emplace_back(block, run + i);
    }
    return products;
}

// Order is kept, and entries must not be null. The caller writes the key before this array.
void encodeProductList(ArchiveEncoder& coder, const std::vector<ProductPtr>& products) {
    coder.beginArray();
    for (const auto& product : products) product->encodeWithCoder(coder);
    coder.endArray();
}

std::vector<ProductPtr> decodeProductList(const nlohmann::json* list, ArchiveDecoder& coder) {
    std::vector<ProductPtr> products;
    // A null list gives no products.
    if (list == nullptr) return products;
    products.reserve(list->size());
    // Passes the one decoder on, so products and the periods they share are looked up in the same
    // archive state.
    for (const auto& item : *list) products.push_back(ProductCodeV3::initWithCoder(item, coder));
    return products;
}

}  // namespace nuvela
