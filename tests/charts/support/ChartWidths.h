#pragma once
// Chart sizes the tests lay charts out at.
#include "charts/ChartPage.h"
#include "shell/MainWindowController.h"
#include "shell/kit/APWindow.h"  // complete before the view manager's window() needs it
#include "shell/ViewManager.h"

#include <QSize>

#include <array>

namespace nuvela::testing_charts {

// The narrowest chart the main window allows: its least width less the detail-quote column.
inline constexpr int kNarrowestChart = MainWindowController::kMinimumWidth - ChartPage::kColumnWidth;

// Main window sizes from the full screen down to the least the window allows.
inline constexpr std::array<int, 4> kWindowWidths{1600, 800, 620, MainWindowController::kMinimumWidth};
inline constexpr std::array<int, 3> kWindowHeights{1000, 420, MainWindowController::kMinimumHeight};

// The chart of a chart page in a main window of that size: the window less the detail-quote
// column and the title bar.
inline QSize chartIn(int windowWidth, int windowHeight) {
    return {windowWidth - ChartPage::kColumnWidth, windowHeight - ViewManager::kTitleBarHeight};
}

}  // namespace nuvela::testing_charts
