/*
 * Implements the requests, recorders and fixture that the engine tests share. A test sends a
 * request through a client to the fake server. The request writes its body in sendContext and
 * reads the answer in receiveContext, and the resulting event reaches a RecordingListener, which
 * stores it under a lock and wakes waiting tests. Events can form reference cycles with clients
 * and listeners, so the fixture breaks these in a fixed order at the end of each test.
 */
#include "EngineTestSupport.h"

#include "platform/Log.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3EngineManager.h"
#include "quote/Vesk3Event.h"
#include "quote/Vesk3Keys.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3Writer.h"

#include <algorithm>

namespace nuvela::enginetest {

void ValueRequest::sendContext(const std::shared_ptr<Vesk3Context>& context) {
    Vesk3Request::sendContext(context);
    context->getOutputStreamWriter()->writeDWord(mValue);
}

void ValueRequest::receiveContext(const std::shared_ptr<Vesk3Context>& context) {
    // Noted before anything is read, so it tells whether there was an answer to parse even if the
    // parsing below fails.
    mHadReader = context->hasReader();
    Vesk3Request::receiveContext(context);
    mAnswer = context->getInputStreamReader()->readDWord();
    // Set last, so a thread that sees parsed() true also sees the answer.
    mParsed = true;
}

std::shared_ptr<ValueRequest> shortRequest(uint32_t value) {
    auto request = std::make_shared<ValueRequest>(kShortOpCode, value);
    // Overrides the default engine, which queuedRequest leaves in place.
    request->setPropertyValue(Vesk3EngineManager::short_conn(), Vesk3Keys::engine());
    return request;
}

std::shared_ptr<ValueRequest> queuedRequest(uint32_t value) {
    return std::make_shared<ValueRequest>(kQueuedOpCode, value);
}

LogonRequest::LogonRequest() { setPropertyValue(Vesk3EngineManager::short_conn(), Vesk3Keys::engine()); }

void LogonRequest::sendContext(const std::shared_ptr<Vesk3Context>& context) {
    Vesk3Request::sendContext(context);
    context->getOutputStreamWriter()->writeString(std::string("user"), 24);
}

void LogonRequest::receiveContext(const std::shared_ptr<Vesk3Context>& context) {
    Vesk3Request::receiveContext(context);
    const auto reader = context->getInputStreamReader();
    const uint32_t result = reader->readByte();
    // Tested after the read: an answer without the result byte stops here and sets neither an
    // error code nor a master context, while a one-byte answer goes on.
    if (reader->isEOF()) return;
    set_errorCode(static_cast<int32_t>(result));
    // Only result 0 turns this exchange into the long connection; a result of 5, say, is just
    // stored as the error code.
    if (result == 0) context->getClient()->setMasterContext(context);
}

Bytes logonAnswer(uint8_t result) { return FrameBuilder(kLogonOpCode).writeByte(result).build(); }

Bytes valueFrame(uint16_t opcode, uint32_t value) { return FrameBuilder(opcode).writeDWord(value).build(); }

void DeliveryLog::add(const std::string& who) {
    std::lock_guard<std::mutex> lock(mMutex);
    mEntries.push_back(who);
}

std::vector<std::string> DeliveryLog::entries() const {
    std::lock_guard<std::mutex> lock(mMutex);
    // Returns a copy made under the lock, so the caller can go through it while deliveries
    // continue.
    return mEntries;
}

RecordingListener::RecordingListener(std::string name, std::shared_ptr<DeliveryLog> log)
    : mName(std::move(name)), mLog(std::move(log)) {}

void RecordingListener::onEvent(std::shared_ptr<Vesk3Event> event) {
    // Logged before the event is stored, so a test woken by waitForCount already finds the
    // delivery in the log. The log has its own lock, and the two are not held together.
    if (mLog) mLog->add(mName);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEvents.push_back(std::move(event));
        mThreads.push_back(std::this_thread::get_id());
    }
    mChanged.notify_all();
}

std::vector<std::shared_ptr<Vesk3Event>> RecordingListener::events() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mEvents;
}

std::vector<std::thread::id> RecordingListener::threads() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mThreads;
}

std::size_t RecordingListener::count() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mEvents.size();
}

void RecordingListener::clear() {
    std::lock_guard<std::mutex> lock(mMutex);
    mEvents.clear();
}

