// Every command within reach in the main window's smaller sizes, photographed on the running
// simulator after the terminal's real start path. With the CSI 1000 future (IM) selected:
// at 800x600 (the restored size), 620x500 and 500x300 the toolbar's overflow menu open
// (<folder>/toolbar-overflow-<size>.png, its entries on standard output, the chosen period
// checked) and the day K-line chosen from it (<folder>/toolbar-day-kline-<size>.png). Then
// at 800x600 the keyboard search after "IM" typed through the X server with no pause between
// the keys, and after "zz1000" typed 20 ms a key (<folder>/keyboard-search-fast-IM.png and
// keyboard-search-fast-zz1000.png, the field's text on standard output): the first key opens
// the search, the others reach the window system while the dialog opens. Then the
// data-detail page's minute tab at the three sizes (<folder>/data-detail-title-<size>.png,
// the title shown and its room on standard output), and last the news page at 500x300 with
// its top tabs (<folder>/news-tabs-500x300.png) and the last one, 现货资讯, chosen
// (<folder>/news-tabs-spot-500x300.png).
// Run by screenshots.sh under a virtual X server; the keys go through the XTest extension
// (libXtst, loaded at run time).
#include "ProbeSession.h"
#include "foundation/APKLine.h"
#include "foundation/APKLineEx.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "panels/APNewsView.h"
#include "panels/NewsView.h"
#include "panels/SegmentedControlView.h"
#include "quotelist/DetailView.h"
#include "quotelist/SearchResultModel.h"
#include "quotelist/SearchView.h"
#include "shell/MainView.h"
#include "shell/ViewManager.h"
#include "shell/kit/APButton.h"
#include "shell/kit/APLabel.h"
#include "shell/kit/APWindow.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <dlfcn.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace nuvela::probe;

constexpr int kSettleMs = 800;
constexpr int kDayPeriod = 21;
constexpr int kMinuteTab = 1;

const std::vector<QSize> kSizes = {{800, 600}, {620, 500}, {500, 300}};

QString sizeName(const QSize& size) { return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()); }

nuvela::MainView* mainView(QWidget& main) { return main.findChild<nuvela::MainView*>(); }

// Keys typed at the X server as a keyboard types them (XTest), whichever window has the
// focus when each arrives.
class ServerKeyboard {
public:
    ServerKeyboard() {
        x11 = dlopen("libX11.so.6", RTLD_NOW);
        xtst = dlopen("libXtst.so.6", RTLD_NOW);
        if (!x11 || !xtst) return;
        openDisplay = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<CloseDisplay>(dlsym(x11, "XCloseDisplay"));
        keysymOf = reinterpret_cast<StringToKeysym>(dlsym(x11, "XStringToKeysym"));
        keycodeOf = reinterpret_cast<KeysymToKeycode>(dlsym(x11, "XKeysymToKeycode"));
        flush = reinterpret_cast<Flush>(dlsym(x11, "XFlush"));
        fakeKey = reinterpret_cast<FakeKeyEvent>(dlsym(xtst, "XTestFakeKeyEvent"));
        if (openDisplay && closeDisplay && keysymOf && keycodeOf && flush && fakeKey) display = openDisplay(nullptr);
    }
    ~ServerKeyboard() {
        if (display) closeDisplay(display);
        if (xtst) dlclose(xtst);
        if (x11) dlclose(x11);
    }
    bool usable() const { return display != nullptr; }

