/*
 * Writes markets to the catalogue archive and rebuilds them from it. encodeWithCoder and
 * initWithCoder mirror each other key by key, so a field added to one needs the same key in the
 * other. Sub-markets, periods and products are passed to their own coders with the same encoder or
 * decoder object, which lets records shared between lists and markets be handled across the whole
 * archive.
 */
#include "foundation/catalogue/MarketV3.h"

#include "foundation/APUtils.h"
#include "foundation/catalogue/ArchiveDecoder.h"
#include "foundation/catalogue/ArchiveEncoder.h"

namespace nuvela {

void MarketV3::setTimezone(std::string timezone) {
    timezone_ = std::move(timezone);
    // Reads the member, since the parameter has been moved from. Any zone set before this call is
    // lost.
    zone_ = APUtils::stringToTimezone(timezone_);
}

void MarketV3::encodeWithCoder(ArchiveEncoder& coder) const {
    // A market is written in full each time it is encoded, unlike periods and products, which go
    // through beginSharedObject.
    coder.beginObject();
    coder.encodeInt("kMarketIDKey", marketID_);
    coder.encodeObject("kMarketNameKey", marketName_);
    coder.encodeInt("kMarketKindKey", marketKind_);
    coder.encodeInt("kTradeTimeTypeKey", tradeTimeType_);
    coder.encodeInt("kSubTradeTimeTypeKey", subTradeTimeType_);
    coder.encodeBool("kWeekendTradeKey", weekendTrade_);
    coder.encodeObject("kTimeZoneKey", timezone_);
    coder.encodeInt("kZoneKey", zone_);
    coder.encodeObject("kCloseTimeKey", closeTime_);
    coder.encodeObject("kClearTimeKey", clearTime_);
    coder.encodeBool("kIsClearTimeKey", isClearTime_);
    coder.encodeBool("kIsGeneralKey", isGeneral_);
    // key() names the value that comes next, so each key must be followed directly by its list.
    coder.key("kSubMarketArrayKey");
    coder.beginArray();
    for (const auto& subMarket : subMarketArray_) subMarket->encodeWithCoder(coder);
    coder.endArray();
    coder.key("kTradeTimeArrayKey");
    // Both trade-time lists go out before the products. A period that products share with the
    // market is thus first met here, and the products' own encoding meets it again later.
    encodePeriodList(coder, tradeTimeArray_);
    coder.key("kSubTradeTimeArrayKey");
    encodePeriodList(coder, subTradeTimeArray_);
    coder.key("kProductCodeArrayKey");
    encodeProductList(coder, productCodeArray_);
    // Just the letters are archived; the search key is rebuilt from them when reading.
    coder.encodeObject("kMarketNamePinyinKey", marketNamePinyin_.text());
    coder.endObject();
}

MarketPtr MarketV3::initWithCoder(const nlohmann::json& value, ArchiveDecoder& coder) {
    ArchiveDecoder::requireObject(value, "market");
    auto market = std::make_shared<MarketV3>();
    market->setMarketID(ArchiveDecoder::decodeInt(value, "kMarketIDKey"));
    market->setMarketName(ArchiveDecoder::decodeText(value, "kMarketNameKey"));
    market->setMarketKind(ArchiveDecoder::decodeInt(value, "kMarketKindKey"));
    market->setTradeTimeType(ArchiveDecoder::decodeInt(value, "kTradeTimeTypeKey"));
    market->setSubTradeTimeType(ArchiveDecoder::decodeInt(value, "kSubTradeTimeTypeKey"));
    market->setWeekendTrade(ArchiveDecoder::decodeBool(value, "kWeekendTradeKey"));
    market->setTimezone(ArchiveDecoder::decodeText(value, "kTimeZoneKey"));
    // Must follow setTimezone, which computes a zone from the name. If an unknown name gives 8 and
    // the archive holds 7, the market ends up with 7.
    market->setZone(ArchiveDecoder::decodeInt(value, "kZoneKey"));
    market->setCloseTime(ArchiveDecoder::decodeText(value, "kCloseTimeKey"));
    market->setClearTime(ArchiveDecoder::decodeText(value, "kClearTimeKey"));
    market->setIsClearTime(ArchiveDecoder::decodeBool(value, "kIsClearTimeKey"));
    market->setIsGeneral(ArchiveDecoder::decodeBool(value, "kIsGeneralKey"));
    std::vector<SubMarketPtr> subMarkets;
    // A null list leaves the market without sub-markets.
    if (const auto* list = ArchiveDecoder::decodeList(value, "kSubMarketArrayKey")) {
        for (const auto& item : *list) subMarkets.push_back(SubMarket::initWithCoder(item, coder));
    }
    market->setSubMarketArray(std::move(subMarkets));
    // The lists are read in the order they were written, so a shared period is first met in the
    // same place as when encoding.
    market->setTradeTimeArray(decodePeriodList(ArchiveDecoder::decodeList(value, "kTradeTimeArrayKey"), coder));
    market->setSubTradeTimeArray(decodePeriodList(ArchiveDecoder::decodeList(value, "kSubTradeTimeArrayKey"), coder));
    market->setProductCodeArray(decodeProductList(ArchiveDecoder::decodeList(value, "kProductCodeArrayKey"), coder));
    // The stored text is already the letters, hence ofText here and not ofName, which the XML
    // reader applies to a market name.
    market->setMarketNamePinyin(PinyinKey::ofText(ArchiveDecoder::decodeText(value, "kMarketNamePinyinKey")));
    return market;
}

// Writes a bare array, so inside an object the caller has to emit the key first. Entries must not
// be null.
void encodeMarketList(ArchiveEncoder& coder, const std::vector<MarketPtr>& markets) {
    coder.beginArray();
    for (const auto& market : markets) market->encodeWithCoder(coder);
    coder.endArray();
}

// A null list gives no markets. One decoder serves all items, so records shared between markets
// pass through the same state.
std::vector<MarketPtr> decodeMarketList(const nlohmann::json* list, ArchiveDecoder& coder) {
    std::vector<MarketPtr> markets;
    if (list == nullptr) return markets;
    for (const auto& item : *list) markets.push_back(MarketV3::initWithCoder(item, coder));
    return markets;
}

}  // namespace nuvela
