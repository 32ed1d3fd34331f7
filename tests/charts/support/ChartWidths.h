#pragma once
// Chart widths the tests lay charts out at.
#include "charts/ChartPage.h"
#include "shell/MainWindowController.h"

namespace nuvela::testing_charts {

// The narrowest chart the main window allows: its least width less the detail-quote column.
inline constexpr int kNarrowestChart = MainWindowController::kMinimumWidth - ChartPage::kColumnWidth;

}  // namespace nuvela::testing_charts
