/*
 * Gathers what a connection front delivers and brings up logged-on clients for it. SetUp installs
 * the GUI queue before it creates the front, and the front's deliveries then run when a test
 * drains that queue through runUntil. The two logon helpers use a listener of their own until the
 * logon has succeeded, then make the front the client's listener and wait for a keep-alive.
 */
#include "FrontTestSupport.h"

#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/TQuoteZipHQV3.h"

namespace nuvela::sessiontest {

void RecordingPage::onEvent(std::shared_ptr<Vesk3Event> event) {
    ++mDepth;
    const auto context = event->getContext();
    const auto request = context->getRequest();
    // The depth is read after the increment, so an event that arrives alone records 1 and one
    // delivered from inside another records 2. The second stays -1 for whatever is not a push.
    Seen seen{kindOf(request.get()), context->getClient().get(), std::this_thread::get_id(), mDepth, -1, {}};
    if (const auto* push = dynamic_cast<const TQuoteZipHQV3*>(request.get())) {
        seen.second = push->_second();
        for (const auto& item : push->_hqs()) seen.codes.push_back(item._codeIndex());
    }
    mSeen.push_back(std::move(seen));
    --mDepth;
}

std::vector<RecordingPage::Seen> RecordingPage::seen(const std::string& kind, const Vesk3Client* client) const {
    std::vector<Seen> matching;
    for (const auto& seen : mSeen)
        if (seen.kind == kind && (client == nullptr || seen.client == client)) matching.push_back(seen);
    return matching;
}

bool StateLog::has(ConnectionRole role, ConnectionState state) const {
    for (const auto& event : events)
        if (event.role == role && event.state == state) return true;
    return false;
}

void FrontTest::SetUp() {
    SessionTest::SetUp();
    gui.install();
    front = NetClient::create();
    front->setViewDispatchTarget(&views);
    front->addListener(&states);
}

void FrontTest::TearDown() {
    if (front) {
        front->reset();  // ends both clients: the front stops being their listener's target
        // Runs what is still queued while the front is held; it is let go only afterwards.
        gui.runPending();
        front.reset();
    }
    SessionTest::TearDown();
}

std::shared_ptr<Vesk3Client> FrontTest::frontFutures() {
    auto login = std::make_shared<RecordingListener>();
    auto client = quoteClient(login);
    // A non-zero code ends here, before the front has been given the client.
    if (bootLogOn(client, *login) != 0) return nullptr;
    client->setListener(front->listener());
    front->setNetClient(client);
    // Looks at the latest logon's connection, since a keep-alive on an earlier one would say
    // nothing about this client.
    if (!keepsAlive(futures, lastLogonConnection(*futuresDesk))) return nullptr;
    return client;
}

std::shared_ptr<Vesk3Client> FrontTest::frontStock() {
    auto login = std::make_shared<RecordingListener>();
    auto client = stockClient(login);
    if (stockLogOn(client, *login) != 0) return nullptr;
    client->setListener(front->listener());
    front->setNetStockClient(client);
    if (!keepsAlive(stock, lastLogonConnection(*stockDesk))) return nullptr;
    return client;
}

bool FrontTest::keepsAlive(const FakeQuoteServer& server, int connectionId) {
    return server.waitForFrames([&](const std::vector<InboundFrame>& frames) {
        for (const auto& frame : frames)
            if (frame.connectionId == connectionId && frame.opcode == 120) return true;
        return false;
    });
}

bool FrontTest::runUntil(const std::function<bool()>& predicate, Millis timeout) {
    return gui.runUntil(predicate, timeout);
}

}  // namespace nuvela::sessiontest