    // Each character pressed and released `gapMs` after the one before (the server holds
    // the events back; the program goes on at once).
    void type(const std::string& text, unsigned long gapMs) {
        const unsigned shift = keycodeOf(display, keysymOf("Shift_L"));
        bool first = true;
        for (const char c : text) {
            const std::string name(1, static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
            const unsigned code = keycodeOf(display, keysymOf(name.c_str()));
            const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
            const unsigned long delay = first ? 0 : gapMs;
            if (upper) fakeKey(display, shift, 1, delay);
            fakeKey(display, code, 1, upper ? 0 : delay);
            fakeKey(display, code, 0, 0);
            if (upper) fakeKey(display, shift, 0, 0);
            first = false;
        }
        flush(display);
    }

private:
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using StringToKeysym = unsigned long (*)(const char*);
    using KeysymToKeycode = unsigned char (*)(void*, unsigned long);
    using Flush = int (*)(void*);
    using FakeKeyEvent = int (*)(void*, unsigned, int, unsigned long);
    void* x11 = nullptr;
    void* xtst = nullptr;
    OpenDisplay openDisplay = nullptr;
    CloseDisplay closeDisplay = nullptr;
    StringToKeysym keysymOf = nullptr;
    KeysymToKeycode keycodeOf = nullptr;
    Flush flush = nullptr;
    FakeKeyEvent fakeKey = nullptr;
    void* display = nullptr;
};

bool selectIndexFuture() {
    for (const nuvela::ProductPtr& product : nuvela::CodeTableV3::getInstance().productCodeFutureArray()) {
        if (product && product->Alias().rfind("IM", 0) == 0) {
            std::printf("product %s (%s, %s)\n", product->Name().c_str(), product->Alias().c_str(), product->Alias2().c_str());
            nuvela::APData::getInstance().setCurrentSelectProductCode(product);
            return true;
        }
    }
    std::printf("the catalogue holds no CSI 1000 future\n");
    QCoreApplication::exit(1);
    return false;
}

void printMenu(const QMenu& menu) {
    std::printf("  overflow menu:");
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) std::printf(" |");
        else std::printf(" %s%s", qPrintable(action->text()), action->isChecked() ? "(checked)" : "");
    }
    std::printf("\n");
}

// At each size: the overflow menu open, then the day K-line chosen from it.
void photographToolbar(QWidget& main, std::vector<QSize> sizes, std::function<void()> then) {
    if (sizes.empty()) {
        then();
        return;
    }
    const QSize size = sizes.front();
    sizes.erase(sizes.begin());
    nuvela::ViewManager::getInstance().changeView(nuvela::kViewPriceTable);
    main.resize(size);
    QTimer::singleShot(kSettleMs, [&main, size, sizes, then] {
        nuvela::MainView* view = mainView(main);
        nuvela::APButton* overflow = view->overflowButton();
        std::printf("toolbar at %s: %zu items, overflow button %s\n", qPrintable(sizeName(size)), view->toolbarItems().size(),
                    overflow->isVisible() ? "shown" : "hidden");
        overflow->click();
        QTimer::singleShot(400, [&main, size, sizes, then, view] {
            QMenu* menu = view->overflowMenu();
            printMenu(*menu);
            if (!menu->isVisible() || !saveWindowWith(main, *menu, "toolbar-overflow-" + sizeName(size) + ".png")) {
                QCoreApplication::exit(1);
                return;
            }
            QAction* day = nullptr;
            for (QAction* action : menu->actions())
                if (action->data().toInt() == kDayPeriod) day = action;
            if (!day) {
                std::printf("no day K-line in the menu\n");
                QCoreApplication::exit(1);
                return;
            }
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(day).center());
            QTimer::singleShot(2000, [&main, size, sizes, then] {
                const nuvela::APKLine* period = nuvela::APKLineEx::getInstance().currentSelectPeriod();
                auto& manager = nuvela::ViewManager::getInstance();
                std::printf("  chosen: %s, K-line page %s\n", period ? period->klinePeriodTypeName().c_str() : "none",
                            manager.currentView() == manager.pageOfView(nuvela::kViewKLine) ? "shown" : "not shown");
                if (!saveWindow(main, "toolbar-day-kline-" + sizeName(size) + ".png")) {
                    QCoreApplication::exit(1);
                    return;
                }
                photographToolbar(main, sizes, then);
            });
        });
    });
}

