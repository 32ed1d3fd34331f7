#pragma once
// What a page (or a part of a chart page) does when the day it shows must be taken again.
// Header only, like MainWindowActionDelegate, so that the page folders can adopt it
// without linking the shell.
//
//  - startTradingDay: a later trading day of the product began (at 21:00 for a product
//    with a night session, or with the first deal after a weekend). The day's deals and
//    minutes are emptied and the new day's are awaited; the page asks for them.
//  - resyncAfterReconnect: the quote connection that serves `productType` came back after
//    an outage. What the page holds from history is asked again, as when it was opened;
//    what it shows stays until the answers come, and the volume traded during the outage
//    never becomes one deal. A page of another product type does nothing.
#include <cstdint>

namespace nuvela {

class DaySync {
public:
    virtual ~DaySync() = default;
    virtual void startTradingDay() = 0;
    virtual void resyncAfterReconnect(int32_t productType) = 0;
};

}  // namespace nuvela
