/*
 * Takes the user from a filled-in form to a running trade session. pressLogin checks the chosen
 * site, puts a new client into TradeData and sends the login; applyLoginAnswer either undoes that
 * or marks the session logged in and calls netRequest, whose answer closes the dialog in
 * applyCodeTableAnswer. mPhase follows these steps and tells endSession whether a cancelled login
 * has to be cleared from TradeData. mCurrentSite is the site the next login uses, set from the
 * store, the server box or the server window. mIsSave holds the opposite of the checkbox: false
 * means that account and site are remembered.
 */
#include "tradeui/TradeLoginWindowController.h"

#include "platform/MainThread.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "shell/kit/APSpinner.h"
#include "trade/TFindCode.h"
#include "trade/TUserTradeLogin.h"
#include "trade/TradeData.h"
#include "tradeui/TradeAlert.h"
#include "tradeui/TradeNotifications.h"
#include "tradeui/TradeServerStore.h"
#include "tradeui/TradeServerWindowController.h"
#include "tradeui/TradeSiteCheck.h"
#include "tradeui/TradeText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace nuvela {

namespace {

// A missing key and a value of another type both give nullopt, so load falls back to its default
// instead of failing in std::get.
std::optional<int64_t> storedNumber(const char* key) {
    const auto value = TradeData::getInstance().exportWithObjectForKey(key);
    if (value && std::holds_alternative<int64_t>(*value)) return std::get<int64_t>(*value);
    return std::nullopt;
}

std::optional<std::string> storedText(const char* key) {
    const auto value = TradeData::getInstance().exportWithObjectForKey(key);
    if (value && std::holds_alternative<std::string>(*value)) return std::get<std::string>(*value);
    return std::nullopt;
}

// The caller gets a copy of its own, so a change to mCurrentSite does not reach the stored value.
std::shared_ptr<TradeSite> storedSite() {
    const auto value = TradeData::getInstance().exportWithObjectForKey(TradeData::kUserTradeSite);
    if (value && std::holds_alternative<TradeSite>(*value)) return std::make_shared<TradeSite>(std::get<TradeSite>(*value));
    return nullptr;
}

}  // namespace

