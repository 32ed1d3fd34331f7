#pragma once
// The trade server list: the configured servers by name, with add, edit, delete, OK and
// Cancel. Add, edit and delete change the shared configured list at once (Cancel does not
// undo them). OK and Cancel make the selected server the login dialog's current one, OK
// also stores the list under "user_server"; the close box leaves the current server as
// it was. Delete, edit and OK do nothing while no entry is selected.
// Application-modal; the login dialog keeps it between uses.
#include "foundation/TradeSite.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace nuvela {

class TradeEditServerWindowController;

class TradeServerWindowController : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 190;

    explicit TradeServerWindowController(std::shared_ptr<TradeSite> site, QWidget* parent = nullptr);
    ~TradeServerWindowController() override;

    void initLayout();
    std::shared_ptr<TradeSite> currentSite() const { return mCurrentSite; }

    QComboBox* ipComboBox() const { return mIpComboBox; }
    QPushButton* addButton() const { return mAddBt; }
    QPushButton* editButton() const { return mEditBt; }
    QPushButton* deleteButton() const { return mDeleteBt; }
    QPushButton* okButton() const { return mOkBt; }
    QPushButton* cancelButton() const { return mCancelBt; }
    // The editor while add or edit runs it (tests drive it from there).
    TradeEditServerWindowController* editController() const { return mEditController; }

    void pressAdd();
    void pressEdit();
    void pressDelete();
    void pressOk();
    void pressCancel();

private:
    void fillEntries();
    // Runs an editor application-modal; true when it changed the list.
    bool runEditor(int index, bool isAdd);
    std::shared_ptr<TradeSite> selectedSite() const;

    std::shared_ptr<TradeSite> mCurrentSite;
    QComboBox* mIpComboBox;
    QGroupBox* mSetBox;
    QLabel* mAddrLabel;
    QPushButton* mAddBt;
    QPushButton* mEditBt;
    QPushButton* mDeleteBt;
    QPushButton* mOkBt;
    QPushButton* mCancelBt;
    TradeEditServerWindowController* mEditController = nullptr;
};

}  // namespace nuvela
