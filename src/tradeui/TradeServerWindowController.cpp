/*
 * Keeps a combo box in step with the shared configured list: an entry's position is used directly
 * as an index into that list, so both must hold the same sites in the same order. Add and edit run
 * a nested modal editor, and delete removes the same index from both. OK and Cancel take the
 * selected site as the current one before they close the dialog, so a caller can read
 * currentSite() afterwards. Of the handlers here, OK is the one that asks for the list to be
 * stored.
 */
#include "tradeui/TradeServerWindowController.h"

#include "tradeui/TradeEditServerWindowController.h"
#include "tradeui/TradeServerStore.h"
#include "tradeui/TradeText.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace nuvela {

namespace {

// A site without a name still gets an entry, with empty text.
QString entryText(const TradeSite& site) { return QString::fromStdString(site.name().value_or("")); }

}  // namespace

TradeServerWindowController::TradeServerWindowController(std::shared_ptr<TradeSite> site, QWidget* parent)
    : QDialog(parent), mCurrentSite(std::move(site)) {
    setObjectName(QStringLiteral("TradeServerWindowController"));
    setFixedSize(kWidth, kHeight);
    mSetBox = new QGroupBox(this);
    mSetBox->setGeometry(12, 10, kWidth - 24, 120);
    mAddrLabel = new QLabel(mSetBox);
    mAddrLabel->setGeometry(12, 28, 70, 24);
    mIpComboBox = new QComboBox(mSetBox);
    mIpComboBox->setGeometry(86, 28, kWidth - 24 - 98, 24);
    const auto button = [](QWidget* parent, int x, int y) {
        auto* pressable = new QPushButton(parent);
        pressable->setGeometry(x, y, 76, 28);
        // Push buttons in a dialog are auto-default unless told otherwise, so a focused Add or
        // Delete would take the Enter key from OK.
        pressable->setAutoDefault(false);
        return pressable;
    };
    mAddBt = button(mSetBox, 86, 70);
    mEditBt = button(mSetBox, 86 + 84, 70);
    mDeleteBt = button(mSetBox, 86 + 168, 70);
    mOkBt = button(this, kWidth - 12 - 76 - 84, 146);
    mCancelBt = button(this, kWidth - 12 - 76, 146);
    mOkBt->setDefault(true);
    connect(mAddBt, &QPushButton::clicked, this, &TradeServerWindowController::pressAdd);
    connect(mEditBt, &QPushButton::clicked, this, &TradeServerWindowController::pressEdit);
    connect(mDeleteBt, &QPushButton::clicked, this, &TradeServerWindowController::pressDelete);
    connect(mOkBt, &QPushButton::clicked, this, &TradeServerWindowController::pressOk);
    connect(mCancelBt, &QPushButton::clicked, this, &TradeServerWindowController::pressCancel);
    fillEntries();
    initLayout();
}

TradeServerWindowController::~TradeServerWindowController() = default;

void TradeServerWindowController::initLayout() {
    setWindowTitle(TradeText::of("btServerSet"));
    mSetBox->setTitle(TradeText::of("btServerSet"));
    mAddrLabel->setText(TradeText::of("tradeIpAddr"));
    mAddBt->setText(TradeText::of("btAdd"));
    mEditBt->setText(TradeText::of("btEdit"));
    mDeleteBt->setText(TradeText::of("btDel"));
    mOkBt->setText(TradeText::of("btOk"));
    mCancelBt->setText(TradeText::of("btCancel"));
}

// Adds one entry per list slot, a null one included, so that positions keep matching. The first
// site with the current one's name is selected: for names A, B, B and current B that is index 1.
void TradeServerWindowController::fillEntries() {
    mIpComboBox->clear();
    int selected = -1;
    const auto& list = TradeServerStore::sites();
    for (std::size_t i = 0; i < list.size(); ++i) {
        mIpComboBox->addItem(list[i] ? entryText(*list[i]) : QString());
        if (selected < 0 && list[i] && mCurrentSite && list[i]->name() == mCurrentSite->name())
            selected = static_cast<int>(i);
    }
    // Needed even for -1, because adding the first item to an empty combo box selects it.
    mIpComboBox->setCurrentIndex(selected);
}

// Null means no selection, an index past the end of the list, or a null slot. The result shares
// ownership, so it outlives its removal from the list.
std::shared_ptr<TradeSite> TradeServerWindowController::selectedSite() const {
    const int selected = mIpComboBox->currentIndex();
    const auto& list = TradeServerStore::sites();
    if (selected < 0 || selected >= static_cast<int>(list.size())) return nullptr;
    return list[selected];
}

bool TradeServerWindowController::runEditor(int index, bool isAdd) {
    // exec() runs an event loop in which either window can be destroyed. The guarded pointers turn
    // null then, and the false result keeps pressAdd() from touching members that are gone.
    QPointer<TradeServerWindowController> self(this);
    QPointer<TradeEditServerWindowController> editor = new TradeEditServerWindowController(index, isAdd, this);
    mEditController = editor;
    editor->setWindowModality(Qt::ApplicationModal);
    editor->exec();
    if (!self || !editor) return false;  // the list went away while the editor ran
    const bool changed = editor->changedList();
    mEditController = nullptr;
    // The editor is a child of this long-lived window, so without this each use would leave one
    // more behind.
    editor->deleteLater();
    return changed;
}

void TradeServerWindowController::pressAdd() {
    if (!runEditor(mIpComboBox->currentIndex(), true)) return;
    // The last site in the list is taken to be the one just added.
    const auto& list = TradeServerStore::sites();
    if (list.empty() || !list.back()) return;
    mIpComboBox->addItem(entryText(*list.back()));
    mIpComboBox->setCurrentIndex(mIpComboBox->count() - 1);
}

void TradeServerWindowController::pressEdit() {
    if (!selectedSite()) return;
    // The entries keep their texts: the login dialog rebuilds its own list when this closes.
    runEditor(mIpComboBox->currentIndex(), false);
}

void TradeServerWindowController::pressDelete() {
    if (!selectedSite()) return;
    const int selected = mIpComboBox->currentIndex();
    auto& list = TradeServerStore::sites();
    list.erase(list.begin() + selected);
    mIpComboBox->removeItem(selected);
    // Deleting index 2 selects 1. Deleting index 0 selects nothing, even if entries remain, so a
    // repeated press does nothing until one is chosen.
    mIpComboBox->setCurrentIndex(selected > 0 ? selected - 1 : -1);
}

void TradeServerWindowController::pressOk() {
    std::shared_ptr<TradeSite> site = selectedSite();
    if (!site) return;
    mCurrentSite = std::move(site);
    TradeServerStore::storeIfChanged(true);
    accept();
}

void TradeServerWindowController::pressCancel() {
    // With nothing selected the earlier current site stays, and the dialog closes all the same,
    // unlike with OK.
    if (std::shared_ptr<TradeSite> site = selectedSite()) mCurrentSite = std::move(site);
    reject();
}

}  // namespace nuvela
