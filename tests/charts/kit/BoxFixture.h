#pragma once
// A selected product of a given number of decimals for the floating-box tests, put back
// to none afterwards.
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/ProductCodeV3.h"

#include <gtest/gtest.h>

#include <memory>

namespace nuvela::testing_charts {

class SelectedProductTest : public testing::Test {
protected:
    void select(uint32_t dot) {
        auto product = std::make_shared<ProductCodeV3>();
        product->setDot(dot);
        APData::getInstance().setCurrentSelectProductCode(product);
    }
    void TearDown() override { APData::getInstance().setCurrentSelectProductCode(nullptr); }
};

}  // namespace nuvela::testing_charts
