#pragma once
// What the intraday chart and the tick chart share: both show one product's trading day
// from a history answer and the live pushes, with a busy indicator while the day is
// awaited and a cross-hair with the floating detail box.
//
//  - Events: history answers go to the chart's own handler; snapshots, whole-quote pushes
//    and pushes are read by the product's quote (ProductQuote: the rules every page
//    shares), and what they did goes to the chart's handlers. On a page the quote is the
//    page's (PartQuote), which the page follows, reads afresh on its actions and applies
//    each event to once, for the chart and the panel beside it alike; a chart on its own
//    does that with a quote of its own, afresh on each page action.
//  - The day's history: the chart awaits one answer (after an action, a new trading day or
//    a reconnect); only the first answer of its kind for the product is taken, and the busy
//    indicator turns until it (or its failure) arrives.
//  - A change of product hides the detail box and drops what it showed.
//  - The pointer: its place over the chart, forgotten when it leaves; a click shows or
//    hides the cross-hair, whose time is written on the axis on a box that hides the axis
//    labels it meets, whole.
//
// GUI thread only.
#include "charts/record/LabelPlace.h"
#include "foundation/catalogue/ProductCodeV3.h"
#include "marketday/PageQuote.h"
#include "quote/Vesk3EventListener.h"
#include "quote/messages/TCurrentHQ.h"
#include "shell/DaySync.h"
#include "shell/MainWindowActionDelegate.h"

#include <QPointF>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace nuvela {

class APProgressIndicator;
class ChartPainter;
class FrameCoalescer;
class LeftDetView;
class TQuoteHisV3;

class DayChartView : public QWidget, public Vesk3EventListener, public MainWindowActionDelegate, public DaySync,
                     public PageQuoteReader {
    Q_OBJECT
public:
    ~DayChartView() override;

    void readPageQuote(PageQuote& page) override { mQuote.readPage(page); }
    void onEvent(std::shared_ptr<Vesk3Event> event) override;
    void resyncAfterReconnect(int32_t productType) override;

    // The whole drawing pass, cross-hair included, into any painter.
    virtual void paintChart(ChartPainter& painter) = 0;

    const ProductPtr& product() const { return mProduct; }
    // The product's quote the chart reads: its page's, or its own.
    const ProductQuote& productQuote() const { return *mQuote; }
    LeftDetView* detailBox() const { return mDetailBox; }
    APProgressIndicator* busyIndicator() const { return mBusy; }
    bool awaitingHistory() const { return mAwaitingHistory; }

protected:
    explicit DayChartView(QWidget* parent);

    static QString localized(const char* key);
    bool isProductCode(int64_t codeIndex) const;

    // Takes the product; another product than the one shown hides the detail box and drops
    // its record. Returns whether it is another product.
    bool takeProduct(const ProductPtr& product);
    // Forgets what the product's events told (a page action): the chart reads the product
    // as a chart opened now would.
    void readAfresh() { mQuote.restart(); }
    // Pushes are dated against this time of the history while the quote has none.
    void anchorQuote(int64_t wireTime) { mQuote.anchor(wireTime); }
    // The product a page action names, else the one selected now.
    static ProductPtr productOfAction(const MainWindowActionObject& object2);

    // Waits for the day's history answer of the product (none without a product), with
    // the busy indicator turning when `showBusy`, stopped otherwise.
    void awaitHistory(bool showBusy);
    // Whether the answer is the awaited one of `kind` for the product; it then ends the
    // wait and stops the busy indicator.
    bool takeAwaitedAnswer(const TQuoteHisV3& history, int32_t kind);
    // Whether a taken answer carries the day: a good reply of that kind and product.
    bool answerHoldsTheDay(const TQuoteHisV3& history, int32_t kind) const;

    // The quote list's previous close when its row is this product's; 0 otherwise.
    int64_t quoteListReference() const;

    // The data changed: the scene is laid out again, the box follows, the chart repaints.
    void dataChanged();
    bool sceneDirty() const { return mSceneDirty; }
    void sceneLaidOut() { mSceneDirty = false; }

    // The cross-hair's time written on the axis at x, on a box that covers whole every axis
    // label (`axisLabels`, where they stand along the axis) it comes near.
    void drawAxisTime(ChartPainter& painter, qreal x, qreal axisY, const QString& time, int pixelSize,
                      std::span<const LabelPlace::Span> axisLabels) const;
    // Shows or hides the cross-hair after a click at `at`.
    void toggleCrossHair(QPointF at);

    const std::optional<QPointF>& pointer() const { return mPointer; }
    // Notes the pointer at `point`; outside the chart when left of the plot's margin
    // (`side`) or beyond the widget.
    void notePointer(QPointF point, qreal side);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;

    // The chart's own part of an event: a push of the product as its quote read it, a
    // history answer, the product's quote after a snapshot.
    virtual void onPush(const ProductQuote::Reading& push) = 0;
    virtual void onHistory(const TQuoteHisV3& history) = 0;
    virtual void noteSnapshot(const _tCurrentHQ& snapshot) = 0;
    // After a reconnect of the product's connection: the day is awaited again and what is
    // shown stays until the answer.
    virtual void awaitReload() = 0;
    // Feeds the detail box with the record under the cross-hair (nothing when none).
    virtual void feedDetailBox() = 0;

private:
    ProductPtr mProduct;
    PartQuote mQuote;
    bool mAwaitingHistory = false;
    bool mSceneDirty = true;
    FrameCoalescer* mRepaint = nullptr;  // a child: repaints once a frame
    std::optional<QPointF> mPointer;       // over the chart
    LeftDetView* mDetailBox = nullptr;     // child
    APProgressIndicator* mBusy = nullptr;  // child
};

}  // namespace nuvela
