// The steps every screenshot program of tools/screenshots shares: the folder the pictures
// go to, finding a shown top-level window, polling the event loop until a condition holds,
// photographing a window, and the terminal's real start path up to a logged-in main window.
#pragma once

#include <QSize>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QMessageBox;
class QRect;
class QWidget;

namespace nuvela {
class DetailTableModel;
class DetailView;
class TradeOrderWindowController;
}

namespace nuvela::probe {

// The folder given as the program's first argument ("." without one).
const QString& folder();
void setFolder(int argc, char** argv);

// The top-level widget named so, when it is visible.
QWidget* visibleTopLevel(const QString& objectName);

// Writes the window as the screen shows it (its own rendering where the screen gives
// nothing or holds only part of it) to <folder>/<name> and says so on standard output.
bool saveWindow(QWidget& window, const QString& name);
// Writes the window with another top-level window over it (a dialog), both as they are
// placed, to <folder>/<name>: the screen's picture of the two, or their own renderings
// where the screen holds only part of them. Says so on standard output.
bool saveWindowWith(QWidget& window, QWidget& over, const QString& name);
// Writes that part of the screen to <folder>/<name> and says so on standard output.
bool saveRegion(const QRect& region, const QString& name);

// The alert box shown, if any.
QMessageBox* visibleAlert();
// Once an alert box shows (looked for every 50 ms, `triesLeft` times, else said on standard
// output), waits 400 ms, writes `window` with the box over it as `shot` when both are
// given, and presses the box's button titled so.
void answerAlert(const QString& button, QWidget* window = nullptr, const QString& shot = {}, int triesLeft = 200);

// Inside the trade login dialog's modal run: chooses the first server whose name holds
// `server`, types the user and "demo-password" and presses login. False, with the dialog
// cancelled where there is one, when the dialog or such a server is missing.
bool logInToTradeServer(const QString& server, const QString& user);

// Shows the trade page, runs its login dialog (modal) for the simulator's hs broker over
// HTTP, its trade-return push at NUVELA_SHOTS_TRADE_RETURN_PORT when that is set, and then
// `loggedIn`; says so and ends the program with exit code 1 when no login is in force.
void logInToSimulatedHs(std::function<void()> loggedIn);

// The main window's sizes a layout is looked at in: a large screen, a small one and the
// window's minimum. Resizes `main` to each in turn, waits `settleMs`, and calls `shot` with
// the size's name ("1600x1000") and the step that goes on to the next size; after the last
// one the window takes its former frame again and `then` runs.
void atEachWindowSize(QWidget& main, int settleMs, std::function<void(const QString& size, std::function<void()> next)> shot,
                      std::function<void()> then);

// Polls every 50 ms until `ready` holds, then runs `then`; gives up after `triesLeft`
// looks, saying what never happened, and ends the program with exit code 1.
void whenReady(const char* what, std::function<bool()> ready, std::function<void()> then, int triesLeft = 600);

// The window set to each of `sizes` in turn: half a second after each resize `arrange` runs,
// and 300 ms later `report`, then the window is written to <folder>/<stem>-<w>x<h>.png; after
// the last, `then`. Ends the program with exit code 1 when a picture cannot be written.
void photographAtSizes(QWidget& window, std::vector<QSize> sizes, const QString& stem, std::function<void()> arrange,
                       std::function<void()> report, std::function<void()> then);

// Calls `then` once the window named so is visible, then waits `settleMs` more.
void whenVisible(const QString& objectName, int settleMs, std::function<void(QWidget&)> then, int triesLeft = 600);

// Selects the catalogue's first futures product quoted with two decimals (gold: rows of a
// fraction of a tick, labels that must show their decimals); without one, says so and ends
// the program with exit code 1. Returns whether a product is selected.
bool selectFirstTwoDecimalFuture();

// Selects the catalogue's first futures product; without one, says so and ends the
// program with exit code 1. Returns whether a product is selected.
bool selectFirstFuture();

// Shows the data-detail page and picks its tab `tab` there; without the page, says so and
// ends the program with exit code 1 (null).
DetailView* showDataDetailTab(int tab);

// The order window on screen; without one, says so and ends the program with exit code 1
// (null).
TradeOrderWindowController* orderWindow();

// In the order window: chooses the first tradable product, and once its quote came puts its
// ask and one lot in the ticket (kept open after an order when `keepOpen`) and calls `then`.
// Without tradable products the window is closed.
void fillTicket(TradeOrderWindowController* window, bool keepOpen, std::function<void()> then);

// A row of the data-detail page's table as it shows it, its cells apart by blanks.
std::string detailRowText(const DetailTableModel& model, int row);

// Runs the terminal, presses the login button once the form is usable, and calls
// `loggedIn` a second after the main window shows. Returns the program's exit code.
int runLoggedIn(int argc, char** argv, std::function<void()> loggedIn);

}  // namespace nuvela::probe
