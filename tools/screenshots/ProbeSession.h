// The steps every screenshot program of tools/screenshots shares: the folder the pictures
// go to, finding a shown top-level window, polling the event loop until a condition holds,
// photographing a window, and the terminal's real start path up to a logged-in main window.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace nuvela::probe {

// The folder given as the program's first argument ("." without one).
const QString& folder();
void setFolder(int argc, char** argv);

// The top-level widget named so, when it is visible.
QWidget* visibleTopLevel(const QString& objectName);

// Writes the window as the screen shows it (its own rendering where the screen gives
// nothing) to <folder>/<name> and says so on standard output.
bool saveWindow(QWidget& window, const QString& name);

// Polls every 50 ms until `ready` holds, then runs `then`; gives up after `triesLeft`
// looks, saying what never happened, and ends the program with exit code 1.
void whenReady(const char* what, std::function<bool()> ready, std::function<void()> then, int triesLeft = 600);

// Calls `then` once the window named so is visible, then waits `settleMs` more.
void whenVisible(const QString& objectName, int settleMs, std::function<void(QWidget&)> then, int triesLeft = 600);

// Selects the catalogue's first futures product quoted with two decimals (gold: rows of a
// fraction of a tick, labels that must show their decimals); without one, says so and ends
// the program with exit code 1. Returns whether a product is selected.
bool selectFirstTwoDecimalFuture();

// Selects the catalogue's first futures product; without one, says so and ends the
// program with exit code 1. Returns whether a product is selected.
bool selectFirstFuture();

// Runs the terminal, presses the login button once the form is usable, and calls
// `loggedIn` a second after the main window shows. Returns the program's exit code.
int runLoggedIn(int argc, char** argv, std::function<void()> loggedIn);

}  // namespace nuvela::probe
