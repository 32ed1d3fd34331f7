#pragma once
// The modal run of a selection dialog: the window is shown application-modal (above the
// opener's window when one is given) and a local event loop turns until the window
// closes, however it closes. The loop keeps the application's events flowing, so pushed
// quotes still reach the pages behind the dialog.
#include <QObject>
#include <QPointer>

class QEventLoop;
class QWidget;

namespace nuvela {

class APWindow;

class DialogModalLoop : public QObject {
    Q_OBJECT
public:
    explicit DialogModalLoop(APWindow* window);
    ~DialogModalLoop() override;

    // Returns when the window has closed (at once when it closes while being shown); the
    // opener's window is then the active one again.
    void run(QWidget* opener);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<APWindow> mWindow;
    QEventLoop* mLoop = nullptr;  // while it runs
};

}  // namespace nuvela
