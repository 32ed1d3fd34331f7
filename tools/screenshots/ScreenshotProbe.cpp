// The terminal's real start path photographed: the login window once it is up, then,
// after pressing its login button against the running simulator, the main window once it
// has opened, then the price table once its prices are live, at a moment when a pushed
// cell is enlarged, then the keyboard search after typing "zsyh" in the main window (the
// initials a trader says for 招商银行, whose stored letters are "zsyx"), then the search
// for "index" over the main window at 1600x1000, 800x600 and 500x300 (the index futures
// listed). Writes <folder>/login.png, <folder>/main.png, <folder>/price-table.png,
// <folder>/keyboard-search.png and <folder>/keyboard-search-index-<size>.png and ends the
// program. Run by screenshots.sh under a virtual X server.
//
// With NUVELA_SHOTS_SIM_PID naming the simulator's process it also photographs what needs
// the market to stop answering for a moment (the simulator is paused with SIGSTOP and
// resumed with SIGCONT): the login window while logging in (<folder>/login-busy.png), and
// the main window after its futures connection was cut, with the warning in the title bar
// (<folder>/connection-lost.png); it then waits for the warning to go with the next
// logon. With NUVELA_SHOTS_KILL_SIM=1 as well, it ends the simulator instead and
// photographs the warning for both connections (<folder>/connection-killed.png).
// With NUVELA_SHOTS_REFUSED=1 it only presses the login button of a bundle whose
// boot server refuses connections and photographs the failure (<folder>/login-refused.png).
#include "ProbeSession.h"
#include "platform/StringsTable.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3SocketConnection.h"
#include "quote/session/NetClient.h"
#include "quotelist/PriceTableModel.h"
#include "quotelist/PriceTableView.h"
#include "quotelist/SearchResultModel.h"
#include "quotelist/SearchView.h"
#include "shell/LoginView.h"
#include "shell/LoginWindowController.h"
#include "shell/MainView.h"
#include "shell/Terminal.h"
#include "shell/ViewManager.h"
#include "shell/kit/APButton.h"
#include "shell/kit/APLabel.h"
#include "shell/kit/APProgressIndicator.h"
#include "shell/kit/APWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <sys/types.h>

namespace {

using namespace nuvela::probe;

pid_t simulatorPid() {
    const char* pid = std::getenv("NUVELA_SHOTS_SIM_PID");
    return pid ? static_cast<pid_t>(std::atoi(pid)) : 0;
}

void pauseSimulator(bool paused) {
    if (const pid_t pid = simulatorPid(); pid > 0) ::kill(pid, paused ? SIGSTOP : SIGCONT);
}

// Photographs the main window as soon as a cell of the price table is enlarged, once
// quotes have arrived; gives up after about ten seconds and takes it as it is.
void whenPriceTableFlashes(QWidget& main, std::function<void()> then, int triesLeft = 2000) {
    nuvela::PriceTableView* table = nuvela::ViewManager::getInstance().priceTable();
    const bool live = table && table->model().records().recordCount() > 0;
    if ((live && table->model().flash().flashingCount() > 0) || triesLeft == 0) {
        if (triesLeft == 0) std::printf("no enlarged cell seen\n");
        main.repaint();
        saveWindow(main, "price-table.png");
        then();
        return;
    }
    QTimer::singleShot(5, [&main, then, triesLeft] { whenPriceTableFlashes(main, then, triesLeft - 1); });
}

// Opens the keyboard search with `typed` as a trader does in the main window: the first
// letter reaches the main window, the rest the search's input. Runs `listed` with the
// search window once its list names a product, from inside its modal run.
void searchFor(QWidget& main, const QString& typed, std::function<void(QWidget& window, nuvela::SearchView& search)> listed) {
    whenVisible(QStringLiteral("SearchWindow"), 200, [typed, listed](QWidget& window) {
        auto* search = window.findChild<nuvela::SearchView*>();
        QTest::keyClicks(search->input(), typed.mid(1));
        whenReady("a product found", [search] { return search->model().rowCount() > 0; },
                  [&window, search, listed] { QTimer::singleShot(300, [&window, search, listed] { listed(window, *search); }); });
    });
    // The search runs modally from the key's own handling, so the key is posted: the steps
    // above run inside that modal run.
    const QString first = typed.left(1);
    const auto key = static_cast<Qt::Key>(first.toUpper().at(0).unicode());
    QCoreApplication::postEvent(&main, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, first));
    QCoreApplication::postEvent(&main, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, first));
}

