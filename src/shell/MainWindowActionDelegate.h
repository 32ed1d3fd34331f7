#pragma once
// The page actions of the main window and the pages that answer them, with the view ids
// the view manager switches by. Header only, so that the page folders can adopt the
// interface without linking the shell.
#include "foundation/catalogue/ProductCodeV3.h"

#include <cstdint>
#include <variant>

namespace nuvela {

class APKLineEx;

// The argument of ViewManager::changeView.
enum MainViewId : int32_t {
    kViewTimeSharing = 1,
    kViewKLine = 2,
    kViewTick = 3,
    kViewPriceTable = 4,
    kViewNews = 5,
    kViewDataDetail = 6,
    kViewStatistics = 7,
    kViewTradeToggle = 8,
    kViewSellBuy = 9,
};

// The first argument of actionPerformed.
enum MainWindowAction : int32_t {
    kActionKLinePeriod = 1,      // Object1 the APKLineEx singleton, Object2 the product
    kActionProductSelected = 2,  // Object2 the product
    kActionProductSelectedAlso = 3,
    kActionRefresh = 5,          // no objects
    kActionSelectInPriceTable = 7,  // Object2 the product
};

// What travels in Object1 and Object2: nothing, the K-line period catalogue or a product.
using MainWindowActionObject = std::variant<std::monostate, APKLineEx*, ProductPtr>;

class MainWindowActionDelegate {
public:
    virtual ~MainWindowActionDelegate() = default;
    virtual void actionPerformed(int32_t action, const MainWindowActionObject& object1,
                                 const MainWindowActionObject& object2) = 0;
};

}  // namespace nuvela
