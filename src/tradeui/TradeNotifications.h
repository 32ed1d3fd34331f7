#pragma once
// The two notifications the trade windows post and observe, as signals of one hub on the
// GUI thread: "Notification_Longon" (a remembered trade login succeeded) and
// "Notification_WindowClose" (a trade window asks the others to close). Posting from
// another thread is handed to the GUI thread first.
#include <QObject>
#include <QString>

namespace nuvela {

class TradeNotifications : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kLongon = "Notification_Longon";
    static constexpr const char* kWindowClose = "Notification_WindowClose";

    static TradeNotifications& getInstance();

    // Emits the signal of that name (on the GUI thread); an unknown name does nothing.
    void post(const QString& name);

signals:
    void longon();
    void windowClose();

private:
    TradeNotifications() = default;
    void emitNamed(const QString& name);
};

}  // namespace nuvela
