#pragma once
// The detail-quote panel under test: a temporary home and data directory, a fake futures
// and a fake stock quote server holding quotes and the day's deals of a few products,
// logged-on clients handed to the connection front, and a real chart page (time-sharing,
// or K-line where a test says so) with the panel installed in its right-hand column, as
// the view manager installs it. The page passes every quote event and page action to its
// chart and then to the panel, and after each action asks for the product's snapshot, its
// history and the subscription.
#include "AppTestSupport.h"
#include "SessionTestSupport.h"

#include "foundation/catalogue/ProductCodeV3.h"
#include "charts/APACMView.h"
#include "charts/APKLineView.h"
#include "panels/DetailQuoteView.h"
#include "panels/DetailQuoteViewController.h"
#include "quote/session/ViewDispatchTarget.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace nuvela::panelstest {

using namespace std::chrono_literals;

inline constexpr uint32_t kCopper = 7;   // a future
inline constexpr uint32_t kZinc = 8;     // another future
inline constexpr uint32_t kBank = 7;     // a stock with the copper's code index
inline constexpr int64_t kCopperClose = 70000;
inline constexpr int64_t kBankClose = 1234;
inline constexpr int kTicks = 40;         // deals of the day before the pushes
int64_t dayStamp(int hour, int minute, int second);

// Counts the field pushes that reach the page on their way to the chart and the panel.
template <class Page>
class CountingPage : public Page {
public:
    CountingPage() : Page(QRect(0, 0, 800, 700), nullptr, panelParts()) {}
    void onEvent(std::shared_ptr<Vesk3Event> event) override;
    DetailQuoteViewController& panel() { return panelView()->controller(); }
    DetailQuoteView* panelView() const { return static_cast<DetailQuoteView*>(this->column()); }
    // Field pushes handed over: other events (answers, clock replies) come and go.
    int pushes() const { return mPushes; }

    static ChartPageParts panelParts() {
        return {{}, [](QWidget* page) -> ChartPagePart { return new DetailQuoteView(page); }};
    }

private:
    int mPushes = 0;
};
using PanelPage = CountingPage<APACMView>;
using KLinePanelPage = CountingPage<APKLineView>;

class OnScreen : public ViewDispatchTarget {
public:
    Vesk3EventListener* currentViewListener() override { return page; }
    Vesk3EventListener* page = nullptr;
};

class DetailQuoteFixture : public sessiontest::SessionTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void connectClients();
    void openPage();
    // Selects the product and sends the page action 2 as the main window does.
    void show(const ProductPtr& product);
    // Waits until the page was handed `count` field pushes in all.
    bool pushesReached(int count);
    // The value text of the field with this id in either field table; empty when not shown.
    QString valueOf(int32_t netId);
    int tickRowCount();

    ProductPtr copper;
    ProductPtr zinc;
    ProductPtr bank;
    std::unique_ptr<test::TemporaryHome> home;
    std::shared_ptr<Vesk3Client> futuresClient;
    std::shared_ptr<Vesk3Client> stockClientOnFront;
    OnScreen screen;
    std::unique_ptr<PanelPage> page;
};

}  // namespace nuvela::panelstest
