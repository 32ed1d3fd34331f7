#pragma once
// The login form and the start-up driver. Building it runs the one-time start-up
// preparation, then the form; the update check starts from the event loop once the window
// is up, off the GUI thread, with the form disabled until it answers. The login button (or
// Return) saves the user name and password and starts the start-up sequence; its progress
// shows in the indicator, a failure stops the spinner, leaves its text and re-enables the
// button, and the end of it calls the logged-in handler once. Ctrl+Q and the close box
// end the program, as in the main window.
#include "shell/StartupSequence.h"
#include "shell/kit/APView.h"
#include "shell/kit/KeyDownDelegate.h"

#include <functional>
#include <memory>
#include <thread>

class QAction;
class QLineEdit;
class QMessageBox;

namespace nuvela {

class APButton;
class APCheckButton;
class APProgressIndicator;
class APWindow;

class LoginView : public APView, public KeyDownDelegate, public StartupSequence::Observer {
    Q_OBJECT
public:
    static constexpr const char* kDefaultUser = "nvu";
    static constexpr const char* kDefaultPassword = "739164";
    static constexpr int kMaxFieldLength = 30;

    LoginView(const QRect& frame, APWindow* window);
    ~LoginView() override;

    void setLoggedInHandler(std::function<void()> handler) { mLoggedIn = std::move(handler); }
    void setTerminateHandler(std::function<void()> handler) { mTerminate = std::move(handler); }

    void login();
    void exit();
    void runDownload();

    void apKeyDown(QKeyEvent* event) override;
    void apCancelOperation() override {}

    void startupProgress(const std::string& textKey) override;
    void startupFailed() override;
    void startupDone() override;

    QLineEdit* userField() const { return mUser; }
    QLineEdit* passwordField() const { return mPwd; }
    APButton* loginButton() const { return mLogin; }
    APProgressIndicator* indicator() const { return mIndicator; }
    APButton* closeButton() const { return mClose; }
    QAction* quitAction() const { return mQuit; }
    const StartupSequence& sequence() const { return mSequence; }
    bool updateCheckRunning() const { return mUpdateRunning; }
    QMessageBox* updateAlert() const { return mUpdateAlert.get(); }

private:
    void setup();
    void setFormEnabled(bool enabled);
    void updateCheckAnswered(bool downloaded);

    APWindow* mWindow;  // not owned
    QLineEdit* mUser = nullptr;         // the widgets are owned by this view
    QLineEdit* mPwd = nullptr;
    APCheckButton* mCheckPwd = nullptr;
    APProgressIndicator* mIndicator = nullptr;
    APButton* mLogin = nullptr;
    APButton* mClose = nullptr;
    QAction* mQuit = nullptr;
    StartupSequence mSequence;
    std::function<void()> mLoggedIn;
    std::function<void()> mTerminate;
    std::thread mUpdateThread;
    bool mUpdateRunning = true;  // from creation until the check has answered
    std::unique_ptr<QMessageBox> mUpdateAlert;
    std::shared_ptr<bool> mAlive;  // GUI thread only: false once the view is gone
};

}  // namespace nuvela
