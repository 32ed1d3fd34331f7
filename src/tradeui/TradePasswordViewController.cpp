/*
 * Shows a form for changing the trade password and sends the change to the broker over the current
 * login's client. A press of the button or Return in the last field leads to btnClick, which
 * checks the input, sends one request and empties the fields at once. The reply handler later
 * stores the new password in the trade state and in the client's account, so both must stay in
 * step. The account box gets its entries from the login notification.
 */
#include "tradeui/TradePasswordViewController.h"

#include "platform/MainThread.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "trade/TUserPassword.h"
#include "trade/TradeData.h"
#include "tradeui/TradeAlert.h"
#include "tradeui/TradeNotifications.h"
#include "tradeui/TradeText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace nuvela {

namespace {

constexpr int kLabelX = 30;
constexpr int kLabelWidth = 90;
// 30 + 90 + 10 puts the fields at x 130, right of the captions with a gap of 10.
constexpr int kFieldX = kLabelX + kLabelWidth + 10;
constexpr int kFieldWidth = 180;
constexpr int kRowTop = 8;
constexpr int kRowHeight = 24;
constexpr int kRowStep = 30;

}  // namespace

TradePasswordViewController::TradePasswordViewController(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    initLayout();
    connect(&TradeNotifications::getInstance(), &TradeNotifications::longon, this,
            &TradePasswordViewController::reloadBox);
}

QLineEdit* TradePasswordViewController::passwordField() {
    auto* field = new QLineEdit(this);
    field->setEchoMode(QLineEdit::Password);
    field->setContextMenuPolicy(Qt::NoContextMenu);  // no copying the typed password out
    return field;
}

void TradePasswordViewController::initLayout() {
    // Created in the order of the rows, because Qt's Tab key follows the order of creation.
    mUserCombobox = new QComboBox(this);
    mOldPassField = passwordField();
    mNewPassField = passwordField();
    mAgainPassField = passwordField();
    const std::pair<const char*, QWidget*> rows[] = {{"tradeAccLabel", mUserCombobox},
                                                     {"oldPassLabel", mOldPassField},
                                                     {"newPassLabel", mNewPassField},
                                                     {"newPassConfigLabel", mAgainPassField}};
    int y = kRowTop;
    for (const auto& [key, field] : rows) {
        auto* caption = new QLabel(TradeText::of(key), this);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setGeometry(kLabelX, y, kLabelWidth, kRowHeight);
        field->setGeometry(kFieldX, y, kFieldWidth, kRowHeight);
        y += kRowStep;
    }
    mOkBt = new QPushButton(TradeText::of("btChangePass"), this);
    // Three steps below the first row is y 98, level with the repeated password; x is 130 + 180 +
    // 20 = 330.
    mOkBt->setGeometry(kFieldX + kFieldWidth + 20, kRowTop + 3 * kRowStep, 90, kRowHeight);
    connect(mOkBt, &QPushButton::clicked, this, &TradePasswordViewController::btnClick);
    connect(mAgainPassField, &QLineEdit::returnPressed, this, &TradePasswordViewController::btnClick);
}

void TradePasswordViewController::reloadBox() {
    mUserCombobox->addItem(QString::fromStdString(TradeData::getInstance().tradeUser()));
    // The entry just added is the last one, so the account of the newest login is the one shown.
    mUserCombobox->setCurrentIndex(mUserCombobox->count() - 1);
}

void TradePasswordViewController::clearPasswords() {
    mOldPassField->clear();
    mNewPassField->clear();
    mAgainPassField->clear();
}

void TradePasswordViewController::btnClick() {
    assertGuiThread();
    if (isChanging()) return;  // one change at a time
    // Compared before anything is sent; on a mismatch the fields keep their text, so the user can
    // correct it.
    if (mNewPassField->text() != mAgainPassField->text()) {
        TradeAlert::inform(this, TradeText::of("passConfigTip"));
        return;
    }
    TradeData& state = TradeData::getInstance();
    const std::shared_ptr<Vesk3Client> client = state.client();
    // Without a login or a client nothing is sent and the typed text stays.
    if (!state.isLogin() || !client) return;
    std::string newPassword = mNewPassField->text().toStdString();
    auto change = std::make_shared<TUserPassword>();
    change->setReqUser(state.tradeUser());
    change->setReqPassword(state.tradePassword());
    change->setReqNewPassword(newPassword);
    change->setReqLType('2');
    // Held weakly so that a waiting reply handler does not itself keep a client alive after its
    // login has ended.
    const std::weak_ptr<Vesk3Client> sentOn = client;
    mRequests.send<TUserPassword>(client, change,
                                  [this, sentOn, newPassword](TUserPassword& answered, Vesk3Context&) {
                                      // Without success the stored password stays as it is, since
                                      // the broker still expects it.
                                      if (!answered.respIsSuccess()) return;
                                      TradeData& trade = TradeData::getInstance();
                                      const auto login = sentOn.lock();
                                      // Only the login the change was made for takes the new password.
                                      if (login && trade.client() == login) {
                                          // The next change reads its current password from here,
                                          // so a second one in the same login sends the password
                                          // set by the first.
                                          trade.setTradePassword(newPassword);
                                          if (const auto account = login->getAccount()) {
                                              // The account is copied and replaced rather than
                                              // changed in place, so other holders of the old
                                              // object never see it change under them.
                                              auto renewed = std::make_shared<Vesk3Account>(*account);
                                              renewed->set_password(newPassword);
                                              login->set_account(std::move(renewed));
                                          }
                                      }
                                      // Also told when another login has taken over meanwhile,
                                      // because the broker did accept the change.
                                      TradeAlert::inform(this, TradeText::of("passChangeOk"));
                                  });
    // Runs right after sending, before the reply is handled; the handler works from its own copy
    // of the new password. After a refused change the user has to type everything again.
    clearPasswords();
}

}  // namespace nuvela
