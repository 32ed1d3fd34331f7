#pragma once
// Helpers of the dialog tests: a sandboxed home folder holding the data directory, the
// bundle's catalogue loaded once, the shared state emptied before each test, and a way to
// act on a modal dialog from inside its run.
#include "foundation/catalogue/MarketV3.h"
#include "foundation/catalogue/ProductCodeV3.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractItemView;
class QWidget;

namespace nuvela::test {

// Once per process: HOME points at a fresh temporary folder, the data directory is made
// there, the catalogue is loaded from the bundle and the column model reads its file.
void prepareSandboxOnce();

class DialogTest : public ::testing::Test {
protected:
    // Empties the own list, the code selection and their files, and restores the default
    // shown columns (their file removed).
    void SetUp() override;
    void TearDown() override;

    static const std::vector<MarketPtr>& markets();
    static const std::vector<ProductPtr>& productsOf(int marketRow);
    static std::string dataFile(const std::string& name);
    static std::string readFile(const std::string& path);  // "" when missing

    // Calls `inDialog` with the top-level window of that object name once it shows, from
    // inside the modal run; the test then calls the runner.
    void whenWindowOpens(const char* objectName, std::function<void(QWidget&)> inDialog);
    bool opened() const { return mOpened; }

private:
    std::unique_ptr<QTimer> mPoller;
    bool mOpened = false;
};

// A real click and double click on the row's first cell, scrolled into view first.
void doubleClickRow(QAbstractItemView& view, int row);
void clickRow(QAbstractItemView& view, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The aliases of the products, in order.
std::vector<std::string> aliasesOf(const std::vector<ProductPtr>& products);

}  // namespace nuvela::test
