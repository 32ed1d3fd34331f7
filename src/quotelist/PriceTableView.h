#pragma once
// The price table page (view id 4). A stand-in until the table is built: it shows its
// name, takes page actions and the commands the main window sends it (refresh, row up
// and down), remembering the last command so that the routing can be seen.
#include "shell/PlaceholderPage.h"

#include <string>

namespace nuvela {

class PriceTableView : public PlaceholderPage {
public:
    explicit PriceTableView(const QRect& frame, QWidget* parent = nullptr)
        : PlaceholderPage(pageTitle("pagePriceTable"), frame, parent) {}

    void refresh() { mLastCommand = "refresh"; }
    void up() { mLastCommand = "up"; }
    void down() { mLastCommand = "down"; }
    void doKeyUp() { mLastCommand = "doKeyUp"; }
    void doKeyDown() { mLastCommand = "doKeyDown"; }
    const std::string& lastCommand() const { return mLastCommand; }  // empty before the first

private:
    std::string mLastCommand;
};

}  // namespace nuvela
