// Amounts of nine digits and more are shown whole in every query tab, for every broker:
// an account at the stateful desk buys one lot of a product priced 123,456,789.00 (a deal of
// that amount), and each tab, asked over the real transports, is painted into a recorder
// that keeps the texts drawn. No text is shortened ("…") and every cell of the first row is
// drawn whole, header titles included; the funds grid gives every label the room its text
// needs.
#include "PaintedText.h"
#include "TradeUiFixture.h"

#include "trade/TUserOrder.h"
#include "trade/TradeData.h"
#include "tradeui/TradeColumnFit.h"
#include "tradeui/TradeConsignView.h"
#include "tradeui/TradeDealView.h"
#include "tradeui/TradeHistoryView.h"
#include "tradeui/TradeHoldView.h"
#include "tradeui/TradeMoneyView.h"
#include "tradeui/TradeOutLineView.h"
#include "tradeui/TradeReplyModel.h"
#include "tradeui/TradeRequestTracker.h"
#include "tradeui/TradeTaoTables.h"

#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>

#include <memory>

namespace nuvela::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kDearCode = "ic2512";
constexpr const char* kNineDigits = "123456789";

struct WideCase {
    const char* type;
    BrokerTransport transport;
};

void PrintTo(const WideCase& c, std::ostream* out) {
    *out << c.type << (c.transport == BrokerTransport::Http ? "/http" : "/tcp");
}

class TradeWideCellsTest : public TradeUiFixture, public ::testing::WithParamInterface<WideCase> {
protected:
    // A wide tab: every column is on screen, so every cell is painted.
    static QRect wide() { return QRect(0, 0, 3200, 300); }

    void buyTheDearProduct() {
        auto order = std::make_shared<TUserOrder>();
        order->setReqUser(std::string(kUser));
        order->setReqPassword(std::string(kPassword));
        order->setReqCode(std::string(kDearCode));
        order->setReqAmount("1");
        order->setReqPrice(kNineDigits);
        order->setReqBS(kTradeBuy);
        order->setReqKP(kTradeOpen);
        std::optional<std::string> reply;
        TradeRequestTracker requests;
        requests.send<TUserOrder>(TradeData::getInstance().client(), order,
                                  [&](TUserOrder& answered, Vesk3Context&) { reply = answered.respContext().value_or(""); });
        ASSERT_TRUE(pumpUntil([&] { return reply.has_value(); }));
        ASSERT_NE(reply->find("成功"), std::string::npos) << *reply;
    }

    static void query(TradeQueryTab& tab) {
        tab.show();
        tab.netRequest();
        ASSERT_TRUE(pumpUntil([&] { return !tab.isBusy(); }));
    }

    // Every cell of the table's first row, and every title, is drawn whole; none shortened.
    static void expectPaintedWhole(TradeTableTab& tab, bool holdsTheAmount) {
        ASSERT_GE(tab.model()->rowCount(), 1);
        const QStringList painted = PaintedText::of(*tab.outlineView());
        const QString all = painted.join(QString());
        for (const QString& text : painted) EXPECT_FALSE(text.contains(QChar(0x2026))) << "shortened: " << text.toStdString();
        for (int column = 0; column < tab.model()->columnCount(); ++column) {
            const QString cell = tab.model()->data(tab.model()->index(0, column)).toString();
            EXPECT_TRUE(all.contains(cell)) << "cell " << column << " \"" << cell.toStdString() << "\" is not drawn whole";
            const QString title = tab.model()->headerData(column, Qt::Horizontal).toString();
            EXPECT_TRUE(all.contains(title)) << "title " << column << " \"" << title.toStdString() << "\"";
        }
        if (holdsTheAmount) {
            EXPECT_TRUE(all.contains(QString::fromLatin1(kNineDigits))) << all.toStdString();
        }
    }
};

