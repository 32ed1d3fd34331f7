// The data-detail page photographed on the running simulator: the terminal's real start
// path, its login button pressed once the form is usable, then in the main window the
// first futures product of the catalogue selected, the data-detail page shown and its
// fifteen-minute tab (bars composed from five-minute bars, back-filled) picked. Once the
// rows are in and the back-fill has ended, writes <folder>/data-detail.png and ends the
// program.
//   nuvela-screenshot-detail <folder> [<label> <newest bars>]
// Given a label and how many base bars the tab's first answer held, it photographs instead
// the rows where that answer and the back-fill meet: it prints the rows around the one
// holding the first bar of the first answer, selects that row in the middle of the window
// and writes <folder>/detail-meeting-<label>.png, and writes every row to
// <folder>/detail-rows-<label>.txt (paging-screenshots.sh compares them between servers).
// Run by screenshots.sh and paging-screenshots.sh under a virtual X server.
#include "ProbeSession.h"
#include "quotelist/DetailTableModel.h"
#include "quotelist/DetailView.h"
#include "shell/kit/APTableView.h"
#include "shell/kit/APWindow.h"

#include <QApplication>
#include <QFile>
#include <QItemSelectionModel>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using namespace nuvela::probe;

constexpr int kFifteenMinuteTab = 6;
constexpr int kSettleMs = 1000;  // the page repaints after its rows are in
constexpr int kRowsAround = 2;

QString gLabel;
int gNewestBars = 0;


bool writeRows(const nuvela::DetailTableModel& model, const QString& name) {
    QFile file(folder() + "/" + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    for (int row = 0; row < model.rowCount(); ++row) file.write((detailRowText(model, row) + "\n").c_str());
    return true;
}

// The row holding the first bar of the tab's first answer: where the back-fill's rows meet it.
int meetingRow(const nuvela::DetailView& page) {
    const auto& base = page.baseBars();
    if (gNewestBars <= 0 || base.size() < static_cast<std::size_t>(gNewestBars)) return -1;
    const int64_t meeting = base[base.size() - static_cast<std::size_t>(gNewestBars)]._data().time;
    const auto& rows = std::get<std::vector<nuvela::TKLine>>(page.model()->rows());
    const auto after = std::upper_bound(rows.begin(), rows.end(), meeting,
                                        [](int64_t time, const nuvela::TKLine& row) { return time < row._data().time; });
    return static_cast<int>(after - rows.begin()) - 1;
}

void photographMeeting(QWidget& main, nuvela::DetailView& page) {
    const nuvela::DetailTableModel& model = *page.model();
    const int meeting = meetingRow(page);
    std::printf("15-minute tab (%s): %d rows from %zu base bars; the first answer's first bar is in row %d\n",
                gLabel.toUtf8().constData(), model.rowCount(), page.baseBars().size(), meeting);
    for (int row = std::max(meeting - kRowsAround, 0); row <= std::min(meeting + kRowsAround, model.rowCount() - 1); ++row)
        std::printf("  %s%s\n", detailRowText(model, row).c_str(), row == meeting ? "   <- meets the first answer" : "");
    if (meeting >= 0) {
        const QModelIndex index = model.index(meeting, 0);
        page.tableView()->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        page.tableView()->scrollTo(index, QAbstractItemView::PositionAtCenter);
    }
    QTimer::singleShot(kSettleMs, [&main, &page] {
        const bool saved = saveWindow(main, "detail-meeting-" + gLabel + ".png") &&
                           writeRows(*page.model(), "detail-rows-" + gLabel + ".txt");
        QCoreApplication::exit(saved ? 0 : 1);
    });
}

void photographDetailPage() {
    using namespace nuvela;
    if (!selectFirstFuture()) return;
    DetailView* page = showDataDetailTab(kFifteenMinuteTab);
    if (!page) return;
    whenReady("the fifteen-minute rows and their back-fill",
              [page] { return page->model()->rowCount() > 0 && !page->awaitingHistory(); }, [page] {
        QTimer::singleShot(kSettleMs, [page] {
            QWidget* main = visibleTopLevel(QStringLiteral("MainWindow"));
            if (!main) {
                QCoreApplication::exit(1);
                return;
            }
            if (!gLabel.isEmpty()) {
                photographMeeting(*main, *page);
                return;
            }
            saveWindow(*main, "data-detail.png");
            QCoreApplication::exit(0);
        });
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 3) {
        gLabel = QString::fromLocal8Bit(argv[2]);
        gNewestBars = std::atoi(argv[3]);
    }
    return nuvela::probe::runLoggedIn(argc, argv, photographDetailPage);
}
