#pragma once
// One broker gateway's desk, for one broker type: reads each request strictly in that
// type's dialect, keeps the accounts' state, and answers in the gateways' reply grammar.
// answer() is a BrokerHandler for the fake HTTP and TCP broker servers, which may call it
// from several threads at once. A refused Param text is answered with a failure text and
// kept, for tests to ask about. Every change of an order's state goes to the record sink
// as a trade-return record.
//
// Two faults of a broker that is slow or careless with orders can be set, each for the
// next orders it takes: a backlog (an order waits a while before the desk takes it, and
// only then is it answered and pushed, while every other request is answered at once),
// and an empty answer (the order is carried out and answered with nothing: an empty body
// over HTTP, an empty line over TCP). Whoever stops the servers calls releaseHeldOrders()
// first, so that no server thread waits out a backlog.
#include "support/broker/BrokerExchange.h"
#include "support/broker/desk/AccountBook.h"
#include "support/broker/desk/DeskReplies.h"
#include "support/broker/desk/ParamReader.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace nuvela {

struct RefusedRequest {
    BrokerTransport transport = BrokerTransport::Http;
    std::string path;
    std::string param;
    std::string reason;
};

class BrokerDesk {
public:
    // Receives each trade-return record (fields separated by "|", no line end). Called
    // with the desk's lock held: it must not call back into the desk.
    using RecordSink = std::function<void(const std::string& record)>;

    BrokerDesk(std::string brokerType, std::shared_ptr<const BrokerMarket> market,
               DeskClock clock = exchangeClock());
    BrokerDesk(const BrokerDesk&) = delete;
    BrokerDesk& operator=(const BrokerDesk&) = delete;

    void addAccount(const AccountSetup& setup);
    // An unknown account logging in is opened, with the money of `opening`.
    void setOpenOnLogin(bool open, const AccountSetup& opening = AccountSetup{});
    void setRecordSink(RecordSink sink);
    // How the records place the fields the protocol leaves open (the simulator's way unless set).
    void setPushFields(DeskPushFields fields);
    // The order list writes each order number zero-padded to `width` digits, as a broker
    // that pads them does (0: plain, the default); a cancel takes the number either way.
    void padListedNumbers(std::size_t width);

    BrokerAnswer answer(const BrokerExchange& exchange);
    // A handler bound to this desk; the desk must outlive the servers that call it.
    BrokerHandler handler();
    // Fills the resting orders that the live prices now reach.
    void sweep();

    // The next `count` orders after the next `skip` ones wait `hold` before the desk takes
    // them (replaces a backlog set before; orders already waiting keep their time).
    void holdOrders(std::chrono::milliseconds hold, int count = 1, int skip = 0);
    // The next `count` orders are carried out and answered with nothing.
    void answerOrdersEmpty(int count = 1);
    // The orders waiting in the backlog are taken now, and no later one waits.
    void releaseHeldOrders();
    // Orders waiting in the backlog right now.
    int waitingOrderCount() const;

    // The refused requests, oldest first (the latest kKeptRefusals of them).
    std::vector<RefusedRequest> refusals() const;
    static constexpr std::size_t kKeptRefusals = 1000;
    const std::string& brokerType() const { return brokerType_; }

    // The wall-clock date and time at the exchange (UTC+8), whatever the machine's zone, on
    // a clock that runs `ahead` of the true time (behind it when negative), as a broker's
    // clock that is set wrong.
    static DeskClock exchangeClock(std::chrono::seconds ahead);
    static DeskClock exchangeClock() { return exchangeClock(std::chrono::seconds(0)); }
    // The date and time of exchange wall-clock seconds counted from 1970-01-01 00:00.
    static DeskTime wallTime(int64_t exchangeSeconds);

private:
    BrokerAnswer dispatch(const DeskRequest& request, BrokerTransport transport);
    std::string session(const DeskRequest& request);
    std::string trading(const DeskRequest& request);
    std::string query(const DeskRequest& request);
    std::string banking(const DeskRequest& request);
    BrokerAnswer statement(const DeskRequest& request, BrokerTransport transport);
    // The account the request names, checked: logged in, and its password where the
    // layout carries one. A refusal text, or empty when the request may go on.
    std::string refuseAccess(const DeskRequest& request, const std::string& action) const;
    // An order's wait in the backlog, if one is set; the desk is unlocked meanwhile.
    void waitOutBacklog(std::unique_lock<std::mutex>& lock);
    // An order number as the book knows it, the list's padding taken off.
    std::string unpadded(const std::string& entrust) const;

    const std::string brokerType_;
    const std::shared_ptr<const BrokerMarket> market_;
    const ParamReader reader_;
    mutable std::mutex mutex_;
    AccountBook book_;
    RecordSink sink_;
    DeskPushFields pushFields_ = DeskPushFields::VolumeFirst;
    std::size_t listedNumberWidth_ = 0;
    std::vector<RefusedRequest> refusals_;
    std::condition_variable backlogReleased_;
    std::chrono::milliseconds orderHold_{0};
    int heldOrders_ = 0;         // orders still to be held
    int ordersBeforeHeld_ = 0;   // orders taken at once before those
    int waitingOrders_ = 0;      // orders held right now
    uint64_t releases_ = 0;      // bumped by each release: the orders waiting go
    int emptyOrderAnswers_ = 0;  // orders still to be answered with nothing
};

}  // namespace nuvela
