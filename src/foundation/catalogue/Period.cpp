/*
 * Archives periods and rebuilds them, child windows included, and supplies the shared empty trade
 * time. Encoding and decoding recurse through the list functions: a period writes its children
 * with encodePeriodList, which calls back into each child's encodeWithCoder, and reading takes the
 * same path. Both directions go through the coder's shared-object calls, because one period may be
 * referenced by a market and by many products.
 */
#include "foundation/catalogue/Period.h"

#include "foundation/APUtils.h"
#include "foundation/catalogue/ArchiveDecoder.h"
#include "foundation/catalogue/ArchiveEncoder.h"

namespace nuvela {

namespace {

// The result is a string literal, so it can be appended to text without any ownership concern.
const char* yesNo(bool value) { return value ? "YES" : "NO"; }

}  // namespace

// Built on the first call, and the language makes that initialisation happen once even with
// several threads. The returned reference stays valid until the program ends.
const ConstPeriodPtr& Period::emptyTradeTime() {
    static const ConstPeriodPtr empty = std::make_shared<const Period>();
    return empty;
}

void Period::setTimezone(std::string timezone) {
    timezone_ = std::move(timezone);
    // The parameter is moved from by now, so the name is read from the member.
    zone_ = APUtils::stringToTimezone(timezone_);
}

// A text for logs, not a full dump: start, stop, the child windows and TradeJoint are left out.
std::string Period::description() const {
    return "TradeNub = " + tradeNub_ + "  _SubMarketID = " + std::to_string(subMarketID_) +
           " _WeekendTrade = " + yesNo(weekendTrade_) + "  _Timezone = " + timezone_ +
           "  _CloseTime = " + closeTime_ + "  _ClearTime = " + clearTime_ +
           " _isClearTime = " + yesNo(isClearTime_) + " TradeDays =" + tradeDays_;
}

void Period::encodeWithCoder(ArchiveEncoder& coder) const {
    // False means there is no object to fill, so the fields and the matching endObject are both
    // skipped.
    if (!coder.beginSharedObject(this)) return;
    coder.encodeObject("StartKey", start_);
    coder.encodeObject("StopKey", stop_);
    coder.key("ArrayKey");
    // Children use the same coder, so a window shared by two containers is recognised as well.
    encodePeriodList(coder, array_);
    coder.encodeObject("TradeNubKey", tradeNub_);
    coder.encodeInt("SubMarketIDKey", subMarketID_);
    coder.encodeBool("WeekendTradeKey", weekendTrade_);
    coder.encodeObject("TimeZoneKey", timezone_);
    coder.encodeInt("ZoneKey", zone_);
    coder.encodeObject("CloseTimeKey", closeTime_);
    coder.encodeObject("ClearTimeKey", clearTime_);
    coder.encodeBool("IsClearTimeKey", isClearTime_);
    coder.encodeObject("TradeDaysKey", tradeDays_);
    coder.encodeBool("TradeJointKey", tradeJoint_);
    coder.endObject();
}

// Fields are set in archive order through the setters, so the decoded Timezone computes
// a zone that the archived zone then replaces.
PeriodPtr Period::initWithCoder(const nlohmann::json& value, ArchiveDecoder& coder) {
    // The lambda builds the record from its fields. It holds the decoder by reference because the
    // nested windows must be decoded with the same one.
    return coder.decodeShared<Period>(value, [&coder](const nlohmann::json& fields) {
        auto period = std::make_shared<Period>();
        period->setStart(ArchiveDecoder::decodeText(fields, "StartKey"));
        period->setStop(ArchiveDecoder::decodeText(fields, "StopKey"));
        period->setArray(decodePeriodList(ArchiveDecoder::decodeList(fields, "ArrayKey"), coder));
        period->setTradeNub(ArchiveDecoder::decodeText(fields, "TradeNubKey"));
        period->setSubMarketID(ArchiveDecoder::decodeInt(fields, "SubMarketIDKey"));
        period->setWeekendTrade(ArchiveDecoder::decodeBool(fields, "WeekendTradeKey"));
        period->setTimezone(ArchiveDecoder::decodeText(fields, "TimeZoneKey"));
        // Has to stay after setTimezone, or the computed zone would replace the archived one.
        period->setZone(ArchiveDecoder::decodeInt(fields, "ZoneKey"));
        period->setCloseTime(ArchiveDecoder::decodeText(fields, "CloseTimeKey"));
        period->setClearTime(ArchiveDecoder::decodeText(fields, "ClearTimeKey"));
        period->setIsClearTime(ArchiveDecoder::decodeBool(fields, "IsClearTimeKey"));
        period->setTradeDays(ArchiveDecoder::decodeText(fields, "TradeDaysKey"));
        period->setTradeJoint(ArchiveDecoder::decodeBool(fields, "TradeJointKey"));
        return period;
    });
}

// Writes the array without a key; the caller names it first. Entries must not be null.
void encodePeriodList(ArchiveEncoder& coder, const std::vector<PeriodPtr>& periods) {
    coder.beginArray();
    for (const auto& period : periods) period->encodeWithCoder(coder);
    coder.endArray();
}

std::vector<PeriodPtr> decodePeriodList(const nlohmann::json* list, ArchiveDecoder& coder) {
    std::vector<PeriodPtr> periods;
    // A null list is treated like an empty one.
    if (list == nullptr) return periods;
    periods.reserve(list->size());
    for (const auto& item : *list) periods.push_back(Period::initWithCoder(item, coder));
    return periods;
}

}  // namespace nuvela
