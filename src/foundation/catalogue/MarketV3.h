/*
 * Holds one market's settings and its lists as plain data, with no checks in the setters. The XML
 * reader fills a market step by step through setters and the mutable list accessors, while
 * initWithCoder sets whole lists at once. Two fields depend on others: the zone follows the
 * time-zone name when that is set, and the pinyin key has to be set by whoever sets the name.
 * Sub-markets, periods and products are held by shared pointer, so other holders see changes made
 * to them.
 */
#pragma once
// An exchange or market board of the catalogue: its sub-markets, its trading times and
// (after assembly) its products in display order.
#include "foundation/PinyinKey.h"
#include "foundation/catalogue/Period.h"
#include "foundation/catalogue/ProductCodeV3.h"
#include "foundation/catalogue/SubMarket.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nuvela {

// Declared ahead of the class so that MarketPtr can be the return type of its own initWithCoder.
class MarketV3;
using MarketPtr = std::shared_ptr<MarketV3>;

// Copying a market copies the lists but not what they point to: both copies then share the same
// sub-markets, periods and products.
class MarketV3 {
public:
    MarketV3() = default;

    int32_t MarketID() const { return marketID_; }
    void setMarketID(int32_t id) { marketID_ = id; }
    const std::string& MarketName() const { return marketName_; }
    // Leaves the pinyin key as it was, so a new name needs setMarketNamePinyin as well.
    void setMarketName(std::string name) { marketName_ = std::move(name); }
    int32_t MarketKind() const { return marketKind_; }
    void setMarketKind(int32_t kind) { marketKind_ = kind; }
    // 0: one trade time for all products (the first of tradeTimeArray); otherwise one per
    // sub-market id (subTradeTimeArray).
    int32_t TradeTimeType() const { return tradeTimeType_; }
    void setTradeTimeType(int32_t type) { tradeTimeType_ = type; }
    int32_t SubTradeTimeType() const { return subTradeTimeType_; }
    // Comes from a separate XML element after the Market itself, so it stays 0 when that element
    // is absent.
    void setSubTradeTimeType(int32_t type) { subTradeTimeType_ = type; }
    bool WeekendTrade() const { return weekendTrade_; }
    void setWeekendTrade(bool weekendTrade) { weekendTrade_ = weekendTrade; }
    const std::string& Timezone() const { return timezone_; }
    void setTimezone(std::string timezone);  // also sets zone
    int32_t zone() const { return zone_; }
    // Overrides the computed zone without touching the time-zone name. Of setZone and setTimezone,
    // the last call wins.
    void setZone(int32_t zone) { zone_ = zone; }
    const std::string& CloseTime() const { return closeTime_; }
    void setCloseTime(std::string closeTime) { closeTime_ = std::move(closeTime); }
    const std::string& ClearTime() const { return clearTime_; }
    void setClearTime(std::string clearTime) { clearTime_ = std::move(clearTime); }
    bool isClearTime() const { return isClearTime_; }
    void setIsClearTime(bool isClearTime) { isClearTime_ = isClearTime; }
    bool isGeneral() const { return isGeneral_; }
    void setIsGeneral(bool isGeneral) { isGeneral_ = isGeneral; }
    // The non-const overload lets the XML reader append in place. The reference is valid only as
    // long as the market lives.
    std::vector<SubMarketPtr>& subMarketArray() { return subMarketArray_; }
    const std::vector<SubMarketPtr>& subMarketArray() const { return subMarketArray_; }
    void setSubMarketArray(std::vector<SubMarketPtr> list) { subMarketArray_ = std::move(list); }
    // Holds containers whose windows sit in their array(), not the windows themselves. The XML
    // reader creates at most one container for a market.
    std::vector<PeriodPtr>& tradeTimeArray() { return tradeTimeArray_; }
    const std::vector<PeriodPtr>& tradeTimeArray() const { return tradeTimeArray_; }
    void setTradeTimeArray(std::vector<PeriodPtr> list) { tradeTimeArray_ = std::move(list); }
    // Also steers the XML reader: once this list has an entry, new windows go to its last record
    // and no longer to tradeTimeArray.
    std::vector<PeriodPtr>& subTradeTimeArray() { return subTradeTimeArray_; }
    const std::vector<PeriodPtr>& subTradeTimeArray() const { return subTradeTimeArray_; }
    void setSubTradeTimeArray(std::vector<PeriodPtr> list) { subTradeTimeArray_ = std::move(list); }
    // The XML reader leaves this list empty; initWithCoder fills it from the archive.
    std::vector<ProductPtr>& productCodeArray() { return productCodeArray_; }
    const std::vector<ProductPtr>& productCodeArray() const { return productCodeArray_; }
    void setProductCodeArray(std::vector<ProductPtr> list) { productCodeArray_ = std::move(list); }
    // The stored first letters of MarketName, and the search's key made with them.
    const std::string& marketNamePinyin() const { return marketNamePinyin_.text(); }
    // Gives the whole key object, where marketNamePinyin() gives just its text, the part that is
    // archived.
    const PinyinKey& marketNamePinyinKey() const { return marketNamePinyin_; }
    void setMarketNamePinyin(PinyinKey pinyin) { marketNamePinyin_ = std::move(pinyin); }

    std::string description() const { return marketName_; }

    void encodeWithCoder(ArchiveEncoder& coder) const;
    // Decodes one market; the decoder must be the one used for the rest of the archive, since
    // periods and products are resolved through it.
    static MarketPtr initWithCoder(const nlohmann::json& value, ArchiveDecoder& coder);

private:
    // These defaults are what a market keeps for settings its XML does not reach, such as
    // isGeneral without a SubMarketList.
    int32_t marketID_ = 0;
    std::string marketName_;
    int32_t marketKind_ = 0;
    int32_t tradeTimeType_ = 0;
    int32_t subTradeTimeType_ = 0;
    bool weekendTrade_ = false;
    std::string timezone_;
    // Derived from timezone_ but archived on its own, because setZone can make the two differ.
    int32_t zone_ = 0;
    std::string closeTime_;
    std::string clearTime_;
    bool isClearTime_ = false;
    bool isGeneral_ = false;
    std::vector<SubMarketPtr> subMarketArray_;
    std::vector<PeriodPtr> tradeTimeArray_;
    std::vector<PeriodPtr> subTradeTimeArray_;
    std::vector<ProductPtr> productCodeArray_;
    PinyinKey marketNamePinyin_;
};

void encodeMarketList(ArchiveEncoder& coder, const std::vector<MarketPtr>& markets);
// The list may be null, which gives an empty result.
std::vector<MarketPtr> decodeMarketList(const nlohmann::json* list, ArchiveDecoder& coder);

}  // namespace nuvela
