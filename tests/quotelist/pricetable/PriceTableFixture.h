#pragma once
// The price table under test: a temporary home and data directory, a catalogue of known
// products (300 futures of the second market with code indexes 1..300, 3 of the first
// market, and 10 stocks of the Shanghai market whose code indexes 1..10 repeat futures
// ones), fixed columns, fake futures and stock quote servers holding a quote for every
// product, logged-on clients handed to the connection front, and the page itself, shown
// offscreen with 20 visible rows and receiving the front's events.
#include "AppTestSupport.h"
#include "SessionTestSupport.h"

#include "foundation/catalogue/ProductCodeV3.h"
#include "quote/session/ViewDispatchTarget.h"
#include "quotelist/PriceTableView.h"

#include <memory>
#include <set>
#include <vector>

namespace nuvela::pricetabletest {

using namespace std::chrono_literals;

inline constexpr int kFuturesMarket = 1;  // index in the catalogue: the second market
inline constexpr int kSmallMarket = 0;
inline constexpr int kStockMarket = 6;    // the Shanghai stock market
inline constexpr int kFuturesCount = 300;
inline constexpr int kStockCount = 10;
inline constexpr int kVisibleRows = 20;
// Shown columns: name, last, volume, update time, close.
inline constexpr int kNameColumn = 0;
inline constexpr int kLastColumn = 1;
inline constexpr int kVolumeColumn = 2;
inline constexpr int kTimeColumn = 3;
inline constexpr int kCloseColumn = 4;

// The page's height for a number of visible rows (tab strip and column titles included).
int pageHeightFor(int rows);
// The last price each fake server starts with: futures 1000 + code, stocks 5000 + code,
// against a previous close of 1000 and 5000.
int64_t initialLast(int32_t productType, int32_t codeIndex);

// Which page the front's events reach.
class PageTarget : public ViewDispatchTarget {
public:
    Vesk3EventListener* currentViewListener() override { return page; }
    Vesk3EventListener* page = nullptr;
};

class PriceTableFixture : public sessiontest::SessionTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Logs both clients on and hands them to the connection front.
    void connectClients();
    // Builds and shows the page (it asks for its first window at once).
    void openPage(int visibleRows = kVisibleRows);

    ProductPtr futuresProduct(int32_t codeIndex) const;
    ProductPtr stockProduct(int32_t codeIndex) const;
    // The code lists of the snapshots (123) or subscriptions (209) received so far.
    static std::vector<std::vector<int32_t>> codeLists(const FakeQuoteServer& server, uint16_t opcode);
    static std::set<int32_t> allCodes(const std::vector<std::vector<int32_t>>& lists);
    // The code indexes of rows first .. first + count - 1 of the page.
    std::set<int32_t> codesOfRows(int first, int count) const;
    // Waits until the row's last-price cell shows the text.
    bool waitForText(int row, int column, const QString& text);

    std::unique_ptr<test::TemporaryHome> home;
    std::vector<ProductPtr> futuresProducts;
    std::vector<ProductPtr> stockProducts;
    std::shared_ptr<Vesk3Client> futuresClient;
    std::shared_ptr<Vesk3Client> stockClientOnFront;
    PageTarget target;
    std::unique_ptr<PriceTableView> page;
    std::vector<std::pair<int32_t, MainWindowActionObject>> notified;  // actions the page sent
    std::vector<int32_t> viewsChanged;                                  // pages it asked for
};

}  // namespace nuvela::pricetabletest
