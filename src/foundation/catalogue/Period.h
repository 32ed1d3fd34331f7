#pragma once
// A trading period of the catalogue. One record plays three roles: a window (start and
// stop, no children), a trade-time container (the windows of a whole market, its zone
// set by assembly) and a sub-trade-time (the trade time of one sub-market id, with its
// windows).
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nuvela {

class ArchiveEncoder;
class ArchiveDecoder;
class Period;
using PeriodPtr = std::shared_ptr<Period>;
using ConstPeriodPtr = std::shared_ptr<const Period>;

class Period {
public:
    Period() = default;

    // The trade time of a product not bound to one: no windows, no zone name, zone 0.
    // One shared object that nothing changes.
    static const ConstPeriodPtr& emptyTradeTime();

    const std::string& start() const { return start_; }  // "HH:MM"
    void setStart(std::string start) { start_ = std::move(start); }
    const std::string& stop() const { return stop_; }
    void setStop(std::string stop) { stop_ = std::move(stop); }
    std::vector<PeriodPtr>& array() { return array_; }  // child windows
    const std::vector<PeriodPtr>& array() const { return array_; }
    void setArray(std::vector<PeriodPtr> array) { array_ = std::move(array); }
    const std::string& TradeNub() const { return tradeNub_; }
    void setTradeNub(std::string tradeNub) { tradeNub_ = std::move(tradeNub); }
    int32_t SubMarketID() const { return subMarketID_; }
    void setSubMarketID(int32_t id) { subMarketID_ = id; }
    bool WeekendTrade() const { return weekendTrade_; }
    void setWeekendTrade(bool weekendTrade) { weekendTrade_ = weekendTrade; }
    const std::string& Timezone() const { return timezone_; }
    // Also sets zone: the hours east of UTC of the zone name (8 for an unknown name).
    void setTimezone(std::string timezone);
    int32_t zone() const { return zone_; }
    void setZone(int32_t zone) { zone_ = zone; }
    const std::string& CloseTime() const { return closeTime_; }
    void setCloseTime(std::string closeTime) { closeTime_ = std::move(closeTime); }
    const std::string& ClearTime() const { return clearTime_; }
    void setClearTime(std::string clearTime) { clearTime_ = std::move(clearTime); }
    bool isClearTime() const { return isClearTime_; }
    void setIsClearTime(bool isClearTime) { isClearTime_ = isClearTime; }
    const std::string& TradeDays() const { return tradeDays_; }
    void setTradeDays(std::string tradeDays) { tradeDays_ = std::move(tradeDays); }
    bool TradeJoint() const { return tradeJoint_; }
    void setTradeJoint(bool tradeJoint) { tradeJoint_ = tradeJoint; }

    std::string description() const;

    void encodeWithCoder(ArchiveEncoder& coder) const;
    static PeriodPtr initWithCoder(const nlohmann::json& value, ArchiveDecoder& coder);

private:
    std::string start_;
    std::string stop_;
    std::vector<PeriodPtr> array_;
    std::string tradeNub_;
    int32_t subMarketID_ = 0;
    bool weekendTrade_ = false;
    std::string timezone_;
    int32_t zone_ = 0;
    std::string closeTime_;
    std::string clearTime_;
    bool isClearTime_ = false;
    std::string tradeDays_;
    bool tradeJoint_ = false;
};

// A shared list of archived periods, each written once per archive.
void encodePeriodList(ArchiveEncoder& coder, const std::vector<PeriodPtr>& periods);
std::vector<PeriodPtr> decodePeriodList(const nlohmann::json* list, ArchiveDecoder& coder);

}  // namespace nuvela
