#pragma once
// What the per-price volume page and the transaction statistics have in common: for the
// selected product they keep its current quote (snapshot, then pushes) and the whole
// day's deals (paged in from the history service, then a deal made from every push that
// moved the volume), and hand the growing deal list to the page's own table.
//
// Page actions 2 and 3 load the selected product afresh; action 5 (refresh, or back to
// the page) loads again a day that completed or failed, or one whose load was left half
// done when the page was hidden; a load that still runs on screen goes on. Requests go
// through the connection front with the page as key (the snapshot and the subscription
// are sent again after a reconnect). Events count only when they come from the client of
// the product's type and name the product; a page of deals counts only when it answers
// the request outstanding now for this load. Each load by an action reads the product
// afresh (ProductQuote): a push changes nothing before the product's snapshot has arrived;
// its deal is made once the whole push was applied, by the rule every page shares
// (PushDeal).
//
// A snapshot, whole quote or push that begins a later trading day of the product (dated
// by the product's windows, ProductQuote) starts the new day at once: the table empties and
// the new day's deals are loaded, the deal of that push waiting for them; no deal is made
// against the day before. After the connection of the product's type came back, the page
// shown loads its day again (resyncAfterReconnect). The day is asked for the later of the
// server's clock and the newest quote time, so a request sent as a day begins asks for it;
// a window that a server which had not begun that day answered with the day before's deals
// is no page of it (DayNotBegun): it is asked again at once when a push of the product came
// since it was asked, else with the next push or a second later without one.
//
// GUI thread only.
#include "foundation/catalogue/ProductCodeV3.h"
#include "marketday/DayNotBegun.h"
#include "marketday/ProductQuote.h"
#include "panels/record/DayTickLoad.h"
#include "quote/Vesk3EventListener.h"
#include "quote/messages/TCurrentHQ.h"
#include "quote/messages/TDateTime.h"
#include "shell/DaySync.h"
#include "shell/MainWindowActionDelegate.h"
#include "shell/kit/APView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace nuvela {

class FrameCoalescer;
class TQuoteHisV3;

class DayTickPage : public APView, public Vesk3EventListener, public MainWindowActionDelegate, public DaySync {
public:
    ~DayTickPage() override;

    void onEvent(std::shared_ptr<Vesk3Event> event) override;
    void actionPerformed(int32_t action, const MainWindowActionObject& object1,
                         const MainWindowActionObject& object2) override;
    void startTradingDay() override;
    void resyncAfterReconnect(int32_t productType) override;

    const ProductPtr& product() const { return mProduct; }
    const TCurrentHQ& currentQuote() const { return mQuote.quote(); }
    bool hasQuote() const { return mQuote.hasQuote(); }
    const DayTickLoad& dayTicks() const { return mLoad; }
    uint64_t epoch() const { return mEpoch; }
    // Pushes applied that are shown once the frame is over, and how often pushes were shown.
    bool pushesPending() const;
    int pushRefreshes() const;

protected:
    DayTickPage(const QRect& frame, QWidget* parent);

    // The page's table starts over (a new load) or takes the deals added to the day.
    virtual void clearRows() = 0;
    virtual void catchUpRows(const CompactDeals& day) = 0;

    // The title while the page has no rows: loading, failed, or a day without deals.
    QString waitingTitle(const QString& loadingText) const;

    void hideEvent(QHideEvent* event) override;

private:
    struct PendingPage {
        std::weak_ptr<TQuoteHisV3> request;
        uint64_t epoch = 0;
    };

    void reload();
    void loadDay();
    void requestHisPrice();
    void requestAutoPrice();
    void applyPush(const ProductQuote::Reading& push);
    void takePage(const TQuoteHisV3& answer);
    void failLoad(const char* why, int32_t code);
    void showCompletedDay();
    void showPushes();

    ProductPtr mProduct;
    ProductQuote mQuote;
    DayTickLoad mLoad;
    TDateTime mAsOf;          // the trading day asked, taken once per load
    uint64_t mEpoch = 0;
    std::optional<PendingPage> mPending;
    DayNotBegun mDayNotBegun;  // of the window asked
    bool mLeftMidLoad = false;  // hidden while its pages came in: they no longer reach it
    // Pushes are shown once a frame: whether the rows lag behind the day's deals.
    FrameCoalescer* mPushRefresh = nullptr;  // a child of the page
    bool mRowsBehind = false;
};

}  // namespace nuvela