TradeLoginWindowController::TradeLoginWindowController(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TradeLoginWindowController"));
    setFixedSize(kWidth, kHeight);
    // Fields start at 108 and end at 384, which leaves 16 of the 400 free, as on the left. The
    // server row splits the same 276 into box, gap and button: 188 + 8 + 80.
    const auto caption = [this](int y) {
        auto* label = new QLabel(this);
        label->setGeometry(16, y, 84, 26);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    mServerLabel = caption(20);
    mServerBox = new QComboBox(this);
    mServerBox->setGeometry(108, 20, 188, 26);
    mOptionBt = new QPushButton(this);
    mOptionBt->setGeometry(304, 20, 80, 26);
    // Buttons in a QDialog are auto-default, so with the focus here Enter would press this one.
    // Turned off here and for Cancel, Enter stays with the login button.
    mOptionBt->setAutoDefault(false);
    mUserNameLabel = caption(58);
    mNameField = new QLineEdit(this);
    mNameField->setGeometry(108, 58, 276, 26);
    mPassLabel = caption(96);
    mPassField = new QLineEdit(this);
    mPassField->setGeometry(108, 96, 276, 26);
    mPassField->setEchoMode(QLineEdit::Password);
    mSaveBt = new QCheckBox(this);
    mSaveBt->setGeometry(108, 130, 276, 24);
    mProgress = new APSpinner(this);
    mProgress->setGeometry(16, 164, 20, 20);
    mProgress->hide();
    mTextField = new QLabel(this);
    mTextField->setGeometry(42, 162, 342, 24);
    mTextField->setTextFormat(Qt::PlainText);
    mReasonField = new QLabel(this);
    mReasonField->setGeometry(42, 184, 342, 18);
    // The label shows the broker's own words; as plain text, anything in them that looks like
    // markup is shown and not rendered.
    mReasonField->setTextFormat(Qt::PlainText);
    mReasonField->setStyleSheet(QStringLiteral("color: #7a0000;"));
    mLoginBt = new QPushButton(this);
    mLoginBt->setGeometry(212, 204, 82, 30);
    mLoginBt->setDefault(true);
    mCancelBt = new QPushButton(this);
    mCancelBt->setGeometry(302, 204, 82, 30);
    mCancelBt->setAutoDefault(false);
    connect(mLoginBt, &QPushButton::clicked, this, &TradeLoginWindowController::pressLogin);
    connect(mCancelBt, &QPushButton::clicked, this, &TradeLoginWindowController::pressCancel);
    connect(mOptionBt, &QPushButton::clicked, this, &TradeLoginWindowController::pressServer);
    connect(mSaveBt, &QCheckBox::toggled, this, &TradeLoginWindowController::saveToggled);
    // Comes last because it fills the widgets made above and, through initLayout, sets their
    // texts.
    load();
}

TradeLoginWindowController::~TradeLoginWindowController() = default;

void TradeLoginWindowController::initLayout() {
    setWindowTitle(TradeText::of("btLogin"));
    mServerLabel->setText(TradeText::of("tradeServer"));
    mUserNameLabel->setText(TradeText::of("tradeUserName"));
    mPassLabel->setText(TradeText::of("tradePass"));
    mOptionBt->setText(TradeText::of("btServerSet"));
    mLoginBt->setText(TradeText::of("btLogin"));
    mCancelBt->setText(TradeText::of("btCancel"));
    mSaveBt->setText(TradeText::of("btSaveUserInfo"));
}

void TradeLoginWindowController::load() {
    // Nothing stored counts as 0, so mIsSave is false and the box starts ticked; a stored 1 gives
    // an unticked box.
    mIsSave = storedNumber(TradeData::kUserSave).value_or(0) != 0;
    {
        const QSignalBlocker quiet(mSaveBt);
        mSaveBt->setChecked(!mIsSave);
    }
    if (const auto account = storedText(TradeData::kUserAccount)) mNameField->setText(QString::fromStdString(*account));
    mPassField->clear();
    // Kept in step with the configured list, never written over a store that did not read.
    TradeServerStore::storeIfChanged(false);
    mCurrentSite = storedSite();
    // A remembered server no connection could use is not offered: the first one is.
    if (mCurrentSite && !TradeSiteCheck::isUsable(*mCurrentSite)) mCurrentSite = nullptr;
    // Connected before the box is filled, because selectCurrentSiteEntry relies on this slot to
    // make the selected entry the current site.
    connect(mServerBox, &QComboBox::currentIndexChanged, this, &TradeLoginWindowController::serverSelectionChanged);
    fillServerBox();
    selectCurrentSiteEntry();
    initLayout();
}

void TradeLoginWindowController::fillServerBox() {
    const QSignalBlocker quiet(mServerBox);
    mServerBox->clear();
    // A null site still gets a blank entry, so box index and list index stay equal;
    // serverSelectionChanged uses one as the other.
    for (const auto& site : TradeServerStore::sites())
        mServerBox->addItem(site ? QString::fromStdString(site->name().value_or("")) : QString());
    // Qt makes the first item added the current one. Going back to -1 turns a later
    // setCurrentIndex(0) into a real change, so currentIndexChanged fires and mCurrentSite is set.
    mServerBox->setCurrentIndex(-1);
}

// Without a remembered site the first entry is taken. Otherwise the first entry of the same name
// wins, and the list's own site then replaces the stored copy, so settings edited since are the
// ones used. If no name matches, the box stays blank and mCurrentSite keeps the remembered site.
void TradeLoginWindowController::selectCurrentSiteEntry() {
    const auto& list = TradeServerStore::sites();
    int selected = -1;
    if (!mCurrentSite) {
        selected = list.empty() ? -1 : 0;
    } else {
        for (std::size_t i = 0; i < list.size() && selected < 0; ++i)
            if (list[i] && list[i]->name() == mCurrentSite->name()) selected = static_cast<int>(i);
    }
    // The selection rule runs as for a user's choice: the entry's site becomes current.
    if (selected >= 0) mServerBox->setCurrentIndex(selected);
}

void TradeLoginWindowController::serverSelectionChanged(int selected) {
    const auto& list = TradeServerStore::sites();
    // An index of -1, which the box reports when nothing is selected, leaves the current site as
    // it was.
    if (selected >= 0 && selected < static_cast<int>(list.size())) mCurrentSite = list[selected];
}

// A ticked box gives false; load, pressLogin and applyLoginAnswer all count on this inverted
// sense.
void TradeLoginWindowController::saveToggled(bool checked) { mIsSave = !checked; }

void TradeLoginWindowController::showStatus(const char* key) { showStatus(TradeText::of(key)); }

void TradeLoginWindowController::showStatus(const QString& text) {
    // A new status drops the reason of the last failure, so showReason has to be called after
    // showStatus.
    mReasonField->clear();
    mReasonField->setToolTip(QString());
    mTextField->setText(text);
    mTextField->setStyleSheet(mFailedOnce ? QStringLiteral("color: red;") : QString());
}

void TradeLoginWindowController::showReason(const QString& reply) {
    // One line of plain text: the broker's line breaks become blanks, and what does not fit
    // ends in an ellipsis (the whole text is the tooltip).
    const QString line = reply.simplified();
    mReasonField->setText(mReasonField->fontMetrics().elidedText(line, Qt::ElideRight, mReasonField->width()));
    mReasonField->setToolTip(line);
}

void TradeLoginWindowController::stopSpinner() {
    mProgress->stopAnimation();
    mProgress->hide();
}

void TradeLoginWindowController::pressLogin() {
    assertGuiThread();
    if (mPhase != Phase::Idle) return;  // one login at a time
    if (mPassField->text().isEmpty()) {
        TradeAlert::inform(this, TradeText::of("lablePassTip"));
        return;
    }
    const std::shared_ptr<TradeSite> site = mCurrentSite;
    const std::optional<int> port = site ? TradeSiteCheck::port(site->port()) : std::nullopt;
    // The trade-return push's port: none named (absent or empty) is the push's default.
    const bool namesReturnPort = site && site->returnPort() && !site->returnPort()->empty();
    // Keeps "none named" apart from "named but rejected": an empty field gives 0, which is a value
    // and passes the test below, while a port the check rejects gives nullopt and stops the login.
    const std::optional<int> returnPort = namesReturnPort ? TradeSiteCheck::port(site->returnPort()) : 0;
    // These checks come before anything is changed, so a rejected site leaves the typed password
    // in its field and a former login in TradeData.
    if (!site || !TradeSiteCheck::isHost(site->ip()) || !port || !returnPort) {
        TradeAlert::inform(this, TradeText::of("tradeSiteInvalid"));
        return;
    }
    showStatus("loginInfoTip");
    mProgress->show();
    mProgress->startAnimation();
    mLoginBt->setEnabled(false);

    auto account = std::make_shared<Vesk3Account>();
    account->set_host(site->ip().value_or(""));
    account->set_port(*port);
    account->set_clientType(site->type().value_or(""));
    account->set_protocol(site->protocol().value_or(""));
    account->set_returnPort(*returnPort);
    const std::string user = mNameField->text().toStdString();
    std::string password = mPassField->text().toStdString();
    mPassField->clear();
    account->set_user(user);
    account->set_password(password);
    auto client = Vesk3Client::newClient();
    client->set_account(account);

    auto login = std::make_shared<TUserTradeLogin>();
    login->setReqUser(user);
    login->setReqPassWord(password);
    // The new client is the trade state's from now on, not logged in until the broker says so.
    TradeData& state = TradeData::getInstance();
    // From here a former login is replaced, whatever the broker answers. The password is moved, so
    // this has to stay after the account and the request have been given theirs.
    state.setLogin(client, site->type().value_or(""), user, std::move(password));
    state.setIsLogin(false);
    mPhase = Phase::LoggingIn;
    mRequests.send<TUserTradeLogin>(client, login,
                                    [this](TUserTradeLogin& answered, Vesk3Context&) { applyLoginAnswer(answered); });
    // Stored at each attempt, before the outcome is known, while account and site wait for a
    // success. The type must be int64_t, the only one storedNumber accepts.
    state.importWithObject(int64_t{mIsSave ? 1 : 0}, TradeData::kUserSave);
}

void TradeLoginWindowController::applyLoginAnswer(TUserTradeLogin& login) {
    TradeData& state = TradeData::getInstance();
    if (!login.respIsSuccess()) {
        stopSpinner();
        state.setIsLogin(false);
        // Set before showStatus, which picks the colour from it; later status texts, those of the
        // next attempt included, are red too.
        mFailedOnce = true;
        const TradeTransportFailure failure = login.transportFailure();
        if (failure == TradeTransportFailure::None) {
            // The broker refused: its own reason under the account-and-password hint.
            showStatus("loginFailedTip");
            showReason(QString::fromStdString(login.respContext().value_or("")));
        } else {
            // No broker said no: the cause, and where to look instead of the password.
            showStatus(TradeText::of("loginFailedCause") + TradeText::ofFailure(failure));
            showReason(failure == TradeTransportFailure::NotSent ? QString() : TradeText::of("loginNetworkHint"));
        }
        // After a failed re-login this leaves no session at all, since pressLogin had already
        // replaced the former client.
        state.setLogin(nullptr, "", "", "");
        mPhase = Phase::Idle;
        mLoginBt->setEnabled(true);
        return;
    }
    // False means the box is ticked. The account comes from TradeData, so it is the one that was
    // sent, even if the name field has been edited since.
    if (!mIsSave) {
        state.importWithObject(state.tradeUser(), TradeData::kUserAccount);
        if (mCurrentSite) state.importWithObject(*mCurrentSite, TradeData::kUserTradeSite);
    }
    showStatus("loadingCodeTable");
    // Must precede the code request and the notification: applyCodeTableAnswer ignores an answer
    // while this is false, and the panel's followSession would take the session for ended.
    state.setIsLogin(true);
    mPhase = Phase::LoadingCodes;
    netRequest();
    // Observers may run a window of their own: this dialog is looked at again only if it lasts.
    if (!mIsSave) TradeNotifications::getInstance().post(QString::fromLatin1(TradeNotifications::kLongon));
}

void TradeLoginWindowController::netRequest() {
    TradeData& state = TradeData::getInstance();
    auto codes = std::make_shared<TFindCode>();
    // User and password are read back from TradeData because pressLogin has emptied the password
    // field.
    codes->setReqUser(state.tradeUser());
    codes->setReqPassword(state.tradePassword());
    mRequests.send<TFindCode>(state.client(), codes,
                              [this](TFindCode& answered, Vesk3Context&) { applyCodeTableAnswer(answered); });
}

void TradeLoginWindowController::applyCodeTableAnswer(TFindCode& codes) {
    TradeData& state = TradeData::getInstance();
    if (!state.isLogin()) return;
    stopSpinner();
    // Without a usable table the one in TradeData is left alone, and the dialog still closes as
    // accepted: the login itself holds.
    if (codes.respIsSucess() && codes.respTable()) state.setTradeCodeTable(*codes.respTable());
    endSession(true);
    accept();
}

void TradeLoginWindowController::endSession(bool loggedIn) {
    mRequests.forgetAll();
    // Only a login still waiting for its answer is undone. In LoadingCodes the broker has already
    // accepted it, so a cancel there closes the dialog but leaves the session in force; callers
    // therefore look at TradeData and not at the dialog's result.
    if (mPhase == Phase::LoggingIn && !loggedIn) {
        // The broker had not accepted it: no half-made login stays behind.
        TradeData::getInstance().setLogin(nullptr, "", "", "");
        TradeData::getInstance().setIsLogin(false);
    }
    mPhase = Phase::Idle;
    stopSpinner();
    mLoginBt->setEnabled(true);
    mPassField->clear();
}

void TradeLoginWindowController::pressCancel() { reject(); }

void TradeLoginWindowController::reject() {
    endSession(false);
    QDialog::reject();
}

void TradeLoginWindowController::pressServer() {
    if (!mServer) {
        // Made once and kept, so the current site is handed over only at the first opening.
        mServer = new TradeServerWindowController(mCurrentSite, this);
        mServer->initLayout();
    }
    QPointer<TradeLoginWindowController> self(this);
    mServer->setWindowModality(Qt::ApplicationModal);
    mServer->exec();
    // exec runs its own event loop, in which this dialog or the server window may be destroyed; no
    // member may be touched before this test.
    if (!self || !mServer) return;
    fillServerBox();  // signals blocked: the rebuild does not move the current site
    mCurrentSite = mServer->currentSite();
    const auto& list = TradeServerStore::sites();
    // The server window's choice is already in mCurrentSite, so the box only has to show it. With
    // signals blocked, an entry of the same name cannot replace that site.
    const QSignalBlocker quiet(mServerBox);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] && mCurrentSite && list[i]->name() == mCurrentSite->name()) {
            mServerBox->setCurrentIndex(static_cast<int>(i));
            break;
        }
    }
}

}  // namespace nuvela
