#pragma once
// What the chart page tests share: the futures product they open, the servers'
// keep-alive, and the target that hands the front's events to the page under test.
#include "quote/session/ViewDispatchTarget.h"

#include <cstdint>

namespace nuvela::page_test {

constexpr int32_t kCopper = 301;  // a futures product
constexpr uint16_t kKeepAlive = 120;

// Which page the front's events reach.
class PageTarget : public ViewDispatchTarget {
public:
    Vesk3EventListener* currentViewListener() override { return page; }
    Vesk3EventListener* page = nullptr;
};

}  // namespace nuvela::page_test