bool RecordingListener::waitForCount(std::size_t n, Millis timeout) const {
    std::unique_lock<std::mutex> lock(mMutex);
    // The predicate covers events that came before the wait as well as spurious wakeups. The
    // result is false if fewer than n have arrived at the timeout.
    return mChanged.wait_for(lock, timeout, [&] { return mEvents.size() >= n; });
}

LogCapture::LogCapture()
    : mMutex(std::make_shared<std::mutex>()), mLines(std::make_shared<std::vector<std::string>>()) {
    // The sink shares ownership of the mutex and the lines instead of capturing this, so a call
    // still running while the capture is destroyed has valid objects to work on.
    setLogSink([mutex = mMutex, lines = mLines](const std::string& line) {
        std::lock_guard<std::mutex> lock(*mutex);
        lines->push_back(line);
    });
}

LogCapture::~LogCapture() { clearLogSink(); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(*mMutex);
    return *mLines;
}

std::size_t LogCapture::countEqual(const std::string& line) const {
    const auto all = lines();
    // Counts whole lines that match exactly, not lines that contain the text.
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), line));
}

bool LogCapture::contains(const std::string& line) const { return countEqual(line) > 0; }

std::shared_ptr<Vesk3Request> requestOf(const std::shared_ptr<Vesk3Event>& event) {
    // A null event or one without a context gives null, so callers can pass either.
    const auto context = event ? event->getContext() : nullptr;
    return context ? context->getRequest() : nullptr;
}

Timing EngineTest::scaledTiming() {
    // Fields not set here keep their defaults. The deadline stays above the connect timeout, 1000
    // against 500 ms, so a slow connect fails by its own limit first.
    Timing timing;
    timing.connectTimeout = Millis(500);
    timing.exchangeDeadline = Millis(1000);
    timing.keepAliveInterval = Millis(200);
    timing.idlePoll = Millis(20);
    return timing;
}

void EngineTest::SetUp() {
    // The timing comes first, so the server and the client start under the scaled values. The
    // listener must exist before makeClient, which passes it on. If the server fails to start,
    // SetUp ends here and client stays null.
    Timing::set(scaledTiming());
    ASSERT_TRUE(server.start());
    clientListener = recordingListener("client");
    client = makeClient();
}

void EngineTest::TearDown() {
    // Clients stop first, so that clearing the listeners is not followed by new events. Clearing
    // breaks the cycles through events and contexts, and only then can dropping the references
    // free the clients. The server outlives them, and the timing is restored last.
    for (const auto& made : mClients) made->shutdown();
    for (const auto& listener : mListeners) listener->clear();
    mClients.clear();
    client.reset();
    server.stop();
    Timing::reset();
}

std::shared_ptr<Vesk3Client> EngineTest::makeClient(bool withHost) {
    auto made = Vesk3Client::newClient();
    if (withHost) made->setHost(std::string("127.0.0.1"), server.port());
    made->setListener(clientListener);
    // The list keeps every client until TearDown, even when the test drops its own pointer.
    mClients.push_back(made);
    return made;
}

std::shared_ptr<RecordingListener> EngineTest::recordingListener(const std::string& name) {
    auto listener = std::make_shared<RecordingListener>(name, deliveries);
    mListeners.push_back(listener);
    return listener;
}

int EngineTest::logOn(const std::shared_ptr<Vesk3Client>& target) {
    server.answerWith(kLogonOpCode, logonAnswer(0));
    // Counted beforehand so that logOn can be called again in one test: with one earlier probe, it
    // waits for the second.
    const std::size_t logonsBefore = server.framesWithOpcode(kLogonOpCode).size();
    const std::size_t probesBefore = server.framesWithOpcode(kProbeOpCode).size();
    target->sendRequest(std::make_shared<LogonRequest>());
    // The master context is set before the exchange's thread turns into the receive loop;
    // only a request written by the send loop shows that the long connection runs.
    target->sendRequest(std::make_shared<ValueRequest>(kProbeOpCode, 0));
    const auto probes = server.waitForFrames(probesBefore + 1, kProbeOpCode);
    const auto logons = server.framesWithOpcode(kLogonOpCode);
    // Too few frames means that the wait timed out or no new logon arrived.
    if (probes.size() <= probesBefore || logons.size() <= logonsBefore) return 0;
    const int connection = logons.back().connectionId;
    // The probe must have come out on the logon's own socket; on any other connection the result
    // is 0.
    return probes.back().connectionId == connection ? connection : 0;
}

bool eventually(const std::function<bool()>& condition, Millis timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the clock, so it runs at least once even with a zero timeout,
    // and once more after the last sleep.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

}  // namespace nuvela::enginetest
