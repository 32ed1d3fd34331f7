/*
 * Lets the user query an account statement for a period, shows the answer and writes it to a text
 * file. find copies the account and the period into a Statement that travels with the request's
 * callback; a successful answer fills in the text and moves the whole into mText, which is what
 * save later writes and names the file after. The pickers are therefore read only when querying. A
 * new query or a new login first drops the requests still pending, so that an older answer cannot
 * replace the page's content.
 */
#include "tradeui/TradeBillViewController.h"

#include "platform/Files.h"
#include "platform/MainThread.h"
#include "shell/kit/APSpinner.h"
#include "trade/TFindBill.h"
#include "trade/TradeData.h"
#include "trade/TradeDateFormat.h"
#include "tradeui/TradeAlert.h"
#include "tradeui/TradeText.h"

#include <QDateEdit>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <chrono>
#include <unistd.h>

namespace nuvela {

namespace {

constexpr int kLeft = 30;
constexpr int kRowTop = 8;
constexpr int kRowHeight = 24;
constexpr int kTextTop = 42;
constexpr int kBottomMargin = 34;  // the panel's order and login buttons sit below
constexpr const char* kDateFormat = "yyyyMMdd";

// The exchange date of a moment.
QDate exchangeDate(std::chrono::system_clock::time_point moment) {
    // A moment that cannot be formatted gives empty text and so an invalid QDate.
    return QDate::fromString(QString::fromStdString(getDateFormat(moment).value_or("")), QLatin1String(kDateFormat));
}

std::optional<QString> chooseWithDialog(QWidget* parent, const QString& current) {
    const QString chosen = QFileDialog::getExistingDirectory(parent, QString(), current, QFileDialog::ShowDirsOnly);
    // The dialog returns an empty string when cancelled; turning it into no value keeps the
    // current folder in chooseFolder.
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
}

bool mayWriteInto(const QString& folder) {
    const std::string path = folder.toStdString();
    const std::string parent = QFileInfo(folder).absolutePath().toStdString();
    return ::access(path.c_str(), W_OK) == 0 || ::access(path.c_str(), X_OK) == 0 ||
           ::access(parent.c_str(), W_OK) == 0;
}

}  // namespace

TradeBillViewController::TradeBillViewController(const QRect& frame, QWidget* parent)
    : QWidget(parent), mChooser(chooseWithDialog) {
    // Qt holds back resize events until a widget is first shown, so this does not reach
    // resizeEvent before initLayout has created the children it places.
    setGeometry(frame);
    initLayout();
    // Has to follow initLayout, because setFolder measures and labels the folder button.
    setFolder(QString::fromStdString(homeDirectory()) + QStringLiteral("/Documents/"));
}

void TradeBillViewController::initLayout() {
    const auto caption = [this](const char* key, int x, int width) {
        auto* label = new QLabel(TradeText::of(key), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(x, kRowTop, width, kRowHeight);
    };
    const auto picker = [this](int x) {
        auto* date = new QDateEdit(this);
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        date->setGeometry(x, kRowTop, 110, kRowHeight);
        return date;
    };
    const auto button = [this](const char* key, int x, int width) {
        auto* pressable = new QPushButton(TradeText::of(key), this);
        pressable->setGeometry(x, kRowTop, width, kRowHeight);
        return pressable;
    };
    // x is the left edge of the current control, and each step adds its width plus a gap: captions
    // at 30 and 214, pickers at 94 and 278, the query button at 400, the folder button at 490 and
    // the save button at 758.
    int x = kLeft;
    caption("startLabel", x, 60);
    mStartDatePicker = picker(x += 64);
    caption("endLabel", x += 120, 60);
    mEndDatePicker = picker(x += 64);
    mFindBt = button("btSearch", x += 122, 70);
    mPathBt = new QPushButton(this);
    mPathBt->setGeometry(x += 90, kRowTop, 260, kRowHeight);
    mPathBt->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0px 6px; }"));
    mSaveBt = button("btSaveFile", x += 268, 90);

    const auto now = std::chrono::system_clock::now();
    // 86400 seconds are one day, so the period offered runs from yesterday to today.
    mStartDatePicker->setDate(exchangeDate(now - std::chrono::seconds(86400)));
    mEndDatePicker->setDate(exchangeDate(now));

    mTextView = new QPlainTextEdit(this);
    mTextView->setReadOnly(true);
    mTextView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    mTextView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mTextView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mTextView->setStyleSheet(QStringLiteral("QPlainTextEdit { color: black; background: white; }"));
    // As a child of the text view the spinner lies over the text, and its geometry is relative to
    // the view, not to the page.
    mProgress = new APSpinner(mTextView);
    mProgress->hide();
    placeTextArea();

    connect(mFindBt, &QPushButton::clicked, this, &TradeBillViewController::find);
    connect(mSaveBt, &QPushButton::clicked, this, &TradeBillViewController::save);
    connect(mPathBt, &QPushButton::clicked, this, &TradeBillViewController::chooseFolder);
}

void TradeBillViewController::placeTextArea() {
    // A page of 900 by 500 leaves 840 by 424 for the text (900 - 60, 500 - 42 - 34). The lower
    // bound of 0 keeps a very small page from asking for a negative size.
    mTextView->setGeometry(kLeft, kTextTop, std::max(0, width() - 2 * kLeft),
                           std::max(0, height() - kTextTop - kBottomMargin));
    mProgress->setGeometry(mTextView->width() / 2, mTextView->height() / 2, kSpinnerSize, kSpinnerSize);
}

void TradeBillViewController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeTextArea();
}

