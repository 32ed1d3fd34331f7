#pragma once
// The modal run of a dialog that is opened by typing: while it lasts, no other window of
// the application takes a click, a wheel turn or a shortcut, as under any modal dialog, but
// what is typed into another window goes on to the dialog's input, in the order typed. The
// window system hands the keys typed while the dialog opens to the window that had them
// until the dialog has the focus: a trader who types "IM" fast gets "IM", not "I".
// Windows opened over the dialog that are modal themselves (an alert) and popup menus take
// their input as ever. GUI thread only.
#include <QObject>
#include <QPointer>

class QWidget;

namespace nuvela {

class TypeAheadModality : public QObject {
    Q_OBJECT
public:
    // From now until destroyed: `dialog` is the window that takes input, `input` the
    // field the keys typed elsewhere go to.
    TypeAheadModality(QWidget& dialog, QWidget& input);
    ~TypeAheadModality() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool takesItsOwnInput(QObject* watched) const;

    QPointer<QWidget> mDialog;
    QPointer<QWidget> mInput;
};

}  // namespace nuvela
