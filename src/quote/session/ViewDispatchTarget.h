#pragma once
// What the connection front needs of the window that shows the pages (the view manager):
// the page on screen, if it takes quote events. Asked on the GUI thread only, once per
// event, so a page gets answers and pushes only while it is shown.
#include <cstdint>

namespace nuvela {

class Vesk3EventListener;

class ViewDispatchTarget {
public:
    virtual ~ViewDispatchTarget() = default;
    // The page shown now when it takes quote events; null otherwise (the event is dropped).
    virtual Vesk3EventListener* currentViewListener() = 0;
    // The long connection that serves `productType` (0 futures, 1 stocks) is up again after
    // an outage: the good logon that ended it has just succeeded. Told after the listeners
    // of connection states, before any event of the new connection.
    virtual void quoteConnectionRestored(int32_t productType) { (void)productType; }
};

}  // namespace nuvela
