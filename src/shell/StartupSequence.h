#pragma once
// The start-up after the user presses the login button, as a one-shot state machine:
//
//   Idle -> LoggingIn   boot-mode quote logon sent
//        -> QuoteOn     the quote logon answered with success
//        -> StockOn     direct stock logon sent (bounded by Timing::stockLogonWait)
//        -> TablesLoading  both clients handed to NetClient, the code tables asked
//        -> Done        both tables in, or one failed, or Timing::startupTablesWait passed
//
// A failed quote logon goes back to Idle (the user may try again); a stock logon that fails
// or times out lets the start-up go on without stocks. Events reach the machine on the GUI
// thread; events of a superseded attempt or that fit no state are dropped, so the observer
// hears startupDone exactly once. Code-table answers are merged on the GUI thread.
#include "quote/Vesk3EventListener.h"

#include <QTimer>

#include <cstdint>
#include <memory>
#include <string>

namespace nuvela {

class TCodeTableReq;
class Vesk3Client;
class Vesk3Event;
class Vesk3Request;

class StartupSequence {
public:
    enum class State { Idle, LoggingIn, QuoteOn, StockOn, TablesLoading, Done };

    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void startupProgress(const std::string& textKey) = 0;  // a strings-table key
        virtual void startupFailed() = 0;                              // back to Idle
        virtual void startupDone() = 0;                                // once
    };

    explicit StartupSequence(Observer& observer);
    ~StartupSequence();
    StartupSequence(const StartupSequence&) = delete;
    StartupSequence& operator=(const StartupSequence&) = delete;

    // Starts a login with the first quote site; false (nothing sent) unless Idle.
    bool login(const std::string& user, const std::string& password);
    State state() const { return mState; }
    bool hasStocks() const { return mStockOn; }

    // GUI thread: an event of the attempt `generation`.
    void handle(const std::shared_ptr<Vesk3Event>& event, uint64_t generation);

    struct Link;  // the listeners' way back to the machine

private:
    void onQuoteLogon(const Vesk3Request& logon);
    void startStockLogon();
    void onStockLogon(const Vesk3Request& logon);
    void stockGivenUp();
    void requestTables();
    void onCodeTable(TCodeTableReq& table, bool futures);
    void finish();
    void fail();
    std::shared_ptr<Vesk3EventListener> makeListener();
    static void sendTable(const std::shared_ptr<Vesk3Client>& client, uint32_t version, const std::string& fileName);

    Observer& mObserver;
    std::shared_ptr<Link> mLink;
    State mState = State::Idle;
    uint64_t mGeneration = 0;
    std::string mUser;
    std::string mPassword;
    std::shared_ptr<Vesk3Client> mQuoteClient;
    std::shared_ptr<Vesk3Client> mStockClient;
    std::shared_ptr<Vesk3Request> mQuoteLogon;
    std::shared_ptr<Vesk3Request> mStockLogon;
    bool mFutureTableIn = false;
    bool mStockTableIn = false;
    bool mStockOn = false;
    QTimer mStockTimer;
    QTimer mTablesTimer;
};

}  // namespace nuvela
