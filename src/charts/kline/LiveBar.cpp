#include "charts/kline/LiveBar.h"

#include "marketday/WireClock.h"
#include "platform/FloorDivision.h"

#include <algorithm>

namespace nuvela {

namespace {

// The change of a day total; the caller gives the totals before a new day's first push as 0.
int64_t totalChange(int64_t previous, int64_t current) { return std::max<int64_t>(current - previous, 0); }

void followLastPrice(_tKLine& bar, int64_t lastPrice) {
    if (lastPrice == 0) return;
    bar.closePrice = lastPrice;
    bar.highPrice = std::max(bar.highPrice, lastPrice);
    bar.lowPrice = std::min(bar.lowPrice, lastPrice);
}

// A bar's average is the day's average price at its last deal: the quote's, once it has one.
void followAverage(_tKLine& bar, const _tCurrentHQ& current) {
    if (current.Account_Price != 0) bar.avPrice = current.Account_Price;
}

// A push opens a bar only with a deal: a price, or volume traded. A push of the book alone
// opens none, so a bar (and a new day's first bar) opens at a real price.
bool opensBar(const _tCurrentHQ& pushed, int64_t volume) { return pushed.Last_Price != 0 || volume > 0; }

// The opening price: the push's, else the quote's (a deal at an unchanged price carries no
// price), else the newest bar's close.
int64_t openingPrice(const _tCurrentHQ& pushed, const _tCurrentHQ& current, const _tKLine& newest) {
    if (pushed.Last_Price != 0) return pushed.Last_Price;
    return current.Last_Price != 0 ? current.Last_Price : newest.closePrice;
}

_tKLine openedBar(int64_t time, const _tKLine& newest, int64_t price) {
    _tKLine bar;
    bar.time = time;
    bar.openPrice = bar.highPrice = bar.lowPrice = bar.closePrice = price;
    bar.avPrice = newest.avPrice;
    return bar;
}

// The first bar of a trading day holds every deal of the day so far: the day's open, high
// and low as the quote has them.
void takeTheDaysRange(_tKLine& bar, const _tCurrentHQ& current) {
    if (current.Open_Price != 0) bar.openPrice = current.Open_Price;
    if (current.High_Price != 0) bar.highPrice = std::max(bar.highPrice, current.High_Price);
    if (current.Low_Price != 0) bar.lowPrice = std::min(bar.lowPrice, current.Low_Price);
}

LiveBarChange minuteBar(int64_t length, const _tKLine& newest, int64_t pushTime, const _tCurrentHQ& previous,
                        const _tCurrentHQ& current, const _tCurrentHQ& pushed, bool opensTradingDay) {
    const int64_t pushBucket = floorDiv(pushTime, length);
    const int64_t newestBucket = floorDiv(newest.time, length);
    if (pushBucket < newestBucket) return {};
    const int64_t volume = totalChange(previous.Accept_Vol, current.Accept_Vol);
    const int64_t money = totalChange(previous.Accept_Money, current.Accept_Money);
    // Open interest as the quote has it now; by its change where the quote has none.
    const int64_t hold = current.Hold_Vol != 0 ? current.Hold_Vol : newest.holdVol + (current.Hold_Vol - previous.Hold_Vol);
    if (pushBucket > newestBucket) {
        if (!opensBar(pushed, volume)) return {};
        _tKLine bar = openedBar(pushBucket * length, newest, openingPrice(pushed, current, newest));
        if (opensTradingDay) takeTheDaysRange(bar, current);
        followAverage(bar, current);
        bar.acceptVol = volume;
        bar.acceptMoney = money;
        bar.holdVol = hold;
        return {LiveBarChange::Kind::Opened, bar};
    }
    _tKLine bar = newest;
    followLastPrice(bar, pushed.Last_Price);
    followAverage(bar, current);
    bar.acceptVol += volume;
    bar.acceptMoney += money;
    bar.holdVol = hold;
    return {LiveBarChange::Kind::Changed, bar};
}

LiveBarChange dayBar(const SessionLayout& sessions, const _tKLine& newest, int64_t pushTime,
                     const _tCurrentHQ& previous, const _tCurrentHQ& current, const _tCurrentHQ& pushed) {
    // A day bar is the whole day: it always takes the day's open and range the quote has.
    const int64_t pushDay = sessions.tradingDay(pushTime);
    const int64_t newestDay = WireClock::dayOf(newest.time);
    if (pushDay < newestDay) return {};
    if (pushDay > newestDay) {
        const int64_t volume = totalChange(previous.Accept_Vol, current.Accept_Vol);
        if (!opensBar(pushed, volume)) return {};
        _tKLine bar = openedBar(WireClock::startOfDay(pushDay), newest, openingPrice(pushed, current, newest));
        takeTheDaysRange(bar, current);
        followAverage(bar, current);
        bar.acceptVol = volume;
        bar.acceptMoney = totalChange(previous.Accept_Money, current.Accept_Money);
        bar.holdVol = current.Hold_Vol != 0 ? current.Hold_Vol : newest.holdVol;
        return {LiveBarChange::Kind::Opened, bar};
    }
    _tKLine bar = newest;
    followLastPrice(bar, pushed.Last_Price);
    followAverage(bar, current);
    bar.acceptVol = current.Accept_Vol;
    bar.acceptMoney = current.Accept_Money;
    bar.holdVol = current.Hold_Vol;
    return {LiveBarChange::Kind::Changed, bar};
}

}  // namespace

int64_t LiveBar::barSeconds(int32_t baseHisKind) {
    switch (baseHisKind) {
        case kOneMinuteBars: return 60;
        case kFiveMinuteBars: return 300;
        default: return 0;
    }
}

LiveBarChange LiveBar::apply(int32_t baseHisKind, const SessionLayout& sessions, const _tKLine& newest,
                             int64_t pushTime, const _tCurrentHQ& previous, const _tCurrentHQ& current,
                             const _tCurrentHQ& pushed, bool opensTradingDay) {
    if (const int64_t length = barSeconds(baseHisKind); length > 0)
        return minuteBar(length, newest, pushTime, previous, current, pushed, opensTradingDay);
    if (baseHisKind == kDayBars) return dayBar(sessions, newest, pushTime, previous, current, pushed);
    return {};
}

}  // namespace nuvela
