/*
 * Turns names into signals: post emits at once on the GUI thread and otherwise defers to it, while
 * postTradeReturn has to be called there.
 */
#include "tradeui/TradeNotifications.h"

#include "platform/MainThread.h"

namespace nuvela {

TradeNotifications& TradeNotifications::getInstance() {
    static TradeNotifications* hub = new TradeNotifications;  // lives as long as the program
    return *hub;
}

void TradeNotifications::post(const QString& name) {
    if (MainThread::isMainThread()) {
        emitNamed(name);
        return;
    }
    // The name is captured by value, since the caller's string may be gone when this runs.
    MainThread::post([name] { getInstance().emitNamed(name); });
}

void TradeNotifications::postTradeReturn(const QStringList& fields) {
    assertGuiThread();
    emit tradeReturn(fields);
}

void TradeNotifications::emitNamed(const QString& name) {
    if (name == QLatin1String(kLongon)) emit longon();
    if (name == QLatin1String(kWindowClose)) emit windowClose();
}

}  // namespace nuvela
