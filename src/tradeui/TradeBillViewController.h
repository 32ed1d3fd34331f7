#pragma once
// The statement page of the trade panel: a period (two date pickers, exchange dates), the
// query button, the statement text of the last successful query (read-only, plain text),
// the folder to save into and the save button.
//
// The account and the period are taken when the query is sent and stay with the text that
// answers it: the file is named after them ("[statement]account-begin-end.txt"), whatever
// the pickers show when saving. A "/", NUL or control character in the account becomes "_"
// in the name. The file is written whole or not at all (temporary file, then rename), with
// mode 0600, and the success alert comes only after the write succeeded. A new login
// empties the page. GUI thread only.
#include "tradeui/TradeRequestTracker.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace nuvela {

class APSpinner;

class TradeBillViewController : public QWidget {
    Q_OBJECT
public:
    // The statement shown, with the account and period it was asked for.
    struct Statement {
        std::string text;
        std::string user;
        std::string beginDate;  // eight digits, year month day
        std::string endDate;
    };
    // Asks the user for a folder, starting at the one given; none when cancelled.
    using FolderChooser = std::function<std::optional<QString>(QWidget* parent, const QString& current)>;

    static constexpr int kSpinnerSize = 27;

    explicit TradeBillViewController(const QRect& frame, QWidget* parent = nullptr);

    // The query button.
    void find();
    // The save button: does nothing before a statement was received.
    void save();
    // The folder button: the chooser picks the folder to save into.
    void chooseFolder();
    // A new login: the former account's statement goes.
    void clearForNewLogin();

    // The file name of a statement: "[" statement "]" account "-" begin "-" end ".txt".
    static QString fileNameFor(const Statement& statement);
    // The account as it may stand in a file name.
    static std::string safeFileText(const std::string& user);

    void setFolder(const QString& folder);
    QString folder() const { return mFolder; }
    void setFolderChooser(FolderChooser chooser) { mChooser = std::move(chooser); }

    const std::optional<Statement>& statement() const { return mText; }
    QDateEdit* startDatePicker() const { return mStartDatePicker; }
    QDateEdit* endDatePicker() const { return mEndDatePicker; }
    QPushButton* findButton() const { return mFindBt; }
    QPushButton* saveButton() const { return mSaveBt; }
    QPushButton* folderButton() const { return mPathBt; }
    QPlainTextEdit* textView() const { return mTextView; }
    APSpinner* progress() const { return mProgress; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void initLayout();
    void placeTextArea();
    void stopSpinner();
    static QString dateText(const QDate& date);

    QDateEdit* mStartDatePicker;
    QDateEdit* mEndDatePicker;
    QPushButton* mFindBt;
    QPushButton* mSaveBt;
    QPushButton* mPathBt;
    QPlainTextEdit* mTextView;
    APSpinner* mProgress;
    QString mFolder;
    FolderChooser mChooser;
    std::optional<Statement> mText;
    TradeRequestTracker mRequests;
};

}  // namespace nuvela
