#pragma once
// The content of the own-list editor: the market-and-product picker on the left, the
// working own list on the right and, between them, the four reorder buttons.
//
// The working list starts as a copy of APData's own list (the same products). A double
// click in the product list appends the selected products that the working list does not
// hold yet (same Alias and Alias2); a double click in the own list removes the entry.
// Nothing reaches APData or "myself.dat" before OK, which replaces the own list by the
// working list and saves it at once; Cancel, Esc and the close box drop every edit.
#include "foundation/catalogue/ProductCodeV3.h"
#include "shell/kit/APView.h"
#include "shell/kit/KeyDownDelegate.h"

#include <vector>

class QLabel;
class QPushButton;

namespace nuvela {

class APTableView;
class APWindow;
class PickerProductModel;
class ProductPicker;

class BlockSetView : public APView, public KeyDownDelegate {
    Q_OBJECT
public:
    BlockSetView(const QRect& frame, APWindow* window);
    ~BlockSetView() override;

    ProductPicker& picker() const { return *mPicker; }
    APTableView* selfCodeTableView() const { return mSelfCodeTable; }
    const std::vector<ProductPtr>& selfCodeDataSource() const;
    int selectedSelfRow() const;  // -1 without a selection
    QPushButton* upEndButton() const { return mUpEndButton; }
    QPushButton* downEndButton() const { return mDownEndButton; }
    QPushButton* upButton() const { return mUpButton; }
    QPushButton* downButton() const { return mDownButton; }
    QPushButton* okButton() const { return mOkButton; }
    QPushButton* cancelButton() const { return mCancelButton; }
    bool accepted() const { return mAccepted; }  // OK ended the dialog

    void doubleClickCodeTableView();      // adds the selected products
    void doubleClickSelfCodeTableView();  // removes the selected entry
    void upEndButtonAction();
    void downEndButtonAction();
    void upButtonAction();
    void downButtonAction();
    void okButtonAction();
    void cancelButtonAction();

    void apKeyDown(QKeyEvent* event) override;  // Return is OK
    void apCancelOperation() override { cancelButtonAction(); }

private:
    void setupControllers();
    QPushButton* makeButton(const QRect& frame, const char* titleKey, void (BlockSetView::*action)());
    template <class Move>
    void reorder(Move move);

    APWindow* mWindow;  // not owned
    ProductPicker* mPicker;
    PickerProductModel* mSelfCodeModel;
    APTableView* mSelfCodeTable = nullptr;
    QPushButton* mUpEndButton = nullptr;
    QPushButton* mDownEndButton = nullptr;
    QPushButton* mUpButton = nullptr;
    QPushButton* mDownButton = nullptr;
    QPushButton* mCancelButton = nullptr;
    QPushButton* mOkButton = nullptr;
    QLabel* mTip = nullptr;
    bool mAccepted = false;
};

}  // namespace nuvela
