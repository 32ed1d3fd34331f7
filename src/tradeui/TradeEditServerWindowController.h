#pragma once
// The trade server editor: display name, address, port, trade-return port and one of four
// broker back ends. Adding appends a server to the configured list; editing replaces the
// server at its position. OK checks the address and both ports first and refuses, with an
// alert, what no connection could use (an empty return port stands for 2002); a server
// that passes is stored under "user_server" with the list. Application-modal; Cancel and the close box
// change nothing.
#include <QDialog>

#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nuvela {

class TradeEditServerWindowController : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 340;
    static constexpr int kHeight = 250;
    static constexpr const char* kNewPort = "3698";
    static constexpr const char* kReturnPort = "2002";
    static constexpr const char* kHttpPort = "8089";

    // `index`: the position of the server to edit (unused when adding).
    TradeEditServerWindowController(int index, bool isAdd, QWidget* parent = nullptr);

    // True once OK added or replaced a server.
    bool changedList() const { return mChanged; }
    const std::string& jkStr() const { return mJkStr; }

    QLineEdit* serverTextField() const { return mServerTextField; }
    QLineEdit* ipTextField() const { return mIpTextField; }
    QLineEdit* portTextField() const { return mPortTextField; }
    QLineEdit* hbPortTextField() const { return mHbPortTextField; }
    QComboBox* jkComboBox() const { return mJkComboBox; }
    QPushButton* okButton() const { return mOkBt; }
    QPushButton* cancelButton() const { return mCancelBt; }

    void pressOk();
    void pressCancel();

private:
    void initLayout();
    void fill();
    void typeChanged(int selected);

    int mIndex;
    bool mIsAdd;
    bool mChanged = false;
    std::string mJkStr;
    std::optional<std::string> mOldPort;      // the edited server's port text
    std::optional<std::string> mOldProtocol;  // and protocol
    QLabel* mServerNameLabel;
    QLabel* mIpLabel;
    QLabel* mPortLabel;
    QLabel* mRetLabel;
    QLabel* mTradeTypeLabel;
    QLineEdit* mServerTextField;
    QLineEdit* mIpTextField;
    QLineEdit* mPortTextField;
    QLineEdit* mHbPortTextField;
    QComboBox* mJkComboBox;
    QPushButton* mSecureBt;
    QPushButton* mOkBt;
    QPushButton* mCancelBt;
};

}  // namespace nuvela
