#pragma once
// The alerts of the trade windows: the message is the text of "infoTip", the informative
// text a text of the strings table or a broker's reply, always shown as plain text (a
// broker's "<b>" or "%@" stays as it came), with the literal buttons "OK", or "YES" and
// "NO". Run application-modal.
//
// A window that runs an alert from a posted handler must check afterwards that it still
// exists: the modal run turns the event loop.
#include <QString>

#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

namespace nuvela {

struct TradeAlertContent {
    QString message;
    QString informative;
    bool question = false;  // "YES" and "NO" instead of "OK"
};

class TradeAlert {
public:
    // Where alerts go instead of a modal box (developer tools and tests); returns the
    // answer to a question. Unset: the box runs modally.
    using Presenter = std::function<bool(const TradeAlertContent&)>;

    // The informative text as it is, under the "infoTip" message; one "OK".
    static void inform(QWidget* parent, const QString& informative);
    // The same with "YES" and "NO"; true for "YES".
    static bool ask(QWidget* parent, const QString& informative);

    // The box for the content, not yet shown, owned by the caller; its texts are plain text.
    static std::unique_ptr<QMessageBox> makeBox(QWidget* parent, const TradeAlertContent& content);

    static void setPresenter(Presenter presenter);

private:
    static bool present(QWidget* parent, const TradeAlertContent& content);
};

}  // namespace nuvela
