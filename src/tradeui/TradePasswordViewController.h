#pragma once
// The password page of the trade panel: the trade account of the login in force, the old
// password (not read), the new password twice, and the change button. The change goes to
// the broker with the password of the login; once the broker confirms it, the new password
// is the login's password for every later request: the trade state takes it, and the
// login's client gets a new copy of its account carrying it (an exchange already on its way
// keeps the account it started with). Two different new passwords, or no login in force,
// send nothing. The password fields are emptied once their text is sent. The account list
// gains the account of each remembered login ("Notification_Longon").
// GUI thread only.
#include "tradeui/TradeRequestTracker.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nuvela {

class TradePasswordViewController : public QWidget {
    Q_OBJECT
public:
    explicit TradePasswordViewController(const QRect& frame, QWidget* parent = nullptr);

    // The change button.
    void btnClick();
    // A remembered login: its account joins the list and is chosen.
    void reloadBox();

    QComboBox* userCombobox() const { return mUserCombobox; }
    QLineEdit* oldPassField() const { return mOldPassField; }
    QLineEdit* newPassField() const { return mNewPassField; }
    QLineEdit* againPassField() const { return mAgainPassField; }
    QPushButton* okButton() const { return mOkBt; }
    bool isChanging() const { return mRequests.outstandingCount() > 0; }

private:
    void initLayout();
    QLineEdit* passwordField();
    void clearPasswords();

    QComboBox* mUserCombobox;
    QLineEdit* mOldPassField;
    QLineEdit* mNewPassField;
    QLineEdit* mAgainPassField;
    QPushButton* mOkBt;
    TradeRequestTracker mRequests;
};

}  // namespace nuvela
