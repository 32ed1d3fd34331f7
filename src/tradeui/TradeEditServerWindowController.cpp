/*
 * Builds the server editor, fills it from the configured list and, on OK, writes a new site back.
 * The constructor connects the signals, then calls fill() and then initLayout(), and that order
 * matters. mJkStr, not the combo box, holds the broker type that gets stored, which lets a type
 * outside the four entries survive an edit. pressOk() checks all input before it touches the list,
 * so a refusal leaves the list as it was and the dialog open.
 */
#include "tradeui/TradeEditServerWindowController.h"

#include "tradeui/TradeAlert.h"
#include "tradeui/TradeServerStore.h"
#include "tradeui/TradeSiteCheck.h"
#include "tradeui/TradeText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

namespace nuvela {

namespace {

struct BackEnd {
    const char* key;
    const char* type;
};
// The position in this array is also the combo box index: fill() adds the entries in this order
// and typeChanged() looks the type up by the selected index.
constexpr std::array<BackEnd, 4> kBackEnds{{{"tradeTypeJSD", "jsd"}, {"tradeTypeHS", "hs"}, {"tradeTypeDD", "dd"},
                                            {"tradeTypeSQ", "sq"}}};

std::string textOf(const QLineEdit* field) { return field->text().toStdString(); }

}  // namespace

TradeEditServerWindowController::TradeEditServerWindowController(int index, bool isAdd, QWidget* parent)
    : QDialog(parent), mIndex(index), mIsAdd(isAdd) {
    setObjectName(QStringLiteral("TradeEditServerWindowController"));
    setFixedSize(kWidth, kHeight);
    const auto label = [this](int y) {
        auto* caption = new QLabel(this);
        caption->setGeometry(20, y, 90, 24);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return caption;
    };
    const auto field = [this](int y) {
        auto* edit = new QLineEdit(this);
        edit->setGeometry(120, y, 190, 24);
        return edit;
    };
    mServerNameLabel = label(20);
    mServerTextField = field(20);
    mIpLabel = label(52);
    mIpTextField = field(52);
    mPortLabel = label(84);
    mPortTextField = field(84);
    mRetLabel = label(116);
    mHbPortTextField = field(116);
    mTradeTypeLabel = label(148);
    mJkComboBox = new QComboBox(this);
    mJkComboBox->setGeometry(120, 148, 190, 24);
    mSecureBt = new QPushButton(this);  // kept for its place in the layout; it does nothing
    mSecureBt->setGeometry(20, 200, 80, 28);
    mOkBt = new QPushButton(this);
    mOkBt->setGeometry(140, 200, 80, 28);
    mOkBt->setDefault(true);
    mCancelBt = new QPushButton(this);
    mCancelBt->setGeometry(230, 200, 80, 28);
    connect(mOkBt, &QPushButton::clicked, this, &TradeEditServerWindowController::pressOk);
    connect(mCancelBt, &QPushButton::clicked, this, &TradeEditServerWindowController::pressCancel);
    // Must be connected before fill(): adding the first entry makes index 0 current, and the
    // resulting signal sets mJkStr to "jsd". When adding a server, no other step sets that
    // starting type.
    connect(mJkComboBox, &QComboBox::currentIndexChanged, this, &TradeEditServerWindowController::typeChanged);
    fill();
    // Runs after fill() because fill() may switch the editor to adding, and the window title
    // follows mIsAdd.
    initLayout();
}

void TradeEditServerWindowController::initLayout() {
    setWindowTitle(TradeText::of(mIsAdd ? "btAdd" : "btEdit"));
    mServerNameLabel->setText(TradeText::of("tradeServerName"));
    mIpLabel->setText(TradeText::of("tradeIpAddr"));
    mPortLabel->setText(TradeText::of("tradePort"));
    mRetLabel->setText(TradeText::of("retPort"));
    mTradeTypeLabel->setText(TradeText::of("tradeType"));
    mSecureBt->setText(TradeText::of("btSecure"));
    mOkBt->setText(TradeText::of("btOk"));
    mCancelBt->setText(TradeText::of("btCancel"));
}

void TradeEditServerWindowController::fill() {
    for (const BackEnd& backEnd : kBackEnds) mJkComboBox->addItem(TradeText::of(backEnd.key));
    mHbPortTextField->setText(QString::fromLatin1(kReturnPort));
    const auto& list = TradeServerStore::sites();
    // An edit needs a position inside the list and a non-null entry there; otherwise the editor
    // falls back to adding.
    const bool editable = !mIsAdd && mIndex >= 0 && mIndex < static_cast<int>(list.size()) && list[mIndex];
    if (!editable) {
        mIsAdd = true;  // nothing to edit at that position: the editor adds
        mJkComboBox->setCurrentIndex(0);
        mPortTextField->setText(QString::fromLatin1(kNewPort));
        return;
    }
    const TradeSite& site = *list[mIndex];
    const auto show = [](QLineEdit* field, const TradeSite::Text& text) {
        field->setText(QString::fromStdString(text.value_or("")));
    };
    show(mServerTextField, site.name());
    show(mIpTextField, site.ip());
    show(mPortTextField, site.port());
    // A site without a return port keeps the default put into the field above.
    if (site.returnPort()) show(mHbPortTextField, site.returnPort());
    // Kept as loaded, so that pressOk() can tell whether the user changed the port.
    mOldPort = site.port();
    mOldProtocol = site.protocol();
    // A type none of the four entries offers is kept unless the user picks one.
    mJkStr = site.type().value_or("");
    int selected = -1;
    for (std::size_t i = 0; i < kBackEnds.size(); ++i)
        if (site.type() == std::string(kBackEnds[i].type)) selected = static_cast<int>(i);
    // A type such as "hs" selects index 1. An unknown type leaves -1, which clears the selection;
    // typeChanged() ignores -1, so mJkStr keeps the site's own type.
    mJkComboBox->setCurrentIndex(selected);
}

void TradeEditServerWindowController::typeChanged(int selected) {
    if (selected >= 0 && selected < static_cast<int>(kBackEnds.size())) mJkStr = kBackEnds[selected].type;
}

// The checks run in the order address, port, return port, and the first failure shows its alert
// and returns. The user then sees one message at a time and can correct the field in place.
void TradeEditServerWindowController::pressOk() {
    const std::string ip = textOf(mIpTextField);
    const std::string port = textOf(mPortTextField);
    if (!TradeSiteCheck::isHost(ip)) {
        TradeAlert::inform(this, TradeText::of("tradeIpInvalid"));
        return;
    }
    if (!TradeSiteCheck::port(port)) {
        TradeAlert::inform(this, TradeText::of("tradePortInvalid"));
        return;
    }
    // Trimming makes a field of blanks count as empty, which passes the check and is stored as no
    // return port.
    const std::string returnPort = mHbPortTextField->text().trimmed().toStdString();
    if (!returnPort.empty() && !TradeSiteCheck::port(returnPort)) {
        TradeAlert::inform(this, TradeText::of("retPortInvalid"));
        return;
    }
    // The port picks the protocol: 8089 gives "http", any other "tcp". An edited "http" site on
    // 3698 stays "http" while its port is untouched, but becomes "tcp" if the port is changed to
    // 3699.
    std::string protocol = port == kHttpPort ? "http" : "tcp";
    // An edited server keeps its protocol (a bundled HTTP gateway stays HTTP) unless its
    // port changed.
    if (!mIsAdd && mOldPort == port && mOldProtocol) protocol = *mOldProtocol;
    // Empty: the push's default port.
    auto site = std::make_shared<TradeSite>(textOf(mServerTextField), ip, port, mJkStr, protocol,
                                            returnPort.empty() ? TradeSite::Text() : TradeSite::Text(returnPort));
    auto& list = TradeServerStore::sites();
    // Only the upper bound is tested again, since the list may have changed while the dialog was
    // open; fill() has already turned a negative index into adding. An edit swaps the pointer
    // rather than altering the old site, so other holders of the old one see no change.
    if (mIsAdd)
        list.push_back(std::move(site));
    else if (mIndex < static_cast<int>(list.size()))
        list[mIndex] = std::move(site);
    else
        return;  // the list shrank under the editor: nothing to replace
    // Set before accept() so that a caller sees changedList() true as soon as the dialog ends. The
    // cancel path never sets it.
    mChanged = true;
    TradeServerStore::storeIfChanged(true);
    accept();
}

void TradeEditServerWindowController::pressCancel() { reject(); }

}  // namespace nuvela
