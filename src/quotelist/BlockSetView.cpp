/*
 * Runs the editor for the user's own product list on a working list held in mSelfCodeModel. The
 * constructor fills that model from APData, builds the table and buttons over it, and routes the
 * picker's signals to the same methods the buttons use. Adding, removing and reordering change
 * only the model and then refresh the table, so the model is the single source for what is shown
 * and what is saved. OK copies the model's list back to APData, saves it and closes the window;
 * Cancel just closes it.
 */
#include "quotelist/BlockSetView.h"

#include "shell/kit/LocalizedText.h"

#include "foundation/catalogue/APData.h"
#include "platform/StringsTable.h"
#include "quotelist/DialogTables.h"
#include "quotelist/ListReorder.h"
#include "quotelist/PickerProductModel.h"
#include "quotelist/ProductPicker.h"
#include "shell/kit/APFont.h"
#include "shell/kit/APTableView.h"
#include "shell/kit/APWindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace nuvela {

namespace {

constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 30;
constexpr int kSelfListWidth = 180;


// A null product matches nothing, not even another null. Both codes must agree, so products
// sharing only Alias count as different.
bool sameCode(const ProductPtr& a, const ProductPtr& b) {
    return a && b && a->Alias() == b->Alias() && a->Alias2() == b->Alias2();
}

}  // namespace

BlockSetView::BlockSetView(const QRect& frame, APWindow* window)
    : APView(frame, window), mWindow(window),
      mPicker(new ProductPicker(this, {20, 160, 200, 240},
                                {{PickerProductModel::Field::Alias, "idAlais", 100},
                                 {PickerProductModel::Field::Name, "productName", 140}})),
      mSelfCodeModel(new PickerProductModel({{PickerProductModel::Field::Name, "selfMarket", kSelfListWidth}}, this)) {
    // The model has to exist and the picker too before setupControllers(), which builds the table
    // over the one and puts the focus into the other.
    mSelfCodeModel->setProducts(APData::getInstance().arrayMyself());
    setupControllers();
    connect(mPicker, &ProductPicker::productsDoubleClicked, this, &BlockSetView::doubleClickCodeTableView);
    connect(mPicker, &ProductPicker::confirmRequested, this, &BlockSetView::okButtonAction);
    connect(mPicker, &ProductPicker::cancelRequested, this, &BlockSetView::cancelButtonAction);
    if (mWindow) mWindow->setKeyDownDelegate(this);
}

// The window owns this view and is already going away when its children are destroyed.
BlockSetView::~BlockSetView() = default;

void BlockSetView::setupControllers() {
    const int w = width();
    const int h = height();
    // Leaves 10 above the list and 80 below it for the OK and Cancel row. With h = 400 the list is
    // 310 high and ends at 320, and those buttons start at 340.
    const int listHeight = h - 90;
    mSelfCodeTable = DialogTables::make(this, QRect(w - 200, 10, kSelfListWidth, listHeight), mSelfCodeModel,
                                        {{kSelfListWidth}, APFont::defaultFont(), false});
    connect(mSelfCodeTable, &QAbstractItemView::doubleClicked, this, &BlockSetView::doubleClickSelfCodeTableView);

    // The reorder buttons start a quarter of the way down the list and stack without gaps: a list
    // height of 310 gives y0 = 87, so they sit at 87, 117, 147 and 177, with the tip label at 57.
    const int y0 = 10 + listHeight / 4;
    mUpEndButton = makeButton(QRect(460, y0, kButtonWidth, kButtonHeight), "btUpTop", &BlockSetView::upEndButtonAction);
    mDownEndButton = makeButton(QRect(460, y0 + kButtonHeight, kButtonWidth, kButtonHeight), "btDownButtom",
                                &BlockSetView::downEndButtonAction);
    mUpButton = makeButton(QRect(460, y0 + 2 * kButtonHeight, kButtonWidth, kButtonHeight), "btUp",
                           &BlockSetView::upButtonAction);
    mDownButton = makeButton(QRect(460, y0 + 3 * kButtonHeight, kButtonWidth, kButtonHeight), "btDown",
                             &BlockSetView::downButtonAction);
    mTip = new QLabel(localizedText("lableSelfTip"), this);
    mTip->setGeometry(460, y0 - 30, 120, 20);

    mCancelButton = makeButton(QRect(w - 120, h - 60, 100, 40), "btCancel", &BlockSetView::cancelButtonAction);
    mOkButton = makeButton(QRect(w - 240, h - 60, 100, 40), "btOk", &BlockSetView::okButtonAction);
    mPicker->searchCodeTextField()->setFocus();
}

