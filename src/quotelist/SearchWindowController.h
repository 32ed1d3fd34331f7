#pragma once
// The keyboard search dialog: a titled, closable window of 360 x 400 in the middle of the
// screen, run modally. Closing it by its close box counts as leaving with no product.
#include "shell/kit/APWindowController.h"

#include <QObject>

class QEventLoop;

namespace nuvela {

class SearchView;


class SearchWindowController : public QObject, public APWindowController {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 400;

    SearchWindowController();
    ~SearchWindowController() override;

    SearchView* searchView() const { return mView; }
    // Shows the window application-modal, fills the search from APData's searchCode and
    // returns when the window has closed.
    void runModal();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SearchView* mView;  // owned by the window
    QEventLoop* mLoop = nullptr;  // the modal run, while it runs
};

}  // namespace nuvela
