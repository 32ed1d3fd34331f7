/*
 * Lets the user put together the list of shown columns from the list of all columns. Both models
 * work on their own copies of the TableHeader lists, so double clicks and move buttons change only
 * the right-hand copy. okButtonAction() writes that copy back and saves it, while cancelling just
 * closes the window. Every edit follows the same order: change the list, reload the model, then
 * select a row if one is to stay selected.
 */
#include "quotelist/TitleSetView.h"

#include "shell/kit/LocalizedText.h"

#include "foundation/TableHeader.h"
#include "platform/StringsTable.h"
#include "quotelist/DialogTables.h"
#include "quotelist/ListReorder.h"
#include "quotelist/TitleSetModel.h"
#include "shell/kit/APFont.h"
#include "shell/kit/APTableView.h"
#include "shell/kit/APWindow.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace nuvela {

namespace {

constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 30;
// The right-hand list starts at w - 170, which is this width plus a margin of 20.
constexpr int kListWidth = 150;


}  // namespace

// The window may be null; the view then gets no key forwarding, and saving or cancelling closes
// nothing.
TitleSetView::TitleSetView(const QRect& frame, APWindow* window)
    : APView(frame, window), mWindow(window),
      mTableHeaders(new TitleSetModel("lableAllTitle", TableHeader::getInstance().arrayHeaders(), this)),
      mTableShowHeaders(new TitleSetModel("lableShowTitle", TableHeader::getInstance().arrayShowHeaders(), this)) {
    setupControllers();
    if (mWindow) mWindow->setKeyDownDelegate(this);
}

// The window owns this view and is already going away when its children are destroyed.
TitleSetView::~TitleSetView() = default;

