// The detail-quote panel photographed on the running simulator, in a window of its own
// laid out as a chart page (a black chart area on the left, the panel in the 316 px
// column on the right): the terminal's real start path, its login button pressed, then the
// window takes the connection front's events, selects the first futures product, asks for
// its snapshot, subscription and day's deals as a chart page does, and lets the pushes run
// a few seconds before <folder>/panel-futures.png is written; the same for the first stock
// (<folder>/panel-stock.png). Run by screenshots.sh under a virtual X server.
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "panels/DetailQuoteView.h"
#include "panels/DetailQuoteViewController.h"
#include "panels/PulsateTableView.h"
#include "quote/messages/TQuoteHisV3.h"
#include "quote/messages/TQuoteReqPriceTable.h"
#include "quote/messages/TQuoteSetCodeV3.h"
#include "quote/session/NetClient.h"
#include "quote/session/ViewDispatchTarget.h"
#include "shell/LoginView.h"
#include "shell/Terminal.h"
#include "shell/kit/APButton.h"
#include "shell/kit/CocoaColor.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

using namespace nuvela;

constexpr int kPollMs = 50;
constexpr int kTriesBeforeGivingUp = 600;  // 30 s
constexpr int kLiveMs = 4000;              // pushes running before each picture

QString gFolder;

QWidget* visibleTopLevel(const QString& objectName) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == objectName && w->isVisible()) return w;
    }
    return nullptr;
}

void whenReady(const char* what, std::function<bool()> ready, std::function<void()> then,
               int triesLeft = kTriesBeforeGivingUp) {
    if (ready()) {
        then();
        return;
    }
    if (triesLeft == 0) {
        std::printf("%s never happened\n", what);
        QCoreApplication::exit(1);
        return;
    }
    QTimer::singleShot(kPollMs, [=] { whenReady(what, ready, then, triesLeft - 1); });
}

// A chart page stand-in: the chart area on the left, the panel on the right; it passes
// events and actions to the panel and asks for what feeds it.
class PanelWindow : public QWidget, public Vesk3EventListener, public MainWindowActionDelegate, public ViewDispatchTarget {
public:
    PanelWindow() : mChart(new QLabel(this)), mPanel(new DetailQuoteView(this)) {
        setWindowTitle(QStringLiteral("detail-quote panel"));
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, CocoaColor::blackColor());
        palette.setColor(QPalette::WindowText, CocoaColor::grayColor());
        setPalette(palette);
        setAutoFillBackground(true);
        mChart->setAlignment(Qt::AlignCenter);
        mChart->setPalette(palette);
        resize(900, 680);
    }
    ~PanelWindow() override { NetClient::getInstance().forgetPage(this); }

    Vesk3EventListener* currentViewListener() override { return this; }
    void onEvent(std::shared_ptr<Vesk3Event> event) override { mPanel->onEvent(std::move(event)); }
    void actionPerformed(int32_t action, const MainWindowActionObject& object1,
                         const MainWindowActionObject& object2) override {
        mPanel->actionPerformed(action, object1, object2);
        const ProductPtr product = APData::getInstance().currentSelectProductCode();
        if (!product) return;
        mChart->setText(QString::fromUtf8("图表区 ") + QString::fromStdString(product->Name()));
        NetClient& front = NetClient::getInstance();
        const auto code = static_cast<int32_t>(product->CodeIndex());
        auto subscription = std::make_shared<TQuoteSetCodeV3>();
        subscription->addCode(code);
        auto snapshot = std::make_shared<TQuoteReqPriceTable>();
        snapshot->addCode(code);
        auto ticks = std::make_shared<TQuoteHisV3>();
        ticks->set_codeIndex(code);
        ticks->set_hisKind(TQuoteHisV3::kKindDeals);
        TDateTime day;
        day.setNSDate(APData::nowDateTime());
        ticks->set_reqDate(day);
        front.forgetPage(this);
        front.sendRequest(product->productCodeType(), subscription, this);
        front.sendRequest(product->productCodeType(), snapshot, this);
        front.sendRequest(product->productCodeType(), ticks, this);
    }
    DetailQuoteViewController& panel() { return mPanel->controller(); }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int column = DetailQuoteViewController::kPanelWidth;
        mChart->setGeometry(0, 0, width() - column, height());
        mPanel->setGeometry(width() - column, 0, column, height());
    }

private:
    QLabel* mChart;
    DetailQuoteView* mPanel;  // a child of this window
};

PanelWindow* gWindow = nullptr;

void photograph(const std::vector<ProductPtr>& products, const QString& name, std::function<void()> then) {
    if (products.empty()) {
        std::printf("the catalogue holds no product for %s\n", qPrintable(name));
        QCoreApplication::exit(1);
        return;
    }
    const ProductPtr product = products.front();
    APData::getInstance().setCurrentSelectProductCode(product);
    gWindow->actionPerformed(kActionProductSelected, std::monostate{}, product);
    DetailQuoteViewController* panel = &gWindow->panel();
    whenReady("the quote and the day's deals",
              [panel] { return panel->hasQuote() && !panel->pulsateTableView()->rows().empty(); }, [=] {
                  QTimer::singleShot(kLiveMs, [=] {
                      const QString path = gFolder + "/" + name;
                      const bool saved = gWindow->grab().save(path);
                      std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
                      then();
                  });
              });
}

void photographPanels() {
    gWindow = new PanelWindow;
    gWindow->show();
    NetClient::getInstance().setViewDispatchTarget(gWindow);  // events now reach the panel window
    const CodeTableV3& catalogue = CodeTableV3::getInstance();
    photograph(catalogue.productCodeFutureArray(), QStringLiteral("panel-futures.png"), [&catalogue] {
        photograph(catalogue.productCodeStockArray(), QStringLiteral("panel-stock.png"), [] {
            NetClient::getInstance().setViewDispatchTarget(nullptr);
            delete gWindow;
            gWindow = nullptr;
            QCoreApplication::exit(0);
        });
    });
}

}  // namespace

int main(int argc, char** argv) {
    gFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    return nuvela::runTerminal(argc, argv, [](QWidget& loginWindow) {
        auto* login = loginWindow.findChild<nuvela::LoginView*>();
        whenReady("a usable login form", [login] { return login->loginButton()->isEnabled(); }, [login] {
            login->loginButton()->click();
            whenReady("the main window", [] { return visibleTopLevel(QStringLiteral("MainWindow")) != nullptr; },
                      [] { QTimer::singleShot(1000, photographPanels); });
        });
    });
}
