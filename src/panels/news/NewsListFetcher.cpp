#include "panels/news/NewsListFetcher.h"

#include "platform/MainThread.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/Vesk3EventListener.h"
#include "quote/messages/TQuoteHisEx.h"
#include "quote/messages/Vesk2Auth.h"
#include "quote/messages/Vesk2ShortConnEngine.h"

#include <map>

namespace nuvela {

struct NewsListFetcher::State {
    struct InFlight {
        uint64_t sequence = 0;
        std::shared_ptr<Vesk3Client> client;
    };

    ReplyHandler handler;
    uint64_t latest = 0;
    std::map<const Vesk3Request*, InFlight> inFlight;  // by the request each client sent

    void received(const std::shared_ptr<Vesk3Event>& event);
};

namespace {

// The client's listener: hands the event to the GUI thread, where the fetcher (when it
// is still there) takes it.
class GuiHandOver : public Vesk3EventListener {
public:
    explicit GuiHandOver(std::weak_ptr<NewsListFetcher::State> state) : mState(std::move(state)) {}
    void onEvent(std::shared_ptr<Vesk3Event> event) override {
        MainThread::post([state = mState, event = std::move(event)] {
            if (const auto fetcher = state.lock()) fetcher->received(event);
        });
    }

private:
    std::weak_ptr<NewsListFetcher::State> mState;
};

}  // namespace

void NewsListFetcher::State::received(const std::shared_ptr<Vesk3Event>& event) {
    assertGuiThread();
    const auto context = event ? event->getContext() : nullptr;
    const auto request = context ? std::dynamic_pointer_cast<TQuoteHisEx>(context->getRequest()) : nullptr;
    if (!request) return;
    const auto found = inFlight.find(request.get());
    if (found == inFlight.end()) return;
    const uint64_t sequence = found->second.sequence;
    // The exchange is over: its worker has delivered and is ending. It is joined here and
    // the client goes here; were the worker to let the client go, it could not join itself
    // and would be left for some later thread to join.
    const auto client = std::move(found->second.client);
    inFlight.erase(found);
    client->setListener(nullptr);
    client->shutdown();
    if (sequence != latest) return;  // an earlier tab's answer
    NewsListReply reply;
    reply.sequence = sequence;
    const auto& records = request->_resp_data();
    reply.failed = !request->isSuccess() || request->_resp_resCode() != 0 || !records;
    if (!reply.failed) reply.records = *records;
    if (handler) handler(reply);
}

NewsListFetcher::NewsListFetcher(ReplyHandler handler) : mState(std::make_shared<State>()) {
    mState->handler = std::move(handler);
}

NewsListFetcher::~NewsListFetcher() {
    // Events still on their way find the state gone and are dropped.
    for (auto& [request, flight] : mState->inFlight) {
        flight.client->setListener(nullptr);
        flight.client->shutdown();
    }
}

uint64_t NewsListFetcher::request(const NewsSite& site, const std::string& user, const std::string& password,
                                  const _tQuoteAlias2& code) {
    assertGuiThread();
    auto account = std::make_shared<Vesk3Account>();
    account->set_host(site.host);
    account->set_port(site.port);
    account->set_user(user);
    account->set_password(password);
    account->set_company("");

    auto client = Vesk3Client::newClient();
    installSecondGenerationEngine(*client);
    client->set_account(std::move(account));
    client->setListener(std::make_shared<GuiHandOver>(mState));

    auto request = std::make_shared<TQuoteHisEx>();
    request->set_auth(Vesk2Auth());
    request->set_code(TQuoteAlias2(code));
    request->set_hisKind(TQuoteHisEx::kKindNews);
    request->set_condition(kCondition);

    const uint64_t sequence = ++mState->latest;
    mState->inFlight[request.get()] = State::InFlight{sequence, client};
    client->sendRequest(std::move(request));
    return sequence;
}

uint64_t NewsListFetcher::latestSequence() const { return mState->latest; }

std::size_t NewsListFetcher::clientsInFlight() const { return mState->inFlight.size(); }

}  // namespace nuvela
