#pragma once
// The two notifications the trade windows post and observe, as signals of one hub on the
// GUI thread: "Notification_Longon" (a remembered trade login succeeded) and
// "Notification_WindowClose" (a trade window asks the others to close). Posting from
// another thread is handed to the GUI thread first.
//
// Beside them, the order pushes of the login in force: the trade panel's trade-return
// subscription hands each record on here, so that what did not subscribe (the follower of
// an order whose answer never came) sees them too.
#include <QObject>
#include <QString>
#include <QStringList>

namespace nuvela {

class TradeNotifications : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kLongon = "Notification_Longon";
    static constexpr const char* kWindowClose = "Notification_WindowClose";

    static TradeNotifications& getInstance();

    // Emits the signal of that name (on the GUI thread); an unknown name does nothing.
    void post(const QString& name);
    // A trade-return record (its fields as they came); GUI thread.
    void postTradeReturn(const QStringList& fields);

signals:
    void longon();
    void windowClose();
    void tradeReturn(const QStringList& fields);

private:
    TradeNotifications() = default;
    void emitNamed(const QString& name);
};

}  // namespace nuvela