TEST_P(TradeWideCellsTest, ANineDigitAmountIsDrawnWholeInEveryTab) {
    const WideCase& c = GetParam();
    BrokerGateway gateway(c.type, c.transport);
    gateway.market().add(BrokerProduct{kDearCode, "中证500股指2512", "中金所", 1, 10, 2}, 123456789 * kDeskScale);
    gateway.desk().addAccount(AccountSetup{kUser, kPassword, 2'000'000'000 * kDeskScale});
    ASSERT_TRUE(logInAt(gateway));
    buyTheDearProduct();

    TradeConsignView orders(wide());
    TradeDealView deals(wide());
    TradeHoldView positions(wide());
    TradeHistoryView history(wide());
    int shown = 0;
    for (TradeTableTab* tab : std::initializer_list<TradeTableTab*>{&orders, &deals, &positions, &history}) {
        SCOPED_TRACE(tab->metaObject()->className());
        query(*tab);
        if (tab->isNotOffered()) continue;  // the tab says so instead of rows
        expectPaintedWhole(*tab, true);
        ++shown;
    }
    EXPECT_GE(shown, 3) << "orders, positions and a list of deals at least";

    // The arbitrage tables list the same orders under titles of their own.
    TradeTaoConsignView arbitrage(wide());
    query(arbitrage);
    expectPaintedWhole(arbitrage, true);

    // Funds: a grid of labels, each as wide as its text, inside the panel that holds them.
    TradeMoneyView funds(wide());
    query(funds);
    const QList<QLabel*> labels = funds.box()->findChildren<QLabel*>();
    ASSERT_FALSE(labels.isEmpty());
    bool tenDigits = false;
    for (const QLabel* label : labels) {
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        EXPECT_LE(label->geometry().right(), funds.box()->width()) << label->text().toStdString();
        tenDigits = tenDigits || label->text().contains(QRegularExpression(":-?[0-9]{10}\\."));
    }
    EXPECT_TRUE(tenDigits) << "the equity of two thousand million";
    const QString drawn = PaintedText::of(*funds.box()).join(QString());
    for (const QLabel* label : labels) EXPECT_TRUE(drawn.contains(label->text())) << label->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Brokers, TradeWideCellsTest,
                         ::testing::Values(WideCase{"jsd", BrokerTransport::Http}, WideCase{"hs", BrokerTransport::Http},
                                           WideCase{"sq", BrokerTransport::Http}, WideCase{"dd", BrokerTransport::Http},
                                           WideCase{"xh", BrokerTransport::Http}, WideCase{"zss", BrokerTransport::Tcp},
                                           WideCase{"jw", BrokerTransport::Tcp}, WideCase{"hs", BrokerTransport::Tcp}),
                         [](const auto& info) {
                             return std::string(info.param.type) +
                                    (info.param.transport == BrokerTransport::Http ? "Http" : "Tcp");
                         });

// The measure the columns are fitted by: the widest cell of each column, in the font's
// pixels, whatever the row's length; nothing for a column no row reaches.
TEST(TradeColumnFitTest, TheWidestCellOfEachColumnIsMeasured) {
    QFont font;
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    const TradeReplyTable rows = {{"a", "1", "x"}, {"全部成交", "123456789.00"}, {"bb", "7"}};
    const std::vector<int> widths = TradeColumnFit::widestCells(rows, 4, font);
    ASSERT_EQ(widths.size(), 4u);
    EXPECT_GE(widths[0], metrics.horizontalAdvance(QStringLiteral("全部成交")));
    EXPECT_LE(widths[0], metrics.horizontalAdvance(QStringLiteral("全部成交")) + 2);
    EXPECT_GE(widths[1], metrics.horizontalAdvance(QStringLiteral("123456789.00")));
    EXPECT_GE(widths[2], metrics.horizontalAdvance(QStringLiteral("x")));
    EXPECT_EQ(widths[3], 0);
    // A broken byte sequence is measured, not overrun.
    const TradeReplyTable broken = {{std::string_view("\xE5\x85", 2)}};
    EXPECT_GT(TradeColumnFit::widestCells(broken, 1, font)[0], 0);
}

}  // namespace
}  // namespace nuvela::test
