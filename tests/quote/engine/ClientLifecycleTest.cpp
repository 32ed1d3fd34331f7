// The client's routing edges and its lifetime: trade requests, requests after shutdown,
// unknown engines, a client whose last reference is dropped by one of its own workers.
#include "EngineTestSupport.h"

#include "quote/TradeRequestRouter.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3EngineManager.h"
#include "quote/Vesk3Keys.h"
#include "quote/Vesk3RequestBuffer.h"
#include "quote/Vesk3ResponseEvent.h"
#include "support/ThreadCounter.h"

namespace nuvela::enginetest {
namespace {

// Stores the contexts it is given and never answers them. The members are public, so a test must
// take the mutex itself before it reads routed.
class RecordingRouter : public TradeRequestRouter {
public:
    void route(std::shared_ptr<Vesk3Context> context) override {
        std::lock_guard<std::mutex> lock(mutex);
        routed.push_back(std::move(context));
    }
    std::mutex mutex;
    std::vector<std::shared_ptr<Vesk3Context>> routed;
};

class ClientLifecycleTest : public EngineTest {
protected:
    void TearDown() override {
        // The router is installed process-wide, so it must go before the next test. Removing it
        // also releases the recorded contexts, which refer to the client, before the base class
        // lets go of its own references.
        TradeRequestRouter::install(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(ClientLifecycleTest, TradeRequestWithoutARouterGetsOneTransportFailureEventInDeliveryOrder) {
    auto requestListener = recordingListener("request");
    auto request = std::make_shared<TradeRequest>();
    request->setListener(requestListener);

    client->sendRequest(request);
    // The checks below do not wait, so they rely on the event having been delivered by the time
    // shutdown returns.
    client->shutdown();

    // The request's own listener hears of the event before the client's listener does.
    EXPECT_EQ(deliveries->entries(), (std::vector<std::string>{"request", "client"}));
    EXPECT_EQ(request->getErrorCode(), Vesk3Request::kTransportFailure);
    ASSERT_EQ(clientListener->count(), 1u);
    const auto context = clientListener->events().at(0)->getContext();
    EXPECT_EQ(context->getEngine(), client->getEngineManager().getEngineByName(Vesk3EngineManager::long_conn()));
    // A trade request opens no connection to the quote server, even when it fails.
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(ClientLifecycleTest, TradeRequestGoesToTheInstalledRouterWithAContextOfTheLongConnectionEngine) {
    const auto router = std::make_shared<RecordingRouter>();
    TradeRequestRouter::install(router);
    auto request = std::make_shared<TradeRequest>();

    // Checked without waiting, so the router must have been called before sendRequest returns.
    client->sendRequest(request);

    std::lock_guard<std::mutex> lock(router->mutex);
    ASSERT_EQ(router->routed.size(), 1u);
    EXPECT_EQ(router->routed[0]->getRequest(), request);
    EXPECT_EQ(router->routed[0]->getClient(), client);
    EXPECT_EQ(router->routed[0]->getEngine(),
              client->getEngineManager().getEngineByName(Vesk3EngineManager::long_conn()));
    // Handing over to the router is neither a result nor a queued send: no event is raised and the
    // buffer stays empty.
    EXPECT_EQ(clientListener->count(), 0u);
    EXPECT_EQ(client->getRequestBuffer().size(), 0u);
}

TEST_F(ClientLifecycleTest, AfterShutdownEveryRequestGetsOneTransportFailureEventAtOnce) {
    client->shutdown();
    // One request for each road, a connection of its own and the queue. Both must fail at once,
    // since after shutdown a queued one would have nobody to send it.
    auto shortOne = shortRequest(1);
    auto queued = queuedRequest(2);
    client->sendRequest(shortOne);
    client->sendRequest(queued);

    ASSERT_EQ(clientListener->count(), 2u);  // delivered on this thread, before sendRequest returned
    EXPECT_EQ(clientListener->threads().at(0), std::this_thread::get_id());
    EXPECT_EQ(shortOne->getErrorCode(), Vesk3Request::kTransportFailure);
    EXPECT_EQ(queued->getErrorCode(), Vesk3Request::kTransportFailure);
    EXPECT_EQ(client->getRequestBuffer().size(), 0u);
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(ClientLifecycleTest, RequestNamingNoRegisteredEngineIsDropped) {
    auto request = shortRequest(1);
    // Replaces the engine name that shortRequest has set. An unknown name yields no event at all,
    // unlike the failure event after shutdown.
    request->setPropertyValue(std::string("no-such-engine"), Vesk3Keys::engine());
    client->sendRequest(request);
    client->shutdown();
    EXPECT_EQ(clientListener->count(), 0u);
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(ClientLifecycleTest, NewRequestSucceedsAndRunsOnTheLongConnectionEngine) {
    ValueRequest request(kShortOpCode, 0);
    EXPECT_TRUE(request.isSuccess());
    EXPECT_EQ(request.getPropertyByName(Vesk3Keys::engine()), Vesk3EngineManager::long_conn());
    // Setting nullopt removes the property, and the default engine is not filled in again.
    request.setPropertyValue(std::nullopt, Vesk3Keys::engine());
    EXPECT_EQ(request.getPropertyByName(Vesk3Keys::engine()), std::nullopt);
}

TEST_F(ClientLifecycleTest, ClientDroppedWhileItsExchangeRunsIsDestroyedByItsWorkerWithoutLeavingThreads) {
    // Taken before the client exists, so that the client's threads are not part of the baseline.
    const ThreadCounter threads;
    server.onOpcode(kShortOpCode, [](const InboundFrame&, Responder& responder) {
        std::this_thread::sleep_for(50ms);  // the test lets go of the client meanwhile
        responder.send(valueFrame(kShortOpCode, 1));
    });
    // A listener that keeps no event, so nothing but the exchange holds the client.
    class CountingListener : public Vesk3EventListener {
    public:
        void onEvent(std::shared_ptr<Vesk3Event>) override { ++count; }
        std::atomic<int> count{0};
    };
    const auto counting = std::make_shared<CountingListener>();
    // Not made with makeClient, because the fixture keeps a reference to each client it makes and
    // this one would then never expire.
    auto own = Vesk3Client::newClient();
    own->setHost(std::string("127.0.0.1"), server.port());
    own->setListener(counting);
    auto request = shortRequest(1);
    // Observes the destruction without keeping the client alive.
    std::weak_ptr<Vesk3Client> weak = own;
    own->sendRequest(request);
    own.reset();  // the exchange's context now holds the last reference

    EXPECT_TRUE(eventually([&] { return weak.expired(); }));
    // Read without a further wait: the event must have been delivered before the client was
    // destroyed.
    EXPECT_EQ(counting->count.load(), 1);
    EXPECT_TRUE(threads.waitForBaseline());
    EXPECT_TRUE(request->isSuccess());
}

TEST_F(ClientLifecycleTest, ListenerMayShutTheClientDownFromItsOwnWorkerThread) {
    class ShuttingListener : public Vesk3EventListener {
    public:
        void onEvent(std::shared_ptr<Vesk3Event> event) override {
            // Runs on the worker that delivers the event, so shutdown must not wait for that same
            // thread to end. The flag is set only after it returns, which lets the test see that
            // it did not hang.
            event->getContext()->getClient()->shutdown();
            done = true;
        }
        std::atomic<bool> done{false};
    };
    const ThreadCounter threads;
    server.answerWith(kShortOpCode, valueFrame(kShortOpCode, 1));
    const auto listener = std::make_shared<ShuttingListener>();
    auto request = shortRequest(1);
    request->setListener(listener);

    client->sendRequest(request);
    ASSERT_TRUE(eventually([&] { return listener->done.load(); }));
    EXPECT_TRUE(client->isStopping());
    // A second shutdown, now from the test's thread, must be harmless. The fixture's list still
    // holds the client after the reset below, so its threads have to end through shutdown and not
    // through destruction.
    client->shutdown();
    client.reset();
    EXPECT_TRUE(threads.waitForBaseline());
}

}  // namespace
}  // namespace nuvela::enginetest
