#include "quote/session/Vesk3UserLogon.h"

#include "platform/Log.h"
#include "platform/Timing.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3EngineManager.h"
#include "quote/Vesk3Keys.h"
#include "quote/Vesk3SocketConnection.h"
#include "quote/session/LogonGate.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3Writer.h"

namespace nuvela {

namespace {
// A reply whose opcode is not the logon's: the logon failed on the protocol.
constexpr int32_t kNotALogonAnswer = -2;
}  // namespace

Vesk3UserLogon::Vesk3UserLogon() { setPropertyValue(Vesk3EngineManager::short_conn(), Vesk3Keys::engine()); }

void Vesk3UserLogon::setLogonGate(std::shared_ptr<LogonGate> gate) {
    std::lock_guard<std::mutex> lock(mMutex);
    mGate = std::move(gate);
}

void Vesk3UserLogon::sendContext(const std::shared_ptr<Vesk3Context>& context) {
    if (!_isBoot()) {
        _doSendContext(context);
        return;
    }
    // Boot mode talks to no host of its own: without a host the short-connection engine
    // opens no socket and goes straight on to receiveContext, where the boot logon runs.
    if (const auto client = context->getClient()) client->setHost(std::nullopt, 0);
}

void Vesk3UserLogon::receiveContext(const std::shared_ptr<Vesk3Context>& context) {
    if (_isBoot())
        receiveBoot(context);
    else
        _doReceiveContext(context);
}

void Vesk3UserLogon::_doSendContext(const std::shared_ptr<Vesk3Context>& context) {
    const auto client = context->getClient();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mSent = true;
        mPendingMaster = client ? client->getMasterContext() : nullptr;
    }
    Vesk3Request::sendContext(context);
    const auto account = client ? client->getAccount() : nullptr;
    const auto text = [&](const std::string& (Vesk3Account::*field)() const) -> std::optional<std::string> {
        if (!account) return std::nullopt;
        return ((*account).*field)();
    };
    const auto writer = context->getOutputStreamWriter();
    writer->writeString(text(&Vesk3Account::getCompany), kCompanyWidth);
    writer->writeString(text(&Vesk3Account::getUser), kUserWidth);
    writer->writeString(text(&Vesk3Account::getPassword), kPasswordWidth);
    writer->writeString(getPropertyByName(Vesk3Keys::regCode()), kRegCodeWidth);
}

void Vesk3UserLogon::_doReceiveContext(const std::shared_ptr<Vesk3Context>& context) {
    const auto reader = context->getInputStreamReader();
    set_dataLength(static_cast<int32_t>(reader->readDWord()));
    reader->readByte();  // package type
    reader->readByte();
    reader->readDWord();
    const auto opcode = static_cast<int32_t>(reader->readWord());
    reader->readByte();
    const auto result = static_cast<int32_t>(reader->readByte());

    if (opcode != kOpCode) {
        // Whatever answered is no logon answer: the logon failed and its socket must not
        // become the long connection.
        set_errorCode(kNotALogonAnswer);
    } else {
        set_errorCode(errorCodeFor(result));
        if (accepts(result)) installAsMaster(context);
    }
    nlog(errorLogFormat(), getErrorCode());
    std::lock_guard<std::mutex> lock(mMutex);
    mPendingMaster.reset();
}

void Vesk3UserLogon::installAsMaster(const std::shared_ptr<Vesk3Context>& context) {
    const auto client = context->getClient();
    std::shared_ptr<Vesk3Context> expected;
    std::shared_ptr<LogonGate> gate;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mSent || !client) return;  // parsed off the long connection: nothing to install
        expected = mPendingMaster;
        gate = mGate;
    }
    // Set before the install: the long connection's first read starts right after it.
    if (const auto connection = context->getConnection())
        connection->setFrameTimeout(Timing::current().livenessTimeout());
    if (gate)
        gate->install(*client, expected, context);
    else
        client->compareAndSetMasterContext(expected, context);
}

}  // namespace nuvela
