#pragma once
// The trade panel's standing subscription to the trade-return push of the broker login in
// force: one TTradeReturn sent through that login's client, whose records reach the GUI
// thread as recordArrived (the fields of each record, as they came). Starting it again for
// another login replaces the running one; stop() ends it and joins its thread. Records of
// a subscription that has been replaced or stopped are dropped, also those already on
// their way to the GUI thread. Each record also goes to the trade notifications' hub, for
// what follows an order whose answer never came. GUI thread only.
#include <QObject>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace nuvela {

class Vesk3Client;

class TradeReturnSubscription : public QObject {
    Q_OBJECT
public:
    explicit TradeReturnSubscription(QObject* parent = nullptr);
    ~TradeReturnSubscription() override;  // stop()

    // Subscribes through the client (its account names the push server's host). False
    // without a client.
    bool start(const std::shared_ptr<Vesk3Client>& client);
    void stop();

    bool isActive() const { return mActive; }
    // The client the running subscription was started for.
    bool isFor(const std::shared_ptr<Vesk3Client>& client) const;

signals:
    void recordArrived(const QStringList& fields);

private:
    struct State;
    class Listener;

    std::shared_ptr<State> mState;  // the listener's link to this object, held weakly there
    std::weak_ptr<Vesk3Client> mClient;
    bool mActive = false;
};

}  // namespace nuvela
