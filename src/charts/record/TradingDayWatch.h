#pragma once
// Watches the quote events a page receives for the one product it shows and tells when
// they begin a later trading day of that product: a snapshot or a whole-quote push (opcode
// 101) whose time lies in a later trading day, or a push dated (PushClock, with the
// product's windows) in a later one. Events of another product, or of the client that does
// not serve the product's type, are not the product's.
//
// It also gives the date a page asks the day's history for: the later of the server's
// clock (which the keep-alive updates only now and then) and the newest quote time seen,
// so that a request sent right after a new day began asks for that day.
//
// No Qt; GUI thread only in the program.
#include "charts/record/PushClock.h"
#include "charts/record/SessionLayout.h"
#include "quote/messages/TDateTime.h"

#include <cstdint>
#include <optional>

namespace nuvela {

class Vesk3Event;

class TradingDayWatch {
public:
    // Follows this product; another product (type and code index) starts afresh, the same
    // one keeps its trading day.
    void follow(int32_t productType, int64_t codeIndex, const SessionLayout& sessions);
    void forget();
    bool following() const { return mFollowing; }

    // True when the event is the product's and begins a later trading day than it had.
    bool beginsTradingDay(const Vesk3Event& event);

    std::optional<int64_t> tradingDay() const { return mClock.tradingDay(); }
    int64_t newestTime() const { return mClock.reference(); }
    // The date to ask the day's history for (see above).
    TDateTime asOf() const { return asOf(newestTime()); }
    static TDateTime asOf(int64_t newestWireTime);

private:
    bool mFollowing = false;
    int32_t mProductType = 0;
    int64_t mCodeIndex = 0;
    PushClock mClock;
};

}  // namespace nuvela