void TitleSetView::setupControllers() {
    const int w = width();
    const int h = height();
    const QFont font = APFont::defaultFont(15);
    const DialogTables::Style style{{kColumnWidth}, font, false};
    mTableView = DialogTables::make(this, QRect(20, 20, kListWidth, h - 40), mTableHeaders, style);
    mUserSelectTableView = DialogTables::make(this, QRect(w - 170, 20, kListWidth, h - 40), mTableShowHeaders, style);
    for (APTableView* table : {mTableView, mUserSelectTableView}) {
        table->setFont(font);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    // The handlers read the selected row instead of the clicked index, since the click has already
    // selected it.
    connect(mTableView, &QAbstractItemView::doubleClicked, this, &TitleSetView::doubleClickTableView);
    connect(mUserSelectTableView, &QAbstractItemView::doubleClicked, this,
            &TitleSetView::doubleClickUserSelectTableView);

    mTip = new QLabel(localizedText("lableTip"), this);
    mTip->setGeometry((w - 120) / 2, 40, 120, 20);

    const int x = (w - kButtonWidth) / 2;
    // The buttons start a quarter of the way down the lists: for a height of 400, y0 = 20 + 360 /
    // 4 = 110. The four move buttons then stand at 110, 140, 170 and 200 without gaps, and Save
    // and Cancel at 260 and 290, set apart by one button height.
    const int y0 = 20 + (h - 40) / 4;
    mUpEndButton = makeButton(QRect(x, y0, kButtonWidth, kButtonHeight), "btUpTop", &TitleSetView::upEndButtonAction);
    mDownEndButton = makeButton(QRect(x, y0 + 30, kButtonWidth, kButtonHeight), "btDownButtom",
                                &TitleSetView::downEndButtonAction);
    mUpButton = makeButton(QRect(x, y0 + 60, kButtonWidth, kButtonHeight), "btUp", &TitleSetView::upButtonAction);
    mDownButton = makeButton(QRect(x, y0 + 90, kButtonWidth, kButtonHeight), "btDown", &TitleSetView::downButtonAction);
    mOkButton = makeButton(QRect(x, y0 + 150, kButtonWidth, kButtonHeight), "btSave", &TitleSetView::okButtonAction);
    mCancelButton = makeButton(QRect(x, y0 + 180, kButtonWidth, kButtonHeight), "btCancel",
                               &TitleSetView::cancelButtonAction);
}

// The button is a child of this view, which deletes it; the returned pointer is only for access.
QPushButton* TitleSetView::makeButton(const QRect& frame, const char* titleKey, void (TitleSetView::*action)()) {
    auto* button = new QPushButton(localizedText(titleKey), this);
    button->setGeometry(frame);
    connect(button, &QPushButton::clicked, this, action);
    return button;
}

int TitleSetView::selectedShownRow() const { return DialogTables::selectedRow(*mUserSelectTableView); }

void TitleSetView::doubleClickTableView() {
    const int row = DialogTables::selectedRow(*mTableView);
    // The first kFixedColumns rows do not react to a double click, here or in the list of shown
    // columns.
    if (row < kFixedColumns || row >= mTableHeaders->rowCount()) return;
    const TableHeader& column = mTableHeaders->headers()[static_cast<std::size_t>(row)];
    TableHeader::List& shown = mTableShowHeaders->mutableHeaders();
    // Columns are matched by netId, so two columns with the same title still count as different.
    const auto same = std::find_if(shown.begin(), shown.end(),
                                   [&](const TableHeader& entry) { return entry.netId() == column.netId(); });
    if (same != shown.end()) {  // shown already: point at it instead of adding it twice
        DialogTables::selectRow(*mUserSelectTableView, static_cast<int>(same - shown.begin()));
        return;
    }
    // The reference to the column points into the other model's list, so it stays valid when this
    // list grows and moves its elements.
    shown.push_back(column);
    mTableShowHeaders->reload();
    // The new entry is the last row: with 6 columns shown before, row 6 is selected. This must
    // come after reload(), which clears the selection.
    DialogTables::selectRow(*mUserSelectTableView, mTableShowHeaders->rowCount() - 1);
}

void TitleSetView::doubleClickUserSelectTableView() {
    const int row = selectedShownRow();
    // Fixed columns cannot be removed this way.
    if (row < kFixedColumns || row >= mTableShowHeaders->rowCount()) return;
    TableHeader::List& shown = mTableShowHeaders->mutableHeaders();
    shown.erase(shown.begin() + row);
    // No row is selected afterwards, so the next move needs a new choice by the user.
    mTableShowHeaders->reload();
}

// Shared end of the four move buttons. An empty value means that nothing moved; returning early
// keeps the current selection, which a reload would clear. Otherwise the value is the row to
// select, so repeated clicks keep moving the same column.
void TitleSetView::showMoved(std::optional<int> selected) {
    if (!selected) return;
    mTableShowHeaders->reload();
    DialogTables::selectRow(*mUserSelectTableView, *selected);
}

void TitleSetView::upEndButtonAction() {
    // The list is reordered in place, and the argument is evaluated in full before showMoved()
    // reloads the model.
    showMoved(ListReorder::moveToTop(mTableShowHeaders->mutableHeaders(), selectedShownRow(), kFixedColumns));
}

void TitleSetView::downEndButtonAction() {
    showMoved(ListReorder::moveToBottom(mTableShowHeaders->mutableHeaders(), selectedShownRow(), kFixedColumns));
}

void TitleSetView::upButtonAction() {
    showMoved(ListReorder::moveUp(mTableShowHeaders->mutableHeaders(), selectedShownRow(), kFixedColumns));
}

void TitleSetView::downButtonAction() {
    showMoved(ListReorder::moveDown(mTableShowHeaders->mutableHeaders(), selectedShownRow(), kFixedColumns));
}

void TitleSetView::okButtonAction() {
    TableHeader& model = TableHeader::getInstance();
    // Must precede saveHeadersFile(), which takes no list and so depends on what the shared
    // TableHeader holds.
    model.setArrayShowHeaders(mTableShowHeaders->headers());
    model.saveHeadersFile();
    // Set before closing, so that code running on the close already sees the dialog as accepted.
    mAccepted = true;
    if (mWindow) mWindow->close();
}

// Leaves mAccepted as it is and writes nothing back; the edits stay in this dialog's copy.
void TitleSetView::cancelButtonAction() {
    if (mWindow) mWindow->close();
}

}  // namespace nuvela
