// The data-detail page photographed on the running simulator: the terminal's real start
// path, its login button pressed once the form is usable, then in the main window the
// first futures product of the catalogue selected, the data-detail page shown and its
// fifteen-minute tab (bars composed from five-minute bars, back-filled) picked. Writes
// <folder>/data-detail.png once the rows are in and ends the program.
// Run by screenshots.sh under a virtual X server.
#include "ProbeSession.h"
#include "quotelist/DetailTableModel.h"
#include "quotelist/DetailView.h"
#include "shell/kit/APWindow.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace {

using namespace nuvela::probe;

constexpr int kFifteenMinuteTab = 6;

void photographDetailPage() {
    using namespace nuvela;
    if (!selectFirstFuture()) return;
    DetailView* page = showDataDetailTab(kFifteenMinuteTab);
    if (!page) return;
    whenReady("the fifteen-minute rows", [page] { return page->model()->rowCount() > 0; }, [] {
        // The back-fill answer follows the first; give it time to land before the picture.
        QTimer::singleShot(1500, [] {
            if (QWidget* main = visibleTopLevel(QStringLiteral("MainWindow"))) saveWindow(*main, "data-detail.png");
            QCoreApplication::exit(0);
        });
    });
}

}  // namespace

int main(int argc, char** argv) {
    return nuvela::probe::runLoggedIn(argc, argv, photographDetailPage);
}
