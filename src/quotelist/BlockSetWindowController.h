#pragma once
// The own-list editor: a titled, closable window of 800 x 600 in the middle of the
// screen, titled by the strings-table key "blockSetViewTitle", holding a BlockSetView.
//
// Openers call the static runModal: it shows the editor application-modal, keeps the
// application's event loop turning while it is open (pushed quotes still reach the
// pages), and returns when the window has closed: true when the user pressed OK, in
// which case APData's own list holds the edited list and "myself.dat" has been written;
// false after Cancel, Esc or the close box, with the own list and its file untouched.
// A page that shows the own list re-reads APData::arrayMyself() afterwards.
#include "shell/kit/APWindowController.h"

class QWidget;

namespace nuvela {

class BlockSetView;

class BlockSetWindowController : public APWindowController {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;
    static constexpr const char* kWindowName = "BlockSetWindow";

    // The dialog's whole modal run; `opener` (may be null) is the widget it opened from.
    static bool runModal(QWidget* opener);

    BlockSetWindowController();
    ~BlockSetWindowController() override;

    BlockSetView* blockSetView() const { return mView; }
    // Runs this controller's window modally; true when OK ended it.
    bool runModalForWindow(QWidget* opener);

private:
    BlockSetView* mView;  // owned by the window
};

}  // namespace nuvela
