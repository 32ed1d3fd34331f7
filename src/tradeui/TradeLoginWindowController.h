#pragma once
// The trade login dialog: one of the configured trade servers, the trade account and
// password, and whether the account and server are remembered. Login builds the account
// from the chosen server, takes the login into the trade state with a new client (not
// yet logged in) and sends the login request; after a success, and only then, it asks for
// the broker's tradable codes, stores them and closes. A refusal or a transport failure
// clears the trade state and leaves the dialog open for another try. A refusal shows the
// fixed failure text, which asks to check the account and password, and the broker's own
// reason under it; a failure with no broker's answer (the server unreachable, silent past
// the deadline, the connection cut) says that instead, with a hint at the network and the
// server's address, never at the password.
//
// While a login is in flight the login button is disabled; Cancel and the close box
// forget the requests in flight (their answers are dropped) and end a login that had not
// been accepted yet. The password field is emptied once its text is sent and when the
// dialog closes, and the password is never written anywhere but the trade state in memory.
// Application-modal (QDialog::exec); GUI thread only.
#include "foundation/TradeSite.h"
#include "tradeui/TradeRequestTracker.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nuvela {

class APSpinner;
class TradeServerWindowController;
class TFindCode;
class TUserTradeLogin;

class TradeLoginWindowController : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 250;
    static constexpr int kTradeReturnPort = 2002;

    enum class Phase { Idle, LoggingIn, LoadingCodes };

    explicit TradeLoginWindowController(QWidget* parent = nullptr);
    ~TradeLoginWindowController() override;

    void initLayout();

    std::shared_ptr<TradeSite> currentSite() const { return mCurrentSite; }
    bool isSave() const { return mIsSave; }
    Phase phase() const { return mPhase; }

    QComboBox* serverBox() const { return mServerBox; }
    QLineEdit* nameField() const { return mNameField; }
    QLineEdit* passField() const { return mPassField; }
    QLabel* textField() const { return mTextField; }
    // Under the status line after a refused login: the broker's own reason, as it came.
    QLabel* reasonField() const { return mReasonField; }
    QCheckBox* saveButton() const { return mSaveBt; }
    QPushButton* loginButton() const { return mLoginBt; }
    QPushButton* cancelButton() const { return mCancelBt; }
    QPushButton* optionButton() const { return mOptionBt; }
    APSpinner* progress() const { return mProgress; }
    // The server list, once the server button made it.
    TradeServerWindowController* server() const { return mServer; }

    void pressLogin();
    void pressCancel();
    void pressServer();

    // Cancel, Esc and the close box all end here.
    void reject() override;

private:
    void load();
    void fillServerBox();
    void selectCurrentSiteEntry();
    void serverSelectionChanged(int selected);
    void saveToggled(bool checked);
    void applyLoginAnswer(TUserTradeLogin& login);
    void applyCodeTableAnswer(TFindCode& codes);
    void netRequest();
    void showStatus(const char* key);
    void showStatus(const QString& text);
    void showReason(const QString& reply);
    void stopSpinner();
    // Ends the modal session (Cancel, the close box, a finished login): what is in flight
    // is dropped, a login not yet accepted ends, the password field is emptied.
    void endSession(bool loggedIn);

    std::shared_ptr<TradeSite> mCurrentSite;
    bool mIsSave = false;
    bool mFailedOnce = false;  // the status line stays red after a failure
    Phase mPhase = Phase::Idle;
    TradeRequestTracker mRequests;

    QComboBox* mServerBox;
    QLineEdit* mNameField;
    QLineEdit* mPassField;
    QLabel* mTextField;
    QLabel* mReasonField;
    QPushButton* mOptionBt;
    QPushButton* mLoginBt;
    QPushButton* mCancelBt;
    QCheckBox* mSaveBt;
    QLabel* mServerLabel;
    QLabel* mUserNameLabel;
    QLabel* mPassLabel;
    APSpinner* mProgress;
    TradeServerWindowController* mServer = nullptr;  // a child of this dialog
};

}  // namespace nuvela