void TradeBillViewController::setFolder(const QString& folder) {
    mFolder = folder;
    const QFontMetrics metrics(mPathBt->font());
    // Only the label is shortened, in the middle so that both ends of the path stay readable;
    // mFolder and the tooltip keep it whole. The 14 pixels cover the 6 of padding on either side
    // and 2 to spare.
    mPathBt->setText(metrics.elidedText(folder, Qt::ElideMiddle, mPathBt->width() - 14));
    mPathBt->setToolTip(folder);
}

void TradeBillViewController::chooseFolder() {
    if (!mChooser) return;
    if (const std::optional<QString> chosen = mChooser(this, mFolder)) setFolder(*chosen);
}

QString TradeBillViewController::dateText(const QDate& date) { return date.toString(QLatin1String(kDateFormat)); }

void TradeBillViewController::find() {
    assertGuiThread();
    TradeData& state = TradeData::getInstance();
    if (!state.isLogin() || !state.client()) {
        TradeAlert::inform(this, TradeText::of("noLogin"));
        return;
    }
    // The text stays empty until the answer comes; the callback owns a copy of this object, so
    // changing the pickers meanwhile does not affect it.
    Statement asked{{}, state.tradeUser(), dateText(mStartDatePicker->date()).toStdString(),
                    dateText(mEndDatePicker->date()).toStdString()};
    auto query = std::make_shared<TFindBill>();
    query->setReqUser(asked.user);
    query->setReqPassword(state.tradePassword());
    query->setReqBeginDate(asked.beginDate);
    query->setReqEndDate(asked.endDate);
    mRequests.forgetAll();  // the newest query is the one whose answer is shown
    const bool sent = mRequests.send<TFindBill>(state.client(), query,
                                                [this, asked](TFindBill& answered, Vesk3Context&) mutable {
                                                    // Comes before the success check, so that a failed
                                                    // answer ends the waiting display too. The statement
                                                    // shown before then stays, and can still be saved.
                                                    stopSpinner();
                                                    if (!answered.respIsSuccess()) return;
                                                    // A successful answer without a text counts as an
                                                    // empty statement, which can be saved as well.
                                                    asked.text = answered.respContext().value_or("");
                                                    mText = std::move(asked);
                                                    mTextView->setPlainText(QString::fromStdString(mText->text));
                                                });
    if (!sent) return;
    mProgress->show();
    mProgress->raise();
    mProgress->startAnimation();
}

void TradeBillViewController::stopSpinner() {
    mProgress->stopAnimation();
    mProgress->hide();
}

void TradeBillViewController::clearForNewLogin() {
    // Pending requests go first, or a late answer could bring back the former account's statement.
    // Their callbacks would also have stopped the spinner, so that is done here.
    mRequests.forgetAll();
    stopSpinner();
    mText.reset();
    mTextView->clear();
}

std::string TradeBillViewController::safeFileText(const std::string& user) {
    std::string safe = user;
    for (char& c : safe) {
        // Plain char may be signed: without the cast, the bytes of non-ASCII UTF-8 characters
        // would be negative, fall below 0x20 and be replaced. "12/34" becomes "12_34".
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || byte < 0x20 || byte == 0x7F) c = '_';
    }
    return safe;
}

QString TradeBillViewController::fileNameFor(const Statement& statement) {
    // One arg call with all four values fills the places in a single pass, so a "%1" inside an
    // account is not itself replaced.
    return QStringLiteral("[%1]%2-%3-%4.txt")
        .arg(TradeText::of("statement"), QString::fromStdString(safeFileText(statement.user)),
             QString::fromStdString(statement.beginDate), QString::fromStdString(statement.endDate));
}

void TradeBillViewController::save() {
    assertGuiThread();
    if (!mText) return;
    // The default folder may not exist yet on a fresh account.
    if (!fileExists(mFolder.toStdString())) makeDirectories(mFolder.toStdString());
    if (!mayWriteInto(mFolder)) {
        TradeAlert::inform(this, TradeText::of("noRightTip"));
        return;
    }
    const QString name = fileNameFor(*mText);
    QString folder = mFolder;
    // The default folder ends in a slash while a chosen one may not; either way a slash separates
    // folder and name.
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    // Writes the bytes as received, not the text view's content, so converting them for display
    // does not alter the file.
    if (!writeFileAtomically((folder + name).toStdString(), mText->text, 0600)) {
        TradeAlert::inform(this, TradeText::of("saveFailed"));
        return;
    }
    // Nothing touches the page after this alert, whose modal run turns the event loop. mText is
    // kept, so the same statement can be saved again.
    TradeAlert::inform(this, name + TradeText::of("saveOk") + QStringLiteral("！"));
}

}  // namespace nuvela
