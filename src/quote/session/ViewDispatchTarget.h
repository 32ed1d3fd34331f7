#pragma once
// What the connection front needs of the window that shows the pages (the view manager):
// the page on screen, if it takes quote events. Asked on the GUI thread only, once per
// event, so a page gets answers and pushes only while it is shown.
namespace nuvela {

class Vesk3EventListener;

class ViewDispatchTarget {
public:
    virtual ~ViewDispatchTarget() = default;
    // The page shown now when it takes quote events; null otherwise (the event is dropped).
    virtual Vesk3EventListener* currentViewListener() = 0;
};

}  // namespace nuvela