// The view is the button's Qt parent and deletes it, so the stored pointers need no cleanup.
QPushButton* BlockSetView::makeButton(const QRect& frame, const char* titleKey, void (BlockSetView::*action)()) {
    auto* button = new QPushButton(localizedText(titleKey), this);
    button->setGeometry(frame);
    button->setFocusPolicy(Qt::NoFocus);  // keys stay in the search fields
    connect(button, &QPushButton::clicked, this, action);
    return button;
}

// This is the model's live list, not a snapshot: later edits show through the reference or
// invalidate iterators into it.
const std::vector<ProductPtr>& BlockSetView::selfCodeDataSource() const { return mSelfCodeModel->products(); }

int BlockSetView::selectedSelfRow() const { return DialogTables::selectedRow(*mSelfCodeTable); }

void BlockSetView::doubleClickCodeTableView() {
    std::vector<ProductPtr> added;
    for (ProductPtr& product : mPicker->selectedProducts()) {
        const auto held = [&](const ProductPtr& entry) { return sameCode(entry, product); };
        const std::vector<ProductPtr>& list = mSelfCodeModel->products();
        // Checks the current batch as well as the working list, so a product that occurs twice in
        // one selection is added once. With B already held, selecting A, B, A adds a single A.
        if (std::any_of(list.begin(), list.end(), held) || std::any_of(added.begin(), added.end(), held)) continue;
        added.push_back(std::move(product));
    }
    if (added.empty()) return;
    // Must be read before the list grows, as it becomes the row of the first new entry: with 5
    // rows and 2 additions, rows 5 to 6 end up selected.
    const int first = mSelfCodeModel->rowCount();
    std::vector<ProductPtr> list = mSelfCodeModel->products();
    list.insert(list.end(), added.begin(), added.end());
    mSelfCodeModel->setProducts(std::move(list));
    DialogTables::selectRows(*mSelfCodeTable, first, mSelfCodeModel->rowCount() - 1);
}

void BlockSetView::doubleClickSelfCodeTableView() {
    const int row = selectedSelfRow();
    // Covers the -1 of an empty selection, which would otherwise put the erase before the start of
    // the list.
    if (row < 0 || row >= mSelfCodeModel->rowCount()) return;
    std::vector<ProductPtr>& list = mSelfCodeModel->mutableProducts();
    list.erase(list.begin() + row);
    // The erase went straight into the model's vector, so the table learns of it only through this
    // call.
    mSelfCodeModel->reload();
}

// Shared path of the four reorder buttons. Move edits the list in place and returns the entry's
// new row, or nullopt to leave the table and its selection as they are. The selected row is passed
// on unchecked, so Move has to cope with -1 when nothing is selected.
template <class Move>
void BlockSetView::reorder(Move move) {
    const std::optional<int> selected = move(mSelfCodeModel->mutableProducts(), selectedSelfRow());
    // Tests whether there is a result, not its value: row 0 is a valid answer, as after a move to
    // the top.
    if (!selected) return;
    mSelfCodeModel->reload();
    // Selecting after the reload keeps the moved entry selected at its new row, so repeated clicks
    // carry the same product further.
    DialogTables::selectRow(*mSelfCodeTable, *selected);
}

void BlockSetView::upEndButtonAction() {
    reorder([](std::vector<ProductPtr>& list, int row) { return ListReorder::moveToTop(list, row); });
}

void BlockSetView::downEndButtonAction() {
    reorder([](std::vector<ProductPtr>& list, int row) { return ListReorder::moveToBottom(list, row); });
}

void BlockSetView::upButtonAction() {
    reorder([](std::vector<ProductPtr>& list, int row) { return ListReorder::moveUp(list, row); });
}

void BlockSetView::downButtonAction() {
    reorder([](std::vector<ProductPtr>& list, int row) { return ListReorder::moveDown(list, row); });
}

void BlockSetView::okButtonAction() {
    APData& data = APData::getInstance();
    data.arrayMyself() = mSelfCodeModel->products();  // the same list object, refilled
    data.saveMyselfCodeFile();
    // Set before close(), so that code reacting to the closing window already sees accepted() as
    // true.
    mAccepted = true;
    if (mWindow) mWindow->close();
}

// Leaves mAccepted false and APData untouched; the working list simply goes away with the model.
void BlockSetView::cancelButtonAction() {
    if (mWindow) mWindow->close();
}

// Accepts both the main Return key and the keypad's Enter; other keys have no effect here.
void BlockSetView::apKeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) okButtonAction();
}

}  // namespace nuvela
