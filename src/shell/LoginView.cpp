/*
 * Shows the login form and takes the user from start-up through the update check to the login. The
 * constructor prepares the application, builds the form and leaves it disabled while a worker
 * thread runs the check. The answer comes back to the GUI thread and either enables the form or
 * shows an alert whose end quits the application. login() stores what was typed and starts
 * mSequence, and the startup methods then show progress, give the button back after a failure or
 * call mLoggedIn. The shared mAlive flag keeps posted tasks from touching a destroyed view.
 */
#include "shell/LoginView.h"

#include "shell/kit/LocalizedText.h"

#include "foundation/APConfig.h"
#include "foundation/APUtils.h"
#include "foundation/catalogue/APData.h"
#include "platform/MainThread.h"
#include "platform/StringsTable.h"
#include "shell/AppInitializer.h"
#include "shell/Download.h"
#include "shell/kit/APButton.h"
#include "shell/kit/APCheckButton.h"
#include "shell/kit/APImageView.h"
#include "shell/kit/APLabel.h"
#include "shell/kit/APProgressIndicator.h"
#include "shell/kit/APTextFieldFormatter.h"
#include "shell/kit/APWindow.h"
#include "shell/kit/BundleImage.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>

namespace nuvela {

namespace {

QPixmap imageOfKey(const char* key) { return BundleImage::named(localizedText(key)); }

// The status line runs along the foot of the dark picture, below its chart, across the
// whole window so that no message is cut; light text on the dark ground.
const QRect kStatusFrame(40, 290, 633, 30);
const QColor kStatusTextColor(235, 238, 242);

}  // namespace

LoginView::LoginView(const QRect& frame, APWindow* window)
    : APView(frame, window), mWindow(window), mSequence(*this), mAlive(std::make_shared<bool>(true)) {
    // This comes before setup(), which fills the fields from the saved user information that
    // initApp loads. setFormEnabled in turn needs the widgets made by setup() and the loaded
    // configuration.
    AppInitializer::initApp();
    setup();
    mTerminate = [] { QCoreApplication::exit(0); };
    if (mWindow) mWindow->setKeyDownDelegate(this);
    setFormEnabled(false);  // until the update check has answered
    // Posted so that the check starts after the constructor has returned. The task holds its own
    // reference to the flag, which it can still read when the view is gone.
    MainThread::post([alive = mAlive, this] {
        if (*alive) runDownload();
    });
}

LoginView::~LoginView() {
    *mAlive = false;  // the window owns this view and is already going away with it
    // Destroying a joinable std::thread would terminate the process. An answer the worker has
    // already posted finds the flag false and does nothing.
    if (mUpdateThread.joinable()) mUpdateThread.join();  // bounded by the HTTP deadlines
}

void LoginView::setup() {
    auto* background = new APImageView(rect(), this);
    background->setImage(imageOfKey("loginBgName"));

    auto* account = new APLabel(QRect(70, 340, 60, 20), this);
    account->setTextSide(APLabel::kRight);
    account->setText(localizedText("lableAccount"));
    mUser = new QLineEdit(this);
    mUser->setGeometry(140, 340, 100, 20);
    mUser->setPlaceholderText(localizedText("lableAccountTip"));
    auto* password = new APLabel(QRect(255, 340, 60, 20), this);
    password->setTextSide(APLabel::kRight);
    password->setText(localizedText("lablePass"));
    mPwd = new QLineEdit(this);
    mPwd->setGeometry(320, 340, 100, 20);
    mPwd->setEchoMode(QLineEdit::Password);
    mPwd->setPlaceholderText(localizedText("lablePassTip"));
    for (QLineEdit* field : {mUser, mPwd}) {
        auto* formatter = new APTextFieldFormatter(field);
        formatter->setMaximumLength(kMaxFieldLength);
        field->setValidator(formatter);
        field->setInputMethodHints(Qt::ImhLatinOnly);
        connect(field, &QLineEdit::returnPressed, this, [this] { login(); });
    }
    mCheckPwd = new APCheckButton(QRect(440, 340, 100, 30), this);
    mCheckPwd->setText(localizedText("checkRemember"));
    mCheckPwd->setChecked(true);

    const QPixmap loginImage = imageOfKey("loginNormal");
    mLogin = new APButton(QPoint(560, 340), loginImage, this);
    mLogin->setMouseEnteredImage(imageOfKey("loginOver"));
    mLogin->setMouseDownImage(imageOfKey("loginPress"));
    connect(mLogin, &APButton::clicked, this, [this] { login(); });

    const QPixmap closeImage = BundleImage::named(QStringLiteral("close_normal"));
    // Keeps 10 pixels to the right edge whatever the image's size: in a view 700 wide, a 20 pixel
    // image starts at x = 670.
    mClose = new APButton(QPoint(width() - closeImage.width() - 10, 10), closeImage, this);
    mClose->setMouseEnteredImage(BundleImage::named(QStringLiteral("close_press")));
    mClose->setMouseDownImage(BundleImage::named(QStringLiteral("close_press")));
    connect(mClose, &APButton::clicked, this, [this] { exit(); });

    mIndicator = new APProgressIndicator(kStatusFrame, localizedText("loginInfoTip"), this);
    mIndicator->label()->setTextColor(kStatusTextColor);

    mQuit = new QAction(this);
    // On macOS Qt::CTRL stands for the Command key, so the shortcut is Command-Q there.
    mQuit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    mQuit->setShortcutContext(Qt::WindowShortcut);
    connect(mQuit, &QAction::triggered, this, [this] { exit(); });
    addAction(mQuit);

    mUser->setText(QString::fromLatin1(kDefaultUser));
    mPwd->setText(QString::fromLatin1(kDefaultPassword));
    const UserInformation& saved = APData::getInstance().userInfo();
    // Name and password are replaced only as a pair. If either saved value is empty, both defaults
    // stay, so a saved name is not combined with a default password.
    if (!APUtils::isEmptyString(saved.username()) && !APUtils::isEmptyString(saved.password())) {
        mUser->setText(QString::fromStdString(saved.username()));
        mPwd->setText(QString::fromStdString(saved.password()));
    }
}

void LoginView::setFormEnabled(bool enabled) {
    // A login problem in the configuration keeps the button disabled even when the fields are
    // enabled, and login() relies on that state.
    const bool loginPossible = enabled && !APConfig::getInstance().loginProblem();
    mLogin->setEnabled(loginPossible);
    mUser->setEnabled(enabled);
    mPwd->setEnabled(enabled);
    mCheckPwd->setEnabled(enabled);
}

void LoginView::runDownload() {
    // A joinable thread means a check was started and its answer is not handled yet, so a second
    // call starts nothing.
    if (mUpdateThread.joinable()) return;
    const std::string desktop = Download::desktopDirectory();
    mUpdateThread = std::thread([alive = mAlive, this, desktop] {
        const bool downloaded = Download::download(desktop);
        // Widgets may be touched only on the GUI thread, so the worker does nothing but post the
        // result, as its last step.
        MainThread::post([alive, this, downloaded] {
            if (*alive) updateCheckAnswered(downloaded);
        });
    });
}

void LoginView::updateCheckAnswered(bool downloaded) {
    mUpdateRunning = false;
    // The worker has little left to do after posting, so this join hardly waits.
    if (mUpdateThread.joinable()) mUpdateThread.join();
    if (!downloaded) {
        setFormEnabled(true);
        if (const auto problem = APConfig::getInstance().loginProblem())
            mIndicator->showText(QString::fromStdString(*problem));
        return;
    }
    // The form stays disabled on this path, as the only way on is to quit. open() returns at once,
    // so the alert is held in a member to outlive this call.
    mUpdateAlert = std::make_unique<QMessageBox>(QMessageBox::Information, QString(), localizedText("softUpdateTip"),
                                                 QMessageBox::Ok, window());
    mUpdateAlert->setInformativeText(localizedText("softUpdateFinishedTip"));
    mUpdateAlert->setWindowModality(Qt::ApplicationModal);
    connect(mUpdateAlert.get(), &QMessageBox::finished, this, [this] {
        if (mTerminate) mTerminate();
    });
    mUpdateAlert->open();
}

void LoginView::login() {
    // Return in a field and apKeyDown come here without passing through the button, so its enabled
    // state also blocks a login during the update check or while another one runs.
    if (!mLogin->isEnabled()) return;
    UserInformation& info = APData::getInstance().userInfo();
    info.setUsername(mUser->text().toStdString());
    info.setPassword(mPwd->text().toStdString());
    APData::getInstance().saveUserInfo();
    // When the sequence does not start, the button stays enabled and the indicator is left as it
    // was, so the user can try again.
    if (!mSequence.login(info.username(), info.password())) return;
    mLogin->setEnabled(false);
    mIndicator->start();
}

void LoginView::exit() {
    if (mTerminate) mTerminate();
}

void LoginView::apKeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) login();
}

void LoginView::startupProgress(const std::string& textKey) {
    mIndicator->setText(QString::fromStdString(StringsTable::localized(textKey)));
}

void LoginView::startupFailed() {
    mIndicator->showText(mIndicator->label()->text());  // the failure text stays, the spinner goes
    // login() disabled only the button, so the fields need no enabling here.
    mLogin->setEnabled(true);
}

void LoginView::startupDone() {
    mIndicator->stop();
    if (mLoggedIn) mLoggedIn();
}

}  // namespace nuvela
