#pragma once
// The column chooser: a titled, closable window of 500 x 600, centred at the top of the
// screen, titled by the strings-table key "setTitleViewTitle", holding a TitleSetView.
//
// Openers call the static runModal: it shows the chooser application-modal, keeps the
// application's event loop turning while it is open (the price table goes on taking
// pushes), and returns when the window has closed: true after Save, when
// TableHeader::getInstance().arrayShowHeaders() holds the chosen columns in their order
// and the column set file has been written. The price table then rebuilds its columns
// from that list. After Cancel, Esc or the close box it returns false and the column
// model is untouched.
#include "shell/kit/APWindowController.h"

class QWidget;

namespace nuvela {

class TitleSetView;

class TitleSetWindowController : public APWindowController {
public:
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 600;
    static constexpr const char* kWindowName = "TitleSetWindow";

    // The dialog's whole modal run; `opener` (may be null) is the widget it opened from.
    static bool runModal(QWidget* opener);

    TitleSetWindowController();
    ~TitleSetWindowController() override;

    TitleSetView* titleSetView() const { return mView; }
    // Runs this controller's window modally; true when Save ended it.
    bool runModalForWindow(QWidget* opener);

private:
    TitleSetView* mView;  // owned by the window
};

}  // namespace nuvela
