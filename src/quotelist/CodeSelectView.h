#pragma once
// The content of the code selector: the market-and-product picker, with the product list
// showing code, name and second name, and OK and Cancel.
//
// The dialog never touches the own list: OK, Return in the product field and a double
// click on a product leave the products of the selected rows, in row order, in APData's
// codeSelectArray for the opener to add. Cancel, Esc and the close box empty it, so an
// earlier selection is never added again.
#include "shell/kit/APView.h"
#include "shell/kit/KeyDownDelegate.h"

class QPushButton;

namespace nuvela {

class APWindow;
class ProductPicker;

class CodeSelectView : public APView, public KeyDownDelegate {
    Q_OBJECT
public:
    CodeSelectView(const QRect& frame, APWindow* window);
    ~CodeSelectView() override;

    ProductPicker& picker() const { return *mPicker; }
    QPushButton* okButton() const { return mOkButton; }
    QPushButton* cancelButton() const { return mCancelButton; }
    bool accepted() const { return mAccepted; }  // a choice ended the dialog

    // codeSelectArray := the products of the selected rows of the product list.
    void selectCodeArray();
    void doubleClickCodeTableView();  // chooses, as OK
    void okButtonAction();
    void cancelButtonAction();

    void apKeyDown(QKeyEvent* event) override;  // Return is OK
    void apCancelOperation() override { cancelButtonAction(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupControllers();
    QPushButton* makeButton(const QRect& frame, const char* titleKey, void (CodeSelectView::*action)());
    void finish();  // the result is set: close the window

    APWindow* mWindow;  // not owned
    ProductPicker* mPicker;
    QPushButton* mCancelButton = nullptr;
    QPushButton* mOkButton = nullptr;
    bool mDecided = false;  // OK or Cancel has set the result
    bool mAccepted = false;
};

}  // namespace nuvela
