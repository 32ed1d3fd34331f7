#pragma once
// The keyboard search dialog: a titled, closable window of 360 x 400 in the middle of the
// screen, run modally. What is typed while it runs goes to its input, also the keys the
// window system still hands the opener's window while the dialog opens. Closing it by its
// close box counts as leaving with no product.
#include "shell/kit/APWindowController.h"

#include <QObject>

class QEventLoop;
class QWidget;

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
    // Shows the window modal (over the opener's window when one is given), fills the search
    // from APData's searchCode and returns when the window has closed.
    void runModal(QWidget* opener = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SearchView* mView;  // owned by the window
    QEventLoop* mLoop = nullptr;  // the modal run, while it runs
};

}  // namespace nuvela