// Leaves the search with Esc and goes on once it has closed.
void leaveSearch(nuvela::SearchView& search, std::function<void()> then) {
    QTest::keyClick(search.input(), Qt::Key_Escape);
    whenReady("the search to close", [] { return visibleTopLevel(QStringLiteral("SearchWindow")) == nullptr; }, then);
}

// The index futures the search lists for "index" (中证1000, 中证500 and 沪深300 by their
// English names), at each window size: the main window with the search over it
// (keyboard-search-index-<size>.png), and the room each name and English name needs and has.
void photographIndexFutureSearch(QWidget& main, std::function<void()> then) {
    atEachWindowSize(
        main, 500,
        [&main](const QString& size, std::function<void()> next) {
            searchFor(main, QStringLiteral("index"), [&main, size, next](QWidget& window, nuvela::SearchView& search) {
                window.repaint();
                saveWindowWith(main, window, "keyboard-search-index-" + size + ".png");
                const QTableView* table = search.tableView();
                const QFontMetrics metrics(table->font());
                std::printf("search at %s: list room %d, columns", qPrintable(size), table->viewport()->width());
                for (int column = 0; column < nuvela::SearchResultModel::kColumnCount; ++column)
                    std::printf(" %d", table->columnWidth(column));
                std::printf("\n");
                for (const auto& product : search.model().products()) {
                    const auto width = [&metrics](const std::string& text) {
                        return metrics.horizontalAdvance(QString::fromStdString(text));
                    };
                    std::printf("  %s %s: name %d px in a column of %d, %s %d px in %d\n", product->Alias().c_str(),
                                product->Name().c_str(), width(product->Name()), table->columnWidth(2),
                                product->Alias2().c_str(), width(product->Alias2()), table->columnWidth(1));
                }
                leaveSearch(search, next);
            });
        },
        then);
}

// Types "zsyh" as a trader does in the main window: the first letter opens the keyboard
// search, the rest goes into its input. Photographs the search with its list once it
// names a product (keyboard-search.png), leaves it with Esc and goes on once it has closed.
void photographKeyboardSearch(QWidget& main, std::function<void()> then) {
    searchFor(main, QStringLiteral("zsyh"), [then](QWidget& window, nuvela::SearchView& search) {
        window.repaint();
        saveWindow(window, "keyboard-search.png");
        for (const auto& product : search.model().products()) {
            std::printf("found for %s: %s %s\n", qPrintable(search.input()->text()), product->Alias().c_str(),
                        product->Name().c_str());
        }
        leaveSearch(search, then);
    });
}

// Cuts the futures long connection while the simulator is paused, so that the next logon
// cannot succeed yet: the title bar warns, and is photographed. Then the simulator goes
// on and the warning must go with the next good logon.
void photographLostConnection(QWidget& main) {
    auto* view = main.findChild<nuvela::MainView*>();
    const auto client = nuvela::NetClient::getInstance().netClient();
    const auto master = client ? client->getMasterContext() : nullptr;
    const auto connection = master ? master->getConnection() : nullptr;
    if (!view || !connection) {
        std::printf("no futures long connection to cut\n");
        QCoreApplication::exit(1);
        return;
    }
    pauseSimulator(true);
    connection->close();
    nuvela::APLabel* warning = view->connectionWarning();
    whenReady("the connection warning", [warning] { return warning->isVisible(); }, [&main, warning] {
        QTimer::singleShot(500, [&main, warning] {
            main.repaint();
            saveWindow(main, "connection-lost.png");
            std::printf("warning: %s\n", qPrintable(warning->text()));
            pauseSimulator(false);
            whenReady("the warning's end after the next logon", [warning] { return !warning->isVisible(); }, [] {
                std::printf("the warning went with the next good logon\n");
                QCoreApplication::exit(0);
            });
        });
    });
}