// Types `keys` at the X server, `gapMs` apart, into the main window; once the search has
// been up long enough for every key to arrive, photographs it and leaves it.
void typeFast(QWidget& main, ServerKeyboard& keyboard, const std::string& keys, unsigned long gapMs,
              std::function<void()> then) {
    main.activateWindow();
    whenReady("the main window to have the keys", [&main] { return QGuiApplication::focusWindow() == main.windowHandle(); },
              [&main, &keyboard, keys, gapMs, then] {
                  whenVisible(QStringLiteral("SearchWindow"), kSettleMs, [keys, then](QWidget& window) {
                      auto* search = window.findChild<nuvela::SearchView*>();
                      std::printf("search after \"%s\" typed fast: \"%s\", %d products listed\n", keys.c_str(),
                                  qPrintable(search->input()->text()), search->model().rowCount());
                      window.repaint();
                      saveWindow(window, QStringLiteral("keyboard-search-fast-%1.png").arg(QString::fromStdString(keys)));
                      QTest::keyClick(search->input(), Qt::Key_Escape);
                      whenReady("the search to close", [] { return visibleTopLevel(QStringLiteral("SearchWindow")) == nullptr; },
                                then);
                  });
                  keyboard.type(keys, gapMs);
              });
}

void photographDetailTitle(QWidget& main, std::function<void()> then) {
    nuvela::DetailView* page = showDataDetailTab(kMinuteTab);
    if (!page) return;
    photographAtSizes(
        main, kSizes, QStringLiteral("data-detail-title"), [] {},
        [page] {
            const nuvela::APLabel& label = *page->titleLabel();
            std::printf("data-detail %dx%d: title \"%s\" (%d px) in %d px: \"%s\"\n", page->width(), page->height(),
                        qPrintable(page->titleText()), QFontMetrics(label.font()).horizontalAdvance(page->titleText()),
                        label.width(), qPrintable(label.text()));
        },
        then);
}

void photographNewsTabs(QWidget& main) {
    auto& manager = nuvela::ViewManager::getInstance();
    manager.changeView(nuvela::kViewNews);
    main.resize(500, 300);
    QTimer::singleShot(1500, [&main, &manager] {
        auto* host = dynamic_cast<nuvela::APNewsView*>(manager.pageOfView(nuvela::kViewNews));
        nuvela::SegmentedControlView* tabs = host ? host->newsView()->segment1() : nullptr;
        if (!tabs) {
            std::printf("no news tabs\n");
            QCoreApplication::exit(1);
            return;
        }
        std::printf("news tabs in a bar %d px wide:", tabs->width());
        for (const auto* button : tabs->buttons())
            std::printf(" %s [%d-%d]", qPrintable(button->text()), button->x(), button->geometry().right());
        std::printf("\n");
        if (!saveWindow(main, "news-tabs-500x300.png")) {
            QCoreApplication::exit(1);
            return;
        }
        QTest::mouseClick(tabs->buttons().back(), Qt::LeftButton);
        QTimer::singleShot(1500, [&main, tabs] {
            std::printf("chosen tab: %s\n", qPrintable(tabs->titles()[tabs->getSelected()]));
            QCoreApplication::exit(saveWindow(main, "news-tabs-spot-500x300.png") ? 0 : 1);
        });
    });
}

void photographReach() {
    QWidget* main = visibleTopLevel(QStringLiteral("MainWindow"));
    if (!main || !mainView(*main) || !selectIndexFuture()) {
        QCoreApplication::exit(1);
        return;
    }
    static ServerKeyboard keyboard;
    if (!keyboard.usable()) {
        std::printf("no XTest: cannot type at the X server\n");
        QCoreApplication::exit(1);
        return;
    }
    photographToolbar(*main, kSizes, [main] {
        nuvela::ViewManager::getInstance().changeView(nuvela::kViewPriceTable);
        main->resize(800, 600);
        QTimer::singleShot(kSettleMs, [main] {
            typeFast(*main, keyboard, "IM", 0, [main] {
                typeFast(*main, keyboard, "zz1000", 20, [main] {
                    photographDetailTitle(*main, [main] { photographNewsTabs(*main); });
                });
            });
        });
    });
}

}  // namespace

int main(int argc, char** argv) { return nuvela::probe::runLoggedIn(argc, argv, photographReach); }
