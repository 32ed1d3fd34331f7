/*
 * Fills the fake futures and stock markets with products, quotes and deals that agree with one
 * another, then drives a real page against them. Data goes from the markets through the logged-on
 * clients to the NetClient front, which hands events to whatever page the screen object names. A
 * test therefore connects the clients, opens the page and then shows a product. The front and
 * APData are shared by the whole process, so setup and teardown clear what one test could leave to
 * the next.
 */
#include "DetailQuoteFixture.h"

#include "foundation/catalogue/APData.h"
#include "panels/FieldTableView.h"
#include "panels/PulsateTableView.h"
#include "quote/messages/QuoteMessagePrototypes.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/session/NetClient.h"

#include <QTest>

namespace nuvela::panelstest {

namespace {

// Cut down to a whole multiple of 86400 seconds, so that dayStamp counts its hours from the start
// of a day.
constexpr int64_t kDay = 3'974'400'000 - 3'974'400'000 % 86400;

// The dot is the number of decimals in a raw integer price: 70040 shows as 7004.0 with 1, 1274 as
// 12.74 with 2, and 20040 unchanged with 0.
ProductPtr makeProduct(int32_t type, uint32_t codeIndex, const std::string& name, const std::string& alias, uint32_t dot) {
    auto product = std::make_shared<ProductCodeV3>();
    product->setCodeIndex(codeIndex);
    product->setName(name);
    product->setAlias(alias);
    product->setDot(dot);
    product->setValid(true);
    product->setProductCodeType(type);
    return product;
}

_tCurrentHQ quoteOf(int32_t codeIndex, int64_t previousClose, int64_t last) {
    _tCurrentHQ quote;
    quote.CodeIndex = codeIndex;
    quote.UpdateTime = dayStamp(10, 0, 0);
    quote.Fore_Close_Price = previousClose;
    quote.Open_Price = previousClose;
    quote.Last_Price = last;
    // Volume and open interest equal those of the last record of daySeries, 400 and 5040. A pushed
    // volume of 406 then makes a deal of exactly 6 lots.
    quote.Accept_Vol = 10 * kTicks;
    quote.Hold_Vol = 5000 + kTicks;
    quote.LastCloseHold = 5000;
    quote.bspv[1] = {last - 1, 3, last + 1, 4};
    return quote;
}

// The reference record, then a deal every 3 seconds from 09:00 adding 10 lots and 1 of open interest.
std::vector<_tAcceptDailyHQ> daySeries(int64_t previousClose) {
    std::vector<_tAcceptDailyHQ> records{{dayStamp(8, 59, 0), 0, 5000, previousClose, 0, 0, 0, 0, 0}};
    for (int n = 1; n <= kTicks; ++n) {
        // The last record, n = 40, stands at 09:02:00 with volume 400 and a price 40 above the
        // previous close, the last price that SetUp gives the quote.
        records.push_back({dayStamp(9, 0, 0) + 3 * n, 10 * n, 5000 + n, previousClose + n, 0, 1, 0, 2, 3});
    }
    return records;
}

}  // namespace

// Hours of 24 and more run into the following day: dayStamp(24, 0, 2) is two seconds past the next
// midnight.
int64_t dayStamp(int hour, int minute, int second) { return kDay + hour * 3600 + minute * 60 + second; }

// ---- the page ---------------------------------------------------------------------------------------

template <class Page>
void CountingPage<Page>::onEvent(std::shared_ptr<Vesk3Event> event) {
    // The context is read before the event is moved on, since the pointer is empty afterwards. A
    // null event is not counted but is still passed to the page.
    const auto context = event ? event->getContext() : nullptr;
    if (context && std::dynamic_pointer_cast<TQuoteZipHQV3>(context->getRequest())) ++mPushes;
    Page::onEvent(std::move(event));
}

// The body of onEvent is visible only in this source file, so each page type that tests use must
// be instantiated here or it will not link.
template class CountingPage<APACMView>;
template class CountingPage<APKLineView>;

// ---- the fixture ------------------------------------------------------------------------------------

void DetailQuoteFixture::SetUp() {
    SessionTest::SetUp();
    registerQuoteMessagePrototypes();
    home = std::make_unique<test::TemporaryHome>();
    APData& data = APData::getInstance();
    data.prepareDataDirectory();
    data.setCurrentSelectProductCode(nullptr);
    copper = makeProduct(ProductCodeV3::kFutures, kCopper, "沪铜2603", "CU2603", 1);
    zinc = makeProduct(ProductCodeV3::kFutures, kZinc, "沪锌2604", "ZN2604", 0);
    bank = makeProduct(ProductCodeV3::kStocks, kBank, "平安银行", "000001", 2);
    futuresMarket->setQuote(quoteOf(kCopper, kCopperClose, kCopperClose + kTicks));
    futuresMarket->setQuote(quoteOf(kZinc, 20000, 20000 + kTicks));
    // The bank has the same code index as the copper, so only the separate market keeps their
    // quotes apart.
    stockMarket->setQuote(quoteOf(kBank, kBankClose, kBankClose + kTicks));
    futuresMarket->setHistory(kCopper, 0, daySeries(kCopperClose));
    futuresMarket->setHistory(kZinc, 0, daySeries(20000));
    stockMarket->setHistory(kBank, 0, daySeries(kBankClose));
}

void DetailQuoteFixture::TearDown() {
    // The screen lets go of the page before it is destroyed, so an event still being dispatched
    // finds no dangling pointer.
    screen.page = nullptr;
    page.reset();
    NetClient::getInstance().reset();
    QCoreApplication::processEvents();
    SessionTest::TearDown();
    QCoreApplication::processEvents();
    APData::getInstance().setCurrentSelectProductCode(nullptr);
    home.reset();
}

void DetailQuoteFixture::connectClients() {
    NetClient& front = NetClient::getInstance();
    auto futuresLogin = std::make_shared<sessiontest::RecordingListener>();
    futuresClient = quoteClient(futuresLogin);
    ASSERT_EQ(bootLogOn(futuresClient, *futuresLogin), 0);
    // The recording listener is needed only to see the logon result; from here on the client
    // reports to the front, so this comes after the logon has succeeded.
    futuresClient->setListener(front.listener());
    front.setNetClient(futuresClient);

    auto stockLogin = std::make_shared<sessiontest::RecordingListener>();
    stockClientOnFront = stockClient(stockLogin);
    ASSERT_EQ(stockLogOn(stockClientOnFront, *stockLogin), 0);
    stockClientOnFront->setListener(front.listener());
    front.setNetStockClient(stockClientOnFront);
    front.setViewDispatchTarget(&screen);
    for (auto* side : {&futures, &stock}) {
        const int connection = lastLogonConnection(side == &futures ? *futuresDesk : *stockDesk);
        // Each server must have received a frame with opcode 120 on its newest logon connection
        // before the test goes on.
        ASSERT_TRUE(side->waitForFrames([&](const std::vector<InboundFrame>& frames) {
            for (const auto& frame : frames)
                if (frame.connectionId == connection && frame.opcode == 120) return true;
            return false;
        }));
    }
}

void DetailQuoteFixture::openPage() {
    page = std::make_unique<PanelPage>();
    // panelView() casts the column without a check, so its type is proved once here.
    ASSERT_NE(dynamic_cast<DetailQuoteView*>(page->column()), nullptr);
    screen.page = page.get();
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
}

void DetailQuoteFixture::show(const ProductPtr& product) {
    // The selection is set before the action, because a later refresh takes its product from
    // APData and not from the page.
    APData::getInstance().setCurrentSelectProductCode(product);
    page->actionPerformed(kActionProductSelected, std::monostate{}, product);
}

// The count is a total since the page was built, so callers add to a pushes() value taken
// beforehand. The result is false after 5 seconds.
bool DetailQuoteFixture::pushesReached(int count) {
    // The panel shows the pushes of a frame once the frame is over.
    return test::waitUntil([&] { return page->pushes() >= count && !page->panel().pushesPending(); }, 5000);
}

QString DetailQuoteFixture::valueOf(int32_t netId) {
    const auto& tables = page->panel().fieldTables();
    for (int side = 0; side < 2; ++side) {
        const auto& headers = side == 0 ? tables.left : tables.right;
        const FieldTableView* view = side == 0 ? page->panel().fieldTableView1() : page->panel().fieldTableView2();
        for (std::size_t row = 0; row < headers.size(); ++row) {
            // Header and view rows share an index, but the view may hold fewer rows than there are
            // headers, hence the bound check. The left table wins if both have the id.
            if (headers[row].netId() == netId && row < view->rows().size()) return view->rows()[row].value;
        }
    }
    return {};
}

// Counts the rows on display, which can be fewer than the deals held for the day.
int DetailQuoteFixture::tickRowCount() { return static_cast<int>(page->panel().pulsateTableView()->rows().size()); }

}  // namespace nuvela::panelstest
