#include "quote/session/BootLogon.h"

#include "platform/Log.h"
#include "platform/Timing.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3ConnectionPool.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Engine.h"
#include "quote/Vesk3ResponseEvent.h"
#include "quote/Vesk3SocketConnection.h"
#include "quote/Vesk3SocketInput.h"
#include "quote/Vesk3SocketOutput.h"
#include "quote/messages/Vesk3Data.h"
#include "quote/messages/Vesk3SharedData.h"
#include "quote/session/LoginEnvironment.h"
#include "quote/session/RequestLogin_boot.h"
#include "quote/session/RequestLogin_server.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3StreamBuffer.h"
#include "quote/wire/Vesk3Writer.h"

#include <algorithm>

namespace nuvela {

namespace {

constexpr int32_t kNoUsableServer = -1;
constexpr int32_t kAccountEnded = -3;
constexpr std::size_t kBootBufferCapacity = 100;

}  // namespace

BootLogon::BootLogon(std::shared_ptr<Vesk3Context> outerContext) : mOuter(std::move(outerContext)) {}

void BootLogon::run() {
    const auto outer = mOuter->getRequest();
    const auto client = mOuter->getClient();
    if (!outer || !client) return;
    outer->set_errorCode(kNoUsableServer);

    const auto boot = std::make_shared<RequestLogin_boot>();
    const auto bootContext = makeBootContext(boot);
    const bool transported = exchange(bootContext) && boot->answer() != RequestLogin_boot::Answer::TransportFailure;
    boot->set_errorCode(transported ? kNoUsableServer : Vesk3Request::kTransportFailure);

    auto& shared = Vesk3Data::getInstance();
    const auto chosen = boot->chooseQuoteServer();
    if (chosen) {
        shared.setStockServer(chosen);
        boot->set_errorCode(Vesk3Request::kSuccess);
    }
    shared.setServerUserInfo(boot->userInfo());
    if (boot->hasAccountEnded(LoginEnvironment::today())) boot->set_errorCode(kAccountEnded);

    // The boot request has no listener: its event reaches the client's listener only.
    if (const auto engine = mOuter->getEngine()) engine->dispatchEvent(std::make_shared<Vesk3ResponseEvent>(bootContext));

    // Whatever went wrong (no answer, no usable server, an ended account, a refused or
    // silent inner logon), the outer logon says only that it failed: the boot request's
    // event and the inner logon's own log line tell why.
    if (!boot->isSuccess() || !chosen) return;
    if (chosen->doSyncLogin(client)) {
        outer->set_errorCode(Vesk3Request::kSuccess);
        shared.setHqServer(chosen);
    }
}

std::shared_ptr<Vesk3Context> BootLogon::makeBootContext(const std::shared_ptr<RequestLogin_boot>& boot) const {
    auto context = std::make_shared<Vesk3Context>();
    context->set_client(mOuter->getClient());
    context->set_engine(mOuter->getEngine());
    context->set_request(boot);
    return context;
}

bool BootLogon::exchange(const std::shared_ptr<Vesk3Context>& bootContext) {
    const auto client = bootContext->getClient();
    const auto account = client->getAccount();
    if (!account) return false;
    const Timing timing = Timing::current();
    const auto deadline = TcpStream::Clock::now() + timing.exchangeDeadline;
    const auto connection = client->getConnectionPool().openConnectionWithHost(
        account->getHost(), account->getPort(), std::min(timing.connectTimeout, timing.exchangeDeadline));
    if (!connection) return false;
    connection->setDeadline(deadline);
    bootContext->set_connection(connection);
    bootContext->set_reader(std::make_shared<Vesk3Reader>(connection->getInputStream()));

    // The request is collected in memory and goes out in one write.
    const auto buffer = Vesk3StreamBuffer::outputBufferWithCap(kBootBufferCapacity);
    bootContext->set_writer(std::make_shared<Vesk3Writer>(buffer));
    const auto boot = bootContext->getRequest();
    boot->sendContext(bootContext);
    const auto output = connection->getOutputStream();
    const auto& bytes = buffer->getData();
    output->writeData(bytes.data(), static_cast<int64_t>(bytes.size()));
    output->flush();
    boot->receiveContext(bootContext);
    // One answer per connection: the boot server has nothing more to say.
    connection->close();
    return output->good();
}

}  // namespace nuvela
