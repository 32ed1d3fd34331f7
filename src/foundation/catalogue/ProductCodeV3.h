#pragma once
// One tradable product of the catalogue: the handle that views, requests and charts pass
// around. Shared between the catalogue's lists, the markets and sub-markets that list it
// and whoever selected it.
//
// The products of one code table are allocated together (makeProductBlock) and share one
// ownership count: the block is freed when the last pointer to any of its products goes, so
// holding a product keeps its whole block alive and no holder is ever left dangling by a
// reload or a replaced table.
#include "foundation/PinyinKey.h"
#include "foundation/catalogue/Period.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nuvela {

class ProductCodeV3;
using ProductPtr = std::shared_ptr<ProductCodeV3>;

class ProductCodeV3 {
public:
    static constexpr int32_t kFutures = 0;  // productCodeType
    static constexpr int32_t kStocks = 1;
    static constexpr int32_t kNoMarket = -1;  // marketIndexInArray before assembly

    ProductCodeV3();  // with the empty trade time

    uint32_t CodeIndex() const { return codeIndex_; }
    void setCodeIndex(uint32_t codeIndex) { codeIndex_ = codeIndex; }
    uint32_t Market() const { return market_; }
    void setMarket(uint32_t market) { market_ = market; }
    int32_t SubMarketKind() const { return subMarketKind_; }
    void setSubMarketKind(int32_t kind) { subMarketKind_ = kind; }
    const std::string& Name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& Alias() const { return alias_; }  // the product code (ticker)
    void setAlias(std::string alias) { alias_ = std::move(alias); }
    const std::string& Alias2() const { return alias2_; }  // English name
    void setAlias2(std::string alias2) { alias2_ = std::move(alias2); }
    uint32_t Dot() const { return dot_; }  // implied decimal places of prices
    void setDot(uint32_t dot) { dot_ = dot; }
    bool Valid() const { return valid_; }
    void setValid(bool valid) { valid_ = valid; }
    int32_t Reserve() const { return reserve_; }
    void setReserve(int32_t reserve) { reserve_ = reserve; }
    int32_t productCodeType() const { return productCodeType_; }
    void setProductCodeType(int32_t type) { productCodeType_ = type; }
    // The stored first letters of the (simplified) name, and with them the other initials
    // its characters may be typed with (the search's key).
    const std::string& pinyin() const { return pinyin_.text(); }
    const PinyinKey& pinyinKey() const { return pinyin_; }
    void setPinyin(PinyinKey pinyin) { pinyin_ = std::move(pinyin); }
    int32_t marketIndexInArray() const { return marketIndexInArray_; }
    void setMarketIndexInArray(int32_t index) { marketIndexInArray_ = index; }
    int32_t productIndexInArray() const { return productIndexInArray_; }
    void setProductIndexInArray(int32_t index) { productIndexInArray_ = index; }
    int32_t subMarketIndexInArray() const { return subMarketIndexInArray_; }
    void setSubMarketIndexInArray(int32_t index) { subMarketIndexInArray_ = index; }
    // The trade time bound at assembly (the market's or the sub-market's, shared by their
    // products); the empty trade time until then, or when there is none.
    const ConstPeriodPtr& period() const { return period_; }
    void setPeriod(ConstPeriodPtr period) { period_ = period ? std::move(period) : Period::emptyTradeTime(); }

    std::string description() const;

    void encodeWithCoder(ArchiveEncoder& coder) const;
    static ProductPtr initWithCoder(const nlohmann::json& value, ArchiveDecoder& coder);

private:
    uint32_t codeIndex_ = 0;
    uint32_t market_ = 0;
    int32_t subMarketKind_ = 0;
    std::string name_;
    std::string alias_;
    std::string alias2_;
    uint32_t dot_ = 0;
    bool valid_ = false;
    int32_t reserve_ = 0;
    int32_t productCodeType_ = kFutures;
    PinyinKey pinyin_;
    int32_t marketIndexInArray_ = kNoMarket;
    int32_t productIndexInArray_ = 0;
    int32_t subMarketIndexInArray_ = 0;
    ConstPeriodPtr period_;
};

// `count` new products (each with the empty trade time) allocated together. Every pointer
// shares the ownership of the whole block.
std::vector<ProductPtr> makeProductBlock(std::size_t count);

void encodeProductList(ArchiveEncoder& coder, const std::vector<ProductPtr>& products);
std::vector<ProductPtr> decodeProductList(const nlohmann::json* list, ArchiveDecoder& coder);

}  // namespace nuvela
