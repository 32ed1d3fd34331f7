/*
 * Prepares everything the price table tests run against and takes it down again. SetUp fills the
 * process-wide singletons (settings, catalogue, column headers, colours) and gives the fake
 * markets their quotes; connectClients then puts logged-on clients behind NetClient, and openPage
 * makes the new page the receiver of the front's events. A test that needs quotes must connect
 * before it opens the page. The singletons outlive a test, so TearDown resets them by hand,
 * dropping the page first, then the clients, then the fakes. The remaining helpers look up
 * products, decode what a fake server received or read the page's rows and cells.
 */
#include "PriceTableFixture.h"

#include "foundation/TableHeader.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "quote/messages/QuoteMessagePrototypes.h"
#include "quote/messages/TCurrentHQ.h"
#include "quote/session/NetClient.h"
#include "quotelist/PriceTableModel.h"
#include "shell/kit/TableFontAndColor.h"
#include "shell/kit/Toast.h"
#include "support/FrameReader.h"
#include "support/protocol/ProductRecordEncoder.h"

#include <QTest>

namespace nuvela::pricetabletest {

namespace {

constexpr int kPageWidth = 900;
// Exactly 46000 days of 86400 seconds, so the time of day is 00:00:00 and the time a push brings
// stands out against it.
constexpr int64_t kUpdateTime = 3'974'400'000;  // a stamp late in 2025, in seconds since 1900

// The alias joins the kind's letter to the code index, so future 5 is F5 and stock 5 is S5
// although their code indexes are equal.
ProductPtr makeProduct(int32_t type, uint32_t codeIndex, uint32_t market, const std::string& name) {
    auto product = std::make_shared<ProductCodeV3>();
    product->setCodeIndex(codeIndex);
    product->setMarket(market);
    product->setName(name);
    product->setAlias((type == ProductCodeV3::kFutures ? "F" : "S") + std::to_string(codeIndex));
    // Two decimals: a price of 1003 reads 10.03 in the table.
    product->setDot(2);
    product->setValid(true);
    product->setProductCodeType(type);
    return product;
}

_tCurrentHQ quoteOf(int32_t type, int32_t codeIndex) {
    _tCurrentHQ quote;
    quote.CodeIndex = codeIndex;
    quote.UpdateTime = kUpdateTime;
    quote.Fore_Close_Price = type == ProductCodeV3::kFutures ? 1000 : 5000;
    // Equal to the previous close, so the close cell takes the equal colour while the last price,
    // 1003 against 1000 for future 3, takes the up colour.
    quote.Close_Price = quote.Fore_Close_Price;
    quote.Last_Price = initialLast(type, codeIndex);
    quote.Accept_Vol = 10 * codeIndex;
    return quote;
}

// The outer loop runs over the ids, so the columns come out in the order of this list, which the
// k...Column constants count on. An id without a header would be left out and shift the columns
// after it.
TableHeader::List fixedColumns() {
    TableHeader::List columns;
    for (const int32_t netId : {0, 9, 10, 3, 4}) {
        for (const TableHeader& header : TableHeader::createNetId()) {
            if (header.netId() == netId) {
                columns.push_back(header);
                break;
            }
        }
    }
    return columns;
}

}  // namespace

// The column titles take the height of one row: 20 rows need the tab strip plus 21 row heights.
int pageHeightFor(int rows) {
    return PriceTableView::kTabHeight + PriceTableView::kRowHeight + rows * PriceTableView::kRowHeight;
}

// Any type but futures counts as a stock. Future 5 starts at 1005 and stock 5 at 5005, so a quote
// that reached the wrong kind shows at once.
int64_t initialLast(int32_t productType, int32_t codeIndex) {
    return (productType == ProductCodeV3::kFutures ? 1000 : 5000) + codeIndex;
}

void PriceTableFixture::SetUp() {
    SessionTest::SetUp();
    registerQuoteMessagePrototypes();
    Toast::setTickInterval(1ms);
    home = std::make_unique<test::TemporaryHome>();
    APData& data = APData::getInstance();
    data.prepareDataDirectory();
    data.setArrayMyself({});
    data.setCurrentSelectProductCode(nullptr);
    data.setCodeSelectArray({});

    // The bundle's markets with products of our own.
    CodeTableV3& catalogue = CodeTableV3::getInstance();
    catalogue.setArchivesDeferred(true);
    catalogue.load();
    for (uint32_t code = 1; code <= kFuturesCount; ++code) {
        futuresProducts.push_back(makeProduct(ProductCodeV3::kFutures, code, 2, "期货" + std::to_string(code)));
    }
    for (uint32_t code = 201; code <= 203; ++code) {
        // Adding 1000 gives these three the code indexes 1201 to 1203, clear of the 1 to 300
        // above.
        futuresProducts.push_back(makeProduct(ProductCodeV3::kFutures, code + 1000, 1, "沪期" + std::to_string(code)));
    }
    for (uint32_t code = 1; code <= kStockCount; ++code) {
        stockProducts.push_back(makeProduct(ProductCodeV3::kStocks, code, 5, "股票" + std::to_string(code)));
    }
    const Bytes futuresRecords = ProductRecordEncoder::encode(futuresProducts);
    const Bytes stockRecords = ProductRecordEncoder::encode(stockProducts);
    // The list holds 303 futures of two markets. Count and records come from the same vector and
    // so agree.
    catalogue.updateCodeTableV3("FutureTable.dat", 99, true, static_cast<uint32_t>(futuresProducts.size()),
                                futuresRecords);
    catalogue.updateCodeTableV3("StockTable.dat", 99, true, static_cast<uint32_t>(stockProducts.size()),
                                stockRecords);
    // 300 and not 303: the three others belong to the small market.
    ASSERT_EQ(catalogue.codeTableArray().at(kFuturesMarket)->productCodeArray().size(),
              static_cast<std::size_t>(kFuturesCount));
    ASSERT_EQ(catalogue.codeTableArray().at(kStockMarket)->productCodeArray().size(),
              static_cast<std::size_t>(kStockCount));
    // From here on the vectors hold the catalogue's own objects, which tests compare with the
    // page's products by pointer. futuresProducts shrinks to the 300 of the second market.
    futuresProducts = catalogue.codeTableArray()[kFuturesMarket]->productCodeArray();
    stockProducts = catalogue.codeTableArray()[kStockMarket]->productCodeArray();

    TableHeader::getInstance().loadHeadersFile(data.nuvelaDir());  // the column set file goes there
    TableHeader::getInstance().setArrayShowHeaders(fixedColumns());
    TableFontAndColor::share() = TableFontAndColor();

    for (int32_t code = 1; code <= kFuturesCount; ++code) futuresMarket->setQuote(quoteOf(ProductCodeV3::kFutures, code));
    // The code indexes given to the small market's products above; the same fake market serves
    // both.
    for (int32_t code = 1201; code <= 1203; ++code) futuresMarket->setQuote(quoteOf(ProductCodeV3::kFutures, code));
    for (int32_t code = 1; code <= kStockCount; ++code) stockMarket->setQuote(quoteOf(ProductCodeV3::kStocks, code));
}

void PriceTableFixture::TearDown() {
    // The target keeps a plain pointer, which would dangle once the page is destroyed.
    target.page = nullptr;
    page.reset();
    NetClient::getInstance().reset();  // ends the clients before the fakes go
    QCoreApplication::processEvents();
    // The result is not checked: after two seconds the teardown goes on, toast or not.
    test::waitUntil([] { return Toast::liveCount() == 0; }, 2000);
    SessionTest::TearDown();
    QCoreApplication::processEvents();
    TableHeader::getInstance().setArrayShowHeaders(TableHeader::defaultShowHeader());
    TableFontAndColor::share() = TableFontAndColor();
    APData& data = APData::getInstance();
    data.setArrayMyself({});
    data.setCurrentSelectProductCode(nullptr);
    data.setTableCurrentHQ(nullptr);
    data.setCodeSelectArray({});
    home.reset();
}

// Each client logs on with a recording listener, which lets the result be checked, and only then
// gets the front's listener. A failed ASSERT leaves just this function, but when SetUp is the
// caller GoogleTest then skips the test body.
void PriceTableFixture::connectClients() {
    NetClient& front = NetClient::getInstance();
    auto futuresLogin = std::make_shared<sessiontest::RecordingListener>();
    futuresClient = quoteClient(futuresLogin);
    ASSERT_EQ(bootLogOn(futuresClient, *futuresLogin), 0);
    futuresClient->setListener(front.listener());
    front.setNetClient(futuresClient);

    auto stockLogin = std::make_shared<sessiontest::RecordingListener>();
    stockClientOnFront = stockClient(stockLogin);
    ASSERT_EQ(stockLogOn(stockClientOnFront, *stockLogin), 0);
    stockClientOnFront->setListener(front.listener());
    front.setNetStockClient(stockClientOnFront);
    front.setViewDispatchTarget(&target);

    // Handed over once each long connection runs (its keep-alives arrive).
    for (auto* side : {&futures, &stock}) {
        const int connection = lastLogonConnection(side == &futures ? *futuresDesk : *stockDesk);
        // Frames of other connections do not count, only those of the connection that logged on
        // last.
        ASSERT_TRUE(side->waitForFrames([&](const std::vector<InboundFrame>& frames) {
            for (const auto& frame : frames)
                if (frame.connectionId == connection && frame.opcode == 120) return true;
            return false;
        }));
    }
}

void PriceTableFixture::openPage(int visibleRows) {
    page = std::make_unique<PriceTableView>(QRect(0, 0, kPageWidth, pageHeightFor(visibleRows)));
    // Of an action's two objects only the second is kept, the one that carries the product.
    page->setNavigation({[this](int32_t viewId) { viewsChanged.push_back(viewId); },
                         [this](int32_t action, const MainWindowActionObject&, const MainWindowActionObject& object2) {
                             notified.emplace_back(action, object2);
                         }});
    // Set before the page is shown, so that the answers to its first request find it.
    target.page = page.get();
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
}

// The kind is part of the lookup, since a code index such as 5 names both a future and a stock.
ProductPtr PriceTableFixture::futuresProduct(int32_t codeIndex) const {
    return CodeTableV3::getInstance().getProductCodeV3ByTypedCodeIndex(ProductCodeV3::kFutures, codeIndex);
}

ProductPtr PriceTableFixture::stockProduct(int32_t codeIndex) const {
    return CodeTableV3::getInstance().getProductCodeV3ByTypedCodeIndex(ProductCodeV3::kStocks, codeIndex);
}

// Gives one list per frame, so the number of lists is the number of requests. A frame starts with
// a count byte followed by that many words, which limits a request to 255 codes.
std::vector<std::vector<int32_t>> PriceTableFixture::codeLists(const FakeQuoteServer& server, uint16_t opcode) {
    std::vector<std::vector<int32_t>> lists;
    for (const auto& frame : server.framesWithOpcode(opcode)) {
        FrameReader reader(frame);
        std::vector<int32_t> codes(reader.readByte());
        for (auto& code : codes) code = static_cast<int32_t>(reader.readWord());
        lists.push_back(std::move(codes));
    }
    return lists;
}

// The set drops repeated codes, so a test that wants each code asked for once must add up the list
// sizes as well.
std::set<int32_t> PriceTableFixture::allCodes(const std::vector<std::vector<int32_t>>& lists) {
    std::set<int32_t> codes;
    for (const auto& list : lists) codes.insert(list.begin(), list.end());
    return codes;
}

std::set<int32_t> PriceTableFixture::codesOfRows(int first, int count) const {
    std::set<int32_t> codes;
    for (int row = first; row < first + count; ++row) {
        // at() throws if the page has fewer rows than asked for. Rows 1 to 40 are codesOfRows(1,
        // 40).
        codes.insert(static_cast<int32_t>(page->currentProducts().at(static_cast<std::size_t>(row))->CodeIndex()));
    }
    return codes;
}

// Compares the model's text, not the painted cell, in whichever column is given, and returns false
// after five seconds without a match.
bool PriceTableFixture::waitForText(int row, int column, const QString& text) {
    return test::waitUntil([&] { return page->model().cellText(row, column) == text; }, 5000);
}

}  // namespace nuvela::pricetabletest
