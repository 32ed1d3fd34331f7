#pragma once
// One of the two children of a chart page: the chart at the left or the column at the
// right. Any widget that takes quote events and page actions fits, whatever else it
// derives from; the handle keeps the widget and its two interfaces together.
//
//   page->installChart(new TLineView(page));          // a widget pointer converts
//   ChartPageParts parts{[](QWidget* page) -> ChartPagePart { return new KLineView(page); },
//                        [](QWidget* page) -> ChartPagePart { return new DetailQuoteView(page); }};
//   auto* kline = new APKLineView(frame, parent, std::move(parts));
#include "quote/Vesk3EventListener.h"
#include "shell/MainWindowActionDelegate.h"

#include <QWidget>

#include <concepts>
#include <functional>

namespace nuvela {

template <class Widget>
concept ChartPageWidget = std::derived_from<Widget, QWidget> && std::derived_from<Widget, Vesk3EventListener> &&
                          std::derived_from<Widget, MainWindowActionDelegate>;

class ChartPagePart {
public:
    ChartPagePart() = default;
    template <ChartPageWidget Widget>
    ChartPagePart(Widget* widget)  // NOLINT: a widget pointer stands for its part
        : mWidget(widget), mEvents(widget), mActions(widget) {}

    QWidget* widget() const { return mWidget; }
    Vesk3EventListener* events() const { return mEvents; }
    MainWindowActionDelegate* actions() const { return mActions; }
    explicit operator bool() const { return mWidget != nullptr; }

private:
    QWidget* mWidget = nullptr;
    Vesk3EventListener* mEvents = nullptr;
    MainWindowActionDelegate* mActions = nullptr;
};

// Makes a part for the page it is given; the page becomes the part's parent. An empty
// factory, or one that makes nothing, leaves the page's stand-in in place.
using ChartPagePartFactory = std::function<ChartPagePart(QWidget* page)>;

struct ChartPageParts {
    ChartPagePartFactory chart;
    ChartPagePartFactory column;
};

}  // namespace nuvela