// Ends the simulator: both long connections are lost and no logon can follow. The title
// bar names both, each with the exchange time its prices froze (connection-killed.png).
void photographKilledSimulator(QWidget& main) {
    auto* view = main.findChild<nuvela::MainView*>();
    if (!view || ::kill(simulatorPid(), SIGTERM) != 0) {
        std::printf("no simulator to end\n");
        QCoreApplication::exit(1);
        return;
    }
    nuvela::APLabel* warning = view->connectionWarning();
    const QString stockDown = QString::fromStdString(nuvela::StringsTable::localized("stockLinkDown"));
    whenReady("both connections' warnings", [warning, stockDown] { return warning->isVisible() && warning->text().contains(stockDown); },
              [&main, warning] {
                  QTimer::singleShot(500, [&main, warning] {
                      main.repaint();
                      saveWindow(main, "connection-killed.png");
                      std::printf("warning: %s\n", qPrintable(warning->text()));
                      QCoreApplication::exit(warning->text().isEmpty() ? 1 : 0);
                  });
              });
}

void photographRefusedLogin(nuvela::LoginView* login, QWidget& loginWindow) {
    const QString failed = QString::fromStdString(nuvela::StringsTable::localized("loginFailedTip"));
    whenReady("a usable login form", [login] { return login->loginButton()->isEnabled(); }, [=, &loginWindow] {
        login->loginButton()->click();
        whenReady("the failure", [=] { return login->loginButton()->isEnabled() && login->indicator()->label()->text() == failed; },
                  [&loginWindow] {
                      QTimer::singleShot(300, [&loginWindow] {
                          saveWindow(loginWindow, "login-refused.png");
                          QCoreApplication::exit(0);
                      });
                  });
    });
}

}  // namespace

int main(int argc, char** argv) {
    nuvela::probe::setFolder(argc, argv);
    const bool refused = std::getenv("NUVELA_SHOTS_REFUSED") != nullptr;
    return nuvela::runTerminal(argc, argv, [refused](QWidget& loginWindow) {
        auto* login = loginWindow.findChild<nuvela::LoginView*>();
        if (refused) {
            photographRefusedLogin(login, loginWindow);
            return;
        }
        QTimer::singleShot(800, [login, &loginWindow] {
            saveWindow(loginWindow, "login.png");
            // The form is usable once the update check has answered.
            whenReady("a usable login form", [login] { return login->loginButton()->isEnabled(); },
                      [login, &loginWindow] {
                          // A paused market holds the login in progress long enough to be seen.
                          pauseSimulator(true);
                          login->loginButton()->click();
                          if (simulatorPid() > 0) {
                              QTimer::singleShot(700, [&loginWindow] {
                                  saveWindow(loginWindow, "login-busy.png");
                                  pauseSimulator(false);
                              });
                          }
                      });
            whenVisible(QStringLiteral("MainWindow"), 1500, [](QWidget& main) {
                saveWindow(main, "main.png");
                whenPriceTableFlashes(main, [&main] {
                    photographKeyboardSearch(main, [&main] {
                        photographIndexFutureSearch(main, [&main] {
                            if (simulatorPid() > 0 && std::getenv("NUVELA_SHOTS_KILL_SIM") != nullptr) {
                                photographKilledSimulator(main);
                            } else if (simulatorPid() > 0) {
                                photographLostConnection(main);
                            } else {
                                QCoreApplication::exit(0);
                            }
                        });
                    });
                });
            });
        });
    });
}
