// The news page photographed on the running simulator: the terminal's real start path,
// its login button pressed once the form is usable, then in the main window the news page
// shown and its metals tab chosen (the sub-tab row opens) with the copper sub-tab picked.
// Writes <folder>/news.png once the headlines are in, <folder>/news-spinner.png with the
// list's spinner turning, and <folder>/news-article.png with the first headline's article
// open in its panel, then ends the program.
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
#include "shell/ViewManager.h"
#include "shell/kit/APWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace {

using namespace nuvela::probe;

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

void photographArticle(nuvela::NewsView* news) {
    news->doubleClick(0);
    nuvela::NewsArticlePanel* panel = news->articlePanel();
    whenReady("the article", [news, panel] {
        return news->articleFetcher().fetchesRunning() == 0 && !panel->spinner()->isAnimating();
    }, [] {
        QTimer::singleShot(300, [] {
            saveScreen("news-article.png");
            QCoreApplication::exit(0);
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
