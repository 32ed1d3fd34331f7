#pragma once
// The content of the column chooser: every column that exists on the left, the columns
// the price table shows on the right, and between them the reorder buttons, Save and
// Cancel.
//
// A double click on the left adds that column at the end of the shown ones (or selects
// it when it is shown already); a double click on the right removes it. The first shown
// column is fixed: it is neither removed nor moved, nothing is moved in front of it, and
// the first column of the left list is never added. The edits stay in a working copy
// until Save, which puts it into the column model (the same shown list every holder
// reads) and writes the column set file; Cancel, Esc and the close box drop them.
#include "shell/kit/APView.h"
#include "shell/kit/KeyDownDelegate.h"

#include <optional>

class QLabel;
class QPushButton;

namespace nuvela {

class APTableView;
class APWindow;
class TitleSetModel;

class TitleSetView : public APView, public KeyDownDelegate {
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 100;
    static constexpr int kFixedColumns = 1;  // the shown columns before this never move

    TitleSetView(const QRect& frame, APWindow* window);
    ~TitleSetView() override;

    APTableView* tableView() const { return mTableView; }
    APTableView* userSelectTableView() const { return mUserSelectTableView; }
    const TitleSetModel& tableHeaders() const { return *mTableHeaders; }
    const TitleSetModel& tableShowHeaders() const { return *mTableShowHeaders; }
    int selectedShownRow() const;  // -1 without a selection
    QPushButton* upEndButton() const { return mUpEndButton; }
    QPushButton* downEndButton() const { return mDownEndButton; }
    QPushButton* upButton() const { return mUpButton; }
    QPushButton* downButton() const { return mDownButton; }
    QPushButton* okButton() const { return mOkButton; }
    QPushButton* cancelButton() const { return mCancelButton; }
    bool accepted() const { return mAccepted; }  // Save ended the dialog

    void doubleClickTableView();            // adds the column selected on the left
    void doubleClickUserSelectTableView();  // removes the column selected on the right
    void upEndButtonAction();
    void downEndButtonAction();
    void upButtonAction();
    void downButtonAction();
    void okButtonAction();
    void cancelButtonAction();

    void apKeyDown(QKeyEvent*) override {}
    void apCancelOperation() override { cancelButtonAction(); }

private:
    void setupControllers();
    QPushButton* makeButton(const QRect& frame, const char* titleKey, void (TitleSetView::*action)());
    void showMoved(std::optional<int> selected);

    APWindow* mWindow;  // not owned
    TitleSetModel* mTableHeaders;
    TitleSetModel* mTableShowHeaders;
    APTableView* mTableView = nullptr;
    APTableView* mUserSelectTableView = nullptr;
    QLabel* mTip = nullptr;
    QPushButton* mUpEndButton = nullptr;
    QPushButton* mDownEndButton = nullptr;
    QPushButton* mUpButton = nullptr;
    QPushButton* mDownButton = nullptr;
    QPushButton* mOkButton = nullptr;
    QPushButton* mCancelButton = nullptr;
    bool mAccepted = false;
};

}  // namespace nuvela
