#include "quotelist/CodeSelectView.h"

#include "foundation/catalogue/APData.h"
#include "platform/StringsTable.h"
#include "quotelist/PickerProductModel.h"
#include "quotelist/ProductPicker.h"
#include "shell/kit/APWindow.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace nuvela {

namespace {

constexpr int kProductColumnWidth = 150;
constexpr int kProductX = 240;
constexpr int kOkButtonOffset = 240;  // the OK button's x is the view's width less this

// The product search field would reach under OK and Cancel at the full width of the list
// above it; it ends 20 before OK instead.
int productSearchWidth(int viewWidth) { return viewWidth - kOkButtonOffset - 20 - kProductX; }

}  // namespace

CodeSelectView::CodeSelectView(const QRect& frame, APWindow* window)
    : APView(frame, window), mWindow(window),
      mPicker(new ProductPicker(this, {20, 200, kProductX, frame.width() - 260, productSearchWidth(frame.width())},
                                {{PickerProductModel::Field::Alias, "idAlais", kProductColumnWidth},
                                 {PickerProductModel::Field::Name, "productName", kProductColumnWidth},
                                 {PickerProductModel::Field::Alias2, "idAlais2", kProductColumnWidth}})) {
    setupControllers();
    connect(mPicker, &ProductPicker::productsDoubleClicked, this, &CodeSelectView::doubleClickCodeTableView);
    connect(mPicker, &ProductPicker::confirmRequested, this, &CodeSelectView::okButtonAction);
    connect(mPicker, &ProductPicker::cancelRequested, this, &CodeSelectView::cancelButtonAction);
    if (mWindow) {
        mWindow->setKeyDownDelegate(this);
        mWindow->installEventFilter(this);
    }
}

// The window owns this view and is already going away when its children are destroyed.
CodeSelectView::~CodeSelectView() = default;

void CodeSelectView::setupControllers() {
    const int w = width();
    const int h = height();
    mCancelButton = makeButton(QRect(w - 120, h - 60, 100, 40), "btCancel", &CodeSelectView::cancelButtonAction);
    mOkButton = makeButton(QRect(w - kOkButtonOffset, h - 60, 100, 40), "btOk", &CodeSelectView::okButtonAction);
    mPicker->searchCodeTextField()->setFocus();
}

QPushButton* CodeSelectView::makeButton(const QRect& frame, const char* titleKey,
                                        void (CodeSelectView::*action)()) {
    auto* button = new QPushButton(QString::fromStdString(StringsTable::localized(titleKey)), this);
    button->setGeometry(frame);
    button->setFocusPolicy(Qt::NoFocus);  // keys stay in the search fields
    connect(button, &QPushButton::clicked, this, action);
    return button;
}

void CodeSelectView::selectCodeArray() { APData::getInstance().setCodeSelectArray(mPicker->selectedProducts()); }

void CodeSelectView::doubleClickCodeTableView() { okButtonAction(); }

void CodeSelectView::okButtonAction() {
    selectCodeArray();
    mAccepted = true;
    finish();
}

void CodeSelectView::cancelButtonAction() {
    APData::getInstance().codeSelectArray().clear();
    finish();
}

void CodeSelectView::finish() {
    mDecided = true;
    if (mWindow) mWindow->close();
}

void CodeSelectView::apKeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) okButtonAction();
}

bool CodeSelectView::eventFilter(QObject* watched, QEvent* event) {
    // The close box is Cancel: a selection left from an earlier run must not be added.
    if (watched == mWindow && event->type() == QEvent::Close && !mDecided) {
        mDecided = true;
        APData::getInstance().codeSelectArray().clear();
    }
    return APView::eventFilter(watched, event);
}

}  // namespace nuvela
