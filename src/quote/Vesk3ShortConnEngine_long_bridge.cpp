#include "quote/Vesk3ShortConnEngine_long_bridge.h"

#include "platform/Log.h"
#include "quote/TQuoteSyncTime.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Engine.h"
#include "quote/Vesk3Event.h"
#include "quote/Vesk3PrototypeTable.h"
#include "quote/Vesk3Request.h"
#include "quote/Vesk3RequestBuffer.h"
#include "quote/Vesk3SocketConnection.h"
#include "quote/Vesk3SocketInput.h"
#include "quote/Vesk3SocketOutput.h"
#include "quote/wire/Vesk3PacketBuffer.h"

#include <exception>

namespace nuvela {

namespace {
const std::string kNotBootKey = "this_is_not_boot";
}  // namespace

Vesk3ShortConnEngine_long_bridge::Vesk3ShortConnEngine_long_bridge(std::shared_ptr<Vesk3Context> logonContext)
    : mContext(std::move(logonContext)),
      mClient(mContext->getClient()),
      mEngine(mContext->getEngine()),
      mConnection(mContext->getConnection()) {}

Vesk3ShortConnEngine_long_bridge::~Vesk3ShortConnEngine_long_bridge() {
    if (mSender.joinable()) mSender.join();
}

void Vesk3ShortConnEngine_long_bridge::setRegCode(std::optional<std::string> regCode) {
    std::lock_guard<std::mutex> lock(mMutex);
    mRegCode = std::move(regCode);
}

std::optional<std::string> Vesk3ShortConnEngine_long_bridge::regCode() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mRegCode;
}

std::string Vesk3ShortConnEngine_long_bridge::describe() const {
    return mConnection->getHost() + ":" + std::to_string(mConnection->getPort());
}

bool Vesk3ShortConnEngine_long_bridge::isCurrent() const {
    return !mEnding.load() && !mClient->isStopping() && mClient->isMasterContext(mContext.get());
}

void Vesk3ShortConnEngine_long_bridge::run() {
    // The logon's answer was the last whole frame; its exchange deadline no longer applies.
    mConnection->frameArrived();
    mSender = std::thread([this] { sendLoop(); });
    try {
        receiveLoop();
    } catch (const std::exception& e) {
        nlog("long connection (%s) receive loop failed: %s", describe().c_str(), e.what());
    }
    end();
}

void Vesk3ShortConnEngine_long_bridge::end() {
    // Deliberate: the client shut down, or someone else took or cleared the master context.
    const bool deliberate = mClient->isStopping() || !mClient->isMasterContext(mContext.get());
    mClient->compareAndSetMasterContext(mContext, nullptr);
    mConnection->close();
    mEnding = true;
    mClient->getRequestBuffer().wakeAll();
    mSender.join();
    nlog("long connection (%s) closed!", describe().c_str());
    // Called with no lock held: the handler may start a new logon at once.
    if (const auto handler = mClient->getLongConnectionEndedHandler()) handler(deliberate);
}

void Vesk3ShortConnEngine_long_bridge::receiveLoop() {
    const auto input = mConnection->getInputStream();
    const auto rx = Vesk3PacketBuffer::rxBuffer();
    while (isCurrent() && !mConnection->isClosed()) {
        rx->reset();
        // A closed stream, a cut or oversized frame, one too short for its header, or no
        // whole frame within the connection's frame timeout ends the connection.
        if (rx->readStream(*input) != RxStatus::Frame || rx->length() < kFrameHeaderSize) {
            if (mConnection->lastError() == StreamError::Timeout)
                nlog("long connection (%s): no whole frame in time", describe().c_str());
            return;
        }
        mConnection->frameArrived();
        deliverFrame(rx);
    }
}

void Vesk3ShortConnEngine_long_bridge::deliverFrame(const std::shared_ptr<Vesk3PacketBufferRx>& rx) {
    const int32_t opcode = rx->getOperatingCode();
    const auto request = Vesk3PrototypeTable::getInstance().newRequestForOpcode(opcode);
    if (!request) {
        nlog("warning: unknow response with opcode:%d !", opcode);
        return;
    }
    const auto context = std::make_shared<Vesk3Context>();
    context->set_request(request);
    context->set_client(mClient);
    context->set_engine(mEngine);
    context->set_connection(mConnection);
    context->set_reader(rx->getStreamReader());
    if (opcode == kLogonOpCode) request->setPropertyValue("YES", kNotBootKey);
    request->receiveContext(context);
    if (opcode == kLogonOpCode) mClient->setMasterContext(mContext);
    // The new request has no listener: the event reaches the client's listener only.
    mEngine->dispatchEvent(std::make_shared<Vesk3Event>(context));
}

void Vesk3ShortConnEngine_long_bridge::sendLoop() {
    const auto output = mConnection->getOutputStream();
    const auto tx = Vesk3PacketBuffer::txBuffer();
    Vesk3RequestBuffer& queue = mClient->getRequestBuffer();
    while (isCurrent()) {
        const auto request = queue.popWait(Timing::current().idlePoll, [this] { return !isCurrent(); });
        if (request) {
            if (!send(request, tx, *output)) break;
            continue;
        }
        if (!isCurrent()) break;
        keepAliveIfDue();  // the queue stayed empty for a whole idle pause
    }
}

bool Vesk3ShortConnEngine_long_bridge::send(const std::shared_ptr<Vesk3Request>& request,
                                            const std::shared_ptr<Vesk3PacketBufferTx>& tx,
                                            Vesk3SocketOutput& output) {
    tx->reset();
    const auto context = std::make_shared<Vesk3Context>();
    context->set_writer(tx->getStreamWriter());
    context->set_client(mClient);
    context->set_request(request);
    context->set_engine(mEngine);
    request->sendContext(context);
    if (request->isLogonRequest()) mClient->setMasterContext(mContext);
    tx->writeStream(output);
    output.flush();
    if (output.good()) return true;
    // The socket is broken: closing it ends the receive loop as well. The request goes
    // back to the head of the queue so the next connection sends it (a logon is not
    // repeated: reconnection runs its own).
    if (!request->isLogonRequest()) mClient->getRequestBuffer().requeue(request);
    mConnection->close();
    return false;
}

void Vesk3ShortConnEngine_long_bridge::keepAliveIfDue() {
    const auto now = Clock::now();
    if (mLastKeepAlive && now - *mLastKeepAlive <= Timing::current().keepAliveInterval) return;
    mLastKeepAlive = now;
    // Queued like any request; the next turn of this loop writes it.
    if (mClient->isKeepAliveEnabled()) mClient->sendRequest(std::make_shared<TQuoteSyncTime>());
}

}  // namespace nuvela
