#pragma once
// What a chart page shows until its real chart and column are installed: an empty chart
// frame at the left and a plain column at the right. Both take the page's quote events
// and page actions and do nothing with them.
#include "quote/Vesk3EventListener.h"
#include "shell/MainWindowActionDelegate.h"

#include <QWidget>

namespace nuvela {

// A black area with a gray border: where the chart will draw.
class EmptyChartFrame : public QWidget, public Vesk3EventListener, public MainWindowActionDelegate {
public:
    explicit EmptyChartFrame(QWidget* parent = nullptr);
    void onEvent(std::shared_ptr<Vesk3Event>) override {}
    void actionPerformed(int32_t, const MainWindowActionObject&, const MainWindowActionObject&) override {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A dark column with a gray line along its left edge: where the detail-quote panel will be.
class PlainColumn : public QWidget, public Vesk3EventListener, public MainWindowActionDelegate {
public:
    explicit PlainColumn(QWidget* parent = nullptr);
    void onEvent(std::shared_ptr<Vesk3Event>) override {}
    void actionPerformed(int32_t, const MainWindowActionObject&, const MainWindowActionObject&) override {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace nuvela
