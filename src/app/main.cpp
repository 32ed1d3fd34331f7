// The terminal's entry: everything happens in the login window and the main window.
#include "shell/Terminal.h"

int main(int argc, char** argv) { return nuvela::runTerminal(argc, argv); }
