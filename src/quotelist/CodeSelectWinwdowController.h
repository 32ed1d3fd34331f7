#pragma once
// The code selector: a titled, closable window of 800 x 600 in the middle of the screen,
// titled by the strings-table key "selectQuoter", holding a CodeSelectView.
//
// Openers call the static runModal: it shows the selector application-modal, keeps the
// application's event loop turning while it is open, and returns when the window has
// closed: true when the user chose (OK, Return or a double click on a product). The
// chosen products are then in APData::codeSelectArray(), in list order (possibly none);
// after Cancel, Esc or the close box it is empty. The selector never changes the own
// list: adding the chosen products, and saving the own list, is the opener's part.
#include "shell/kit/APWindowController.h"

class QWidget;

namespace nuvela {

class CodeSelectView;

class CodeSelectWinwdowController : public APWindowController {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;
    static constexpr const char* kWindowName = "CodeSelectWindow";

    // The dialog's whole modal run; `opener` (may be null) is the widget it opened from.
    static bool runModal(QWidget* opener);

    CodeSelectWinwdowController();
    ~CodeSelectWinwdowController() override;

    CodeSelectView* codeSelectView() const { return mView; }
    // Runs this controller's window modally; true when a choice ended it.
    bool runModalForWindow(QWidget* opener);

private:
    CodeSelectView* mView;  // owned by the window
};

}  // namespace nuvela
