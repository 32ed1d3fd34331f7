#pragma once
// A selected product of a given number of decimals for the floating-box tests, put back
// to none afterwards.
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/ProductCodeV3.h"
#include "shell/kit/CocoaColor.h"

#include <QColor>

#include <gtest/gtest.h>

#include <memory>

namespace nuvela::testing_charts {

// The colours the boxes draw their texts in.
inline const QColor kRed = CocoaColor::redColor();
inline const QColor kWhite = CocoaColor::whiteColor();
inline const QColor kCyan = CocoaColor::cyanColor();
inline const QColor kYellow = CocoaColor::yellowColor();
inline const QColor kOrange = CocoaColor::orangeColor();

// One text a box draws: where, what, in which colour and size.
struct Row {
    qreal y;
    const char* text;
    qreal x;
    QColor color;
    int size;
};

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
