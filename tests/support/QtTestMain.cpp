// The entry of every widget test program: one QApplication for the whole run, on the
// offscreen platform, with this thread marked as the GUI thread and posted work run by
// Qt's loop as in the program (GuiThreadPoster). Test programs list this file among their
// sources.
#include "shell/kit/GuiThreadPoster.h"

#include <QApplication>

#include <gtest/gtest.h>

#if defined(NUVELA_TSAN_SUPPRESSIONS)
// Under ThreadSanitizer: what it cannot see inside libraries not built with it (tsan.supp
// says why each entry is no race). A suppressions= in TSAN_OPTIONS replaces the file.
extern "C" const char* __tsan_default_options() { return "suppressions=" NUVELA_TSAN_SUPPRESSIONS; }
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    nuvela::GuiThreadPoster::install();
    const int result = RUN_ALL_TESTS();
    nuvela::GuiThreadPoster::uninstall();
    return result;
}
