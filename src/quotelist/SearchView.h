#pragma once
// The content of the keyboard search dialog: the products whose code, name, aliases or
// pinyin contain the input, refreshed on every keystroke, above the input line. Up and
// Down move the selection, Return, Enter or a double click choose the selected product,
// Esc leaves with none; the result goes to APData's searchProductCode. The columns hold
// the products listed whole beside the scroll bar (the English name gives way first).
#include "shell/kit/APView.h"
#include "shell/kit/KeyDownDelegate.h"

#include <functional>

class QLineEdit;
class QTableView;

namespace nuvela {

class APWindow;
class SearchResultModel;

class SearchView : public APView, public KeyDownDelegate {
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 80;
    static constexpr int kRowHeight = 20;
    static constexpr int kMaxInputLength = 10;

    SearchView(const QRect& frame, APWindow* window);
    ~SearchView() override;

    // Fills the input from APData's searchCode, caret at the end, and searches.
    void windowDidBecomeMain();
    void textDidChange();
    void choose();  // stores the selected row's product (or none) and closes
    void leave();   // stores none and closes

    void apKeyDown(QKeyEvent* event) override;
    void apCancelOperation() override { leave(); }

    QLineEdit* input() const { return mInput; }
    QTableView* tableView() const { return mTableView; }
    const SearchResultModel& model() const { return *mModel; }
    int selectedRow() const;  // -1 without a selection

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupControllers();
    void fitColumns();
    void selectRow(int row);
    void moveSelection(int step);

    APWindow* mWindow;           // not owned
    QLineEdit* mInput;           // owned by this widget
    QTableView* mTableView;      // owned by this widget
    SearchResultModel* mModel;   // owned by this widget
    bool mDecided = false;       // a choice or a leave has stored the result
};

}  // namespace nuvela
