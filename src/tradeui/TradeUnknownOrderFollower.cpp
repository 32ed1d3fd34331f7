#include "tradeui/TradeUnknownOrderFollower.h"

#include "foundation/APUtils.h"
#include "platform/MainThread.h"
#include "platform/Timing.h"
#include "trade/TFindConsign.h"
#include "trade/TradeData.h"
#include "tradeui/TradeNotifications.h"
#include "tradeui/TradeText.h"

#include <QTimer>

namespace nuvela {

namespace {

using Phase = TradeUnknownOrderHolder::Phase;

QString text(const std::string& value) { return QString::fromStdString(value); }

// A broker's text on one short line.
QString shortLine(const std::optional<std::string>& reply) {
    constexpr int kLength = 60;
    QString line = text(reply.value_or("")).simplified();
    if (line.size() > kLength) line = line.left(kLength) + QStringLiteral("…");
    return line;
}

// The time of day on the exchange's clock (the quote server's, as every other time shown).
QString exchangeClockNow() { return text(APUtils::currentDateTime()).section(u' ', 1, 1); }

}  // namespace

TradeUnknownOrderFollower& TradeUnknownOrderFollower::getInstance() {
    assertGuiThread();
    static TradeUnknownOrderFollower* follower = new TradeUnknownOrderFollower;  // lives as long as the program
    return *follower;
}

TradeUnknownOrderFollower::TradeUnknownOrderFollower() {
    mTimer = new QTimer(this);
    mTimer->setSingleShot(true);
    connect(mTimer, &QTimer::timeout, this, &TradeUnknownOrderFollower::look);
    connect(&TradeNotifications::getInstance(), &TradeNotifications::tradeReturn, this,
            &TradeUnknownOrderFollower::pushArrived);
}

TradeUnknownOrderHolder& TradeUnknownOrderFollower::holder() { return TradeData::getInstance().unknownOrder(); }

const TradeUnknownOrder* TradeUnknownOrderFollower::order() const { return holder().order(); }

TradeUnknownOrderHolder::Phase TradeUnknownOrderFollower::phase() const { return holder().phase(); }

int TradeUnknownOrderFollower::looks() const { return holder().looks(); }

void TradeUnknownOrderFollower::orderBecameUnknown(TradeUnknownOrder order, TradeSessionId session,
                                                   const QString& cause) {
    assertGuiThread();
    mTimer->stop();
    mRequests.forget(mLookInFlight);  // a look for an order before is no look for this one
    mLookInFlight = nullptr;
    mLookAgain = false;
    holder().hold(std::move(order), std::move(session), cause.toStdString());
    mSaid = cause + QLatin1Char('\n') + TradeText::of("orderMayHaveReached");
    emit changed();
    look();
}

void TradeUnknownOrderFollower::wentOnKnowingly() {
    holder().wentOnKnowingly();
    ended();
}

void TradeUnknownOrderFollower::sessionEnded() {
    holder().sessionEnded();
    ended();
}

void TradeUnknownOrderFollower::followSession() { follows(); }

bool TradeUnknownOrderFollower::follows() {
    TradeUnknownOrderHolder& held = holder();
    if (!held.order()) return false;
    const bool follows = held.follow(TradeData::getInstance().sessionInForce());
    if (!held.order()) ended();  // a login to another server or account
    return follows;
}

void TradeUnknownOrderFollower::ended() {
    mTimer->stop();
    mRequests.forget(mLookInFlight);
    mLookInFlight = nullptr;
    mLookAgain = false;
    if (mSaid.isEmpty()) return;
    mSaid.clear();
    emit changed();
}

void TradeUnknownOrderFollower::look() {
    if (mLookInFlight) return;
    const Timing timing = Timing::current();
    if (!follows()) {
        // No login in force (one may be under way): look again once one is.
        if (holder().order()) mTimer->start(timing.orderCheckRetry);
        return;
    }
    TradeData& state = TradeData::getInstance();
    auto list = std::make_shared<TFindConsign>();
    list->setReqUser(state.tradeUser());
    list->setReqPassword(state.tradePassword());
    if (!mRequests.send<TFindConsign>(state.client(), list,
                                      [this](TFindConsign& answered, Vesk3Context&) { looked(answered); })) {
        mTimer->start(timing.orderCheckRetry);
        return;
    }
    mLookInFlight = list.get();
    mLookAgain = false;
    holder().listAsked();
}

void TradeUnknownOrderFollower::looked(TFindConsign& list) {
    if (&list != mLookInFlight) return;
    mLookInFlight = nullptr;
    TradeUnknownOrderHolder& held = holder();
    if (!held.order()) return;
    const QString head = text(held.cause()) + QLatin1Char('\n');
    const QString looksSoFar = QString::number(held.looks());
    const TradeTransportFailure failure = list.transportFailure();
    if (failure != TradeTransportFailure::None && failure != TradeTransportFailure::NotSent) {
        // The broker still does not answer: asked again shortly. Once a list has answered,
        // its word stands meanwhile.
        held.listUnanswered();
        if (held.phase() == Phase::Checking)
            mSaid = head + TradeText::of("orderMayHaveReached") + QLatin1Char('\n') + TradeText::of("orderCheckNoAnswer") +
                    looksSoFar;
    } else if (list.respIsSuccess()) {
        const TradeReplyTable noRows;
        const TradeOrderTerms terms = held.order()->terms();
        const auto seen = held.listAnswered(list.respData() ? *list.respData() : noRows);
        if (!seen.empty()) {
            announceListed(terms, seen, head);
            return;
        }
        // Not there yet proves nothing: a broker with a backlog takes it later.
        mSaid = head + TradeText::of("orderCheckNotFoundYet") + looksSoFar;
    } else {
        held.listRefused();
        const QString reason = failure == TradeTransportFailure::None ? shortLine(list.respRefusal())
                                                                      : TradeText::ofFailure(failure);
        mSaid = head + TradeText::of("orderCheckRefused") + reason;
    }
    emit changed();
    if (mLookAgain && held.lastLook() != TradeUnknownOrderHolder::Look::NoAnswer)
        look();
    else
        mTimer->start(held.nextLookIn(Timing::current()));
}

void TradeUnknownOrderFollower::announceListed(const TradeOrderTerms& terms,
                                               const std::vector<TradeUnknownOrder::Sighting>& seen,
                                               const QString& head) {
    // The first is the latest such order: the list comes newest first.
    const TradeUnknownOrder::Sighting& latest = seen.front();
    const QString space = QStringLiteral("　");
    const QString numberAndState = TradeText::of("orderCheckNumber") + text(latest.number) + space +
                                   TradeText::of("orderCheckState") + text(latest.state);
    const QString said = head + TradeText::of("orderCheckFound") + QString::number(seen.size()) + space + numberAndState;
    const QString note = exchangeClockNow() + space + TradeText::of("unknownOrderListed") + text(terms.code) + space +
                         TradeText::of(terms.side == kTradeBuy ? "btBuy" : "btSell") + space + TradeText::of("vol") +
                         QStringLiteral("：") + text(terms.volume) + space + numberAndState;
    ended();
    emit listed(said, note);
}

void TradeUnknownOrderFollower::pushArrived(const QStringList& fields) {
    if (!holder().order()) return;
    std::vector<std::string> record;
    record.reserve(static_cast<std::size_t>(fields.size()));
    for (const QString& field : fields) record.push_back(field.toStdString());
    if (!holder().pushMayBeIt(record)) return;
    // The list decides; one on its way may have been made before this push.
    if (mLookInFlight) {
        mLookAgain = true;
        return;
    }
    mTimer->stop();
    look();
}

}  // namespace nuvela
