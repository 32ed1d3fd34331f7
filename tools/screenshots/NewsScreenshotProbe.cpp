// The news page photographed on the running simulator: the terminal's real start path,
// its login button pressed once the form is usable, then in the main window the news page
// shown and its metals tab chosen (the sub-tab row opens) with the copper sub-tab picked.
// Writes <folder>/news.png once the headlines are in, <folder>/news-spinner.png with the
// list's spinner turning, <folder>/news-article.png with the first headline's article
// open in its panel, and then, with all news listed and the trade panel open under them,
// the window at 1600x1000, 800x600 and 500x300 (<folder>/news-trade-1600x1000.png and so
// on), at 500x300 also without the panel (<folder>/news-500x300.png), with the room the
// list gives its times on standard output; then ends the program.
// Run by screenshots.sh under a virtual X server.
#include "ProbeSession.h"
#include "panels/APNewsView.h"
#include "panels/NewsArticlePanel.h"
#include "panels/NewsProgressIndicator.h"
#include "panels/NewsView.h"
#include "panels/SegmentedControlView.h"
#include "panels/ToggleImageButton.h"
#include "panels/news/NewsArticleFetcher.h"
#include "shell/MainWindowActionDelegate.h"
#include "shell/MainWindowController.h"
#include "shell/ViewManager.h"
#include "shell/kit/APWindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace {

using namespace nuvela::probe;

constexpr int kAllNewsTab = 0;
constexpr int kMetalsTab = 2;
constexpr int kCopperSubTab = 1;

// The whole screen: the main window with the floating panel over it.
bool saveScreen(const QString& name) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap shot = screen ? screen->grabWindow(0) : QPixmap();
    const QString path = nuvela::probe::folder() + "/" + name;
    const bool saved = !shot.isNull() && shot.save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

// What the list gives the times: the room beside its scroll bar, the time column's width
// and the widest time's, in the list's font.
void printTimeRoom(nuvela::NewsView* news, const QString& size, const char* panel) {
    QTableView* table = news->table();
    const auto* model = news->model();
    QString widest;
    int widestWidth = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex time = model->index(row, nuvela::NewsListModel::kDateColumn);
        const int width = QFontMetrics(time.data(Qt::FontRole).value<QFont>()).horizontalAdvance(time.data().toString());
        if (width > widestWidth) {
            widest = time.data().toString();
            widestWidth = width;
        }
    }
    std::printf("news %s %s the trade panel: list %dx%d, scroll bar %s, room %d, headline column %d, time column %d, "
                "widest time \"%s\" %d px\n",
                qPrintable(size), panel, table->width(), table->height(), table->verticalScrollBar()->isVisible() ? "shown" : "hidden",
                table->viewport()->width(), table->columnWidth(nuvela::NewsListModel::kTitleColumn),
                table->columnWidth(nuvela::NewsListModel::kDateColumn), qPrintable(widest), widestWidth);
}

// The list of all news (a full page of thirty) with the trade panel open under it, at each
// window size.
void photographWithTradePanel(nuvela::NewsView* news) {
    using namespace nuvela;
    QWidget* main = news->window();
    news->articlePanel()->hide();
    news->segment1()->buttons()[kAllNewsTab]->click();
    whenReady("a page of all news", [news] { return news->model()->rowCount() == 30 && news->listSpinner()->isHidden(); },
              [main, news] {
                  ViewManager::getInstance().changeView(kViewTradeToggle);
                  atEachWindowSize(
                      *main, 800,
                      [main, news](const QString& size, std::function<void()> next) {
                          printTimeRoom(news, size, "with");
                          saveWindow(*main, "news-trade-" + size + ".png");
                          if (main->height() > MainWindowController::kMinimumHeight) {
                              next();
                              return;
                          }
                          // The smallest window leaves the list no room beside the panel:
                          // the list there without it.
                          ViewManager::getInstance().changeView(kViewTradeToggle);
                          QTimer::singleShot(800, [main, news, size, next] {
                              printTimeRoom(news, size, "without");
                              saveWindow(*main, "news-" + size + ".png");
                              ViewManager::getInstance().changeView(kViewTradeToggle);
                              next();
                          });
                      },
                      [] { QCoreApplication::exit(0); });
              });
}

void photographArticle(nuvela::NewsView* news) {
    news->doubleClick(0);
    nuvela::NewsArticlePanel* panel = news->articlePanel();
    whenReady("the article", [news, panel] {
        return news->articleFetcher().fetchesRunning() == 0 && !panel->spinner()->isAnimating();
    }, [news] {
        QTimer::singleShot(300, [news] {
            saveScreen("news-article.png");
            photographWithTradePanel(news);
        });
    });
}

// The simulator answers a list within milliseconds, before the spinner's first step: it
// is started here as a list request starts it, in the middle of the page, and photographed
// after a few steps.
void photographSpinner(nuvela::NewsView* news) {
    nuvela::NewsProgressIndicator* spinner = news->listSpinner();
    spinner->move(news->width() / 2 - spinner->width() / 2, news->height() / 2 - spinner->height() / 2);
    spinner->raise();
    spinner->startAnimation();
    QTimer::singleShot(400, [news, spinner] {
        if (QWidget* main = visibleTopLevel(QStringLiteral("MainWindow"))) saveWindow(*main, "news-spinner.png");
        spinner->stopAnimation();
        whenReady("the spinner's fade-out", [spinner] { return spinner->isHidden(); }, [news] { photographArticle(news); });
    });
}

void photographNewsPage() {
    using namespace nuvela;
    ViewManager& manager = ViewManager::getInstance();
    manager.changeView(kViewNews);
    auto* page = dynamic_cast<APNewsView*>(manager.pageOfView(kViewNews));
    if (!page) {
        std::printf("the news page is missing\n");
        QCoreApplication::exit(1);
        return;
    }
    NewsView* news = page->newsView();
    news->segment1()->buttons()[kMetalsTab]->click();
    news->segment2()->buttons()[kCopperSubTab]->click();
    whenReady("the copper headlines", [news] { return news->model()->rowCount() > 0 && news->listSpinner()->isHidden(); },
              [news] {
                  if (QWidget* main = visibleTopLevel(QStringLiteral("MainWindow"))) saveWindow(*main, "news.png");
                  photographSpinner(news);
              });
}

}  // namespace

int main(int argc, char** argv) {
    return nuvela::probe::runLoggedIn(argc, argv, photographNewsPage);
}
