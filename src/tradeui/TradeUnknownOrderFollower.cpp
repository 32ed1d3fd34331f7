#include "tradeui/TradeUnknownOrderFollower.h"

#include "foundation/APUtils.h"
#include "foundation/ServerClock.h"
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

// The time of day now on the exchange's clock (the quote server's, running on since it last
// said the time, as every other time shown).
QString exchangeClockNow() { return text(APUtils::stringFromDate(ServerClock::getInstance().running(), "HH:mm:ss")); }

// "\n" and the text of the key with the count, when there is a count to tell.
QString countLine(const char* key, std::size_t count) {
    if (count == 0) return QString();
    return QLatin1Char('\n') + TradeText::of(key) + QString::number(count);
}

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

const std::vector<TradeUnknownOrderHolder::Held>& TradeUnknownOrderFollower::orders() const {
    return holder().orders();
}

TradeUnknownOrderHolder::Phase TradeUnknownOrderFollower::phase() const { return holder().phase(); }

int TradeUnknownOrderFollower::looks() const { return holder().looks(); }

QString TradeUnknownOrderFollower::confirmationText() const { return text(holder().confirmationText()); }

void TradeUnknownOrderFollower::orderBecameUnknown(TradeUnknownOrder order, TradeSessionId account,
                                                   const QString& cause) {
    assertGuiThread();
    mTimer->stop();
    mRequests.forget(mLookInFlight);  // a list asked before may be older than this order's send
    mLookInFlight = nullptr;
    mLookAgain = false;
    TradeUnknownOrderHolder& held = holder();
    held.hold(std::move(order), std::move(account), cause.toStdString());
    mSaysListed = false;
    mSaid = underCause(TradeText::of("orderMayHaveReached") + countLine("unknownOrdersEarlier", held.orders().size() - 1));
    emit changed();
    look();
}

void TradeUnknownOrderFollower::sessionEnded() {
    holder().sessionEnded();
    ended();
}

void TradeUnknownOrderFollower::followSession() { follows(); }

TradeKnownOrderNumbers::Mark TradeUnknownOrderFollower::sendMark() {
    follows();
    return holder().sendMark();
}

void TradeUnknownOrderFollower::orderAnswered(const std::string& answer) {
    follows();
    holder().orderAnswered(answer);
}

void TradeUnknownOrderFollower::listSeen(const TradeReplyTable& rows) {
    follows();
    // A list that came while no login is in force is no account's.
    if (TradeData::getInstance().sessionInForce()) holder().listSeen(rows);
}

bool TradeUnknownOrderFollower::follows() {
    TradeUnknownOrderHolder& held = holder();
    const bool heldBefore = !held.orders().empty();
    const TradeData& state = TradeData::getInstance();
    // The trading day by the exchange's clock, which every order's time is told by.
    const bool follows = held.follow(state.sessionInForce(), ServerClock::getInstance().running());
    if (heldBefore && held.orders().empty()) ended();  // a login to another broker type or account
    return follows;
}

void TradeUnknownOrderFollower::ended() {
    mTimer->stop();
    mRequests.forget(mLookInFlight);
    mLookInFlight = nullptr;
    mLookAgain = false;
    mSaysListed = false;
    if (mSaid.isEmpty()) return;
    mSaid.clear();
    emit changed();
}

void TradeUnknownOrderFollower::look() {
    if (mLookInFlight) return;
    const Timing timing = Timing::current();
    if (!follows()) {
        // No login in force (one may be under way): look again once one is.
        if (!holder().orders().empty()) mTimer->start(timing.orderCheckRetry);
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

QString TradeUnknownOrderFollower::underCause(const QString& detail) const {
    const TradeUnknownOrderHolder::Held* latest = holder().latest();
    return text(latest ? latest->cause : std::string()) + QLatin1Char('\n') + detail;
}

QString TradeUnknownOrderFollower::notFoundYet() const {
    const TradeUnknownOrderHolder& held = holder();
    const QString looksSoFar = QString::number(held.looks());
    if (held.orders().size() == 1) return TradeText::of("orderCheckNotFoundYet") + looksSoFar;
    return TradeText::of("orderCheckNotFoundYetMany") + QString::number(held.orders().size()) +
           TradeText::of("orderCheckLooks") + looksSoFar;
}

void TradeUnknownOrderFollower::looked(TFindConsign& list) {
    if (&list != mLookInFlight) return;
    mLookInFlight = nullptr;
    TradeUnknownOrderHolder& held = holder();
    if (held.orders().empty()) return;
    const std::size_t earlier = held.orders().size() - 1;
    const TradeTransportFailure failure = list.transportFailure();
    if (failure != TradeTransportFailure::None && failure != TradeTransportFailure::NotSent) {
        // The broker still does not answer: asked again shortly. Once a list has answered,
        // its word stands meanwhile.
        held.listUnanswered();
        if (held.phase() == Phase::Checking)
            mSaid = underCause(TradeText::of("orderMayHaveReached") + QLatin1Char('\n') +
                               TradeText::of("orderCheckNoAnswer") + QString::number(held.looks()) +
                               countLine("unknownOrdersEarlier", earlier));
    } else if (list.respIsSuccess()) {
        const TradeReplyTable noRows;
        const auto shown = held.listAnswered(list.respData() ? *list.respData() : noRows);
        if (!shown.empty()) {
            announceListed(shown);
        } else if (!mSaysListed) {
            // Not there yet proves nothing: a broker with a backlog takes an order later.
            // What the last list showed stands until there is news.
            mSaid = underCause(notFoundYet());
            emit changed();
        }
        if (!held.orders().empty()) lookLater();
        return;
    } else {
        held.listRefused();
        mSaysListed = false;
        const QString reason = failure == TradeTransportFailure::None ? shortLine(list.respRefusal())
                                                                      : TradeText::ofFailure(failure);
        mSaid = underCause(TradeText::of("orderCheckRefused") + reason +
                           countLine("unknownOrdersRemain", earlier == 0 ? 0 : earlier + 1));
    }
    emit changed();
    lookLater();
}

void TradeUnknownOrderFollower::lookLater() {
    const TradeUnknownOrderHolder& held = holder();
    if (mLookAgain && held.lastLook() != TradeUnknownOrderHolder::Look::NoAnswer)
        look();
    else
        mTimer->start(held.nextLookIn(Timing::current()));
}

void TradeUnknownOrderFollower::announceListed(const std::vector<TradeUnknownOrderHolder::Listed>& shown) {
    const QString seenAt = exchangeClockNow();
    const QString space = QStringLiteral("　");
    QStringList numbers;
    QStringList notes;
    for (const TradeUnknownOrderHolder::Listed& order : shown) {
        const QString numberAndState = TradeText::of("orderCheckNumber") + text(order.sighting.number) + space +
                                       TradeText::of("orderCheckState") + text(order.sighting.state);
        numbers << numberAndState;
        notes << TradeText::of("unknownOrderListed") + text(order.terms.code) + space +
                     TradeText::of(order.terms.side == kTradeBuy ? "btBuy" : "btSell") + space + TradeText::of("vol") +
                     QStringLiteral("：") + text(order.terms.volume) + space + numberAndState;
    }
    const QString separator = QStringLiteral("；");
    const QString said = text(shown.front().cause) + QLatin1Char('\n') + TradeText::of("orderCheckFound") +
                         numbers.join(separator) + countLine("unknownOrdersRemain", holder().orders().size());
    const QString note = seenAt + space + notes.join(separator);
    if (holder().orders().empty()) {
        ended();
    } else {
        // Said with what is still unknown, in every ticket, until there is news.
        mSaid = said;
        mSaysListed = true;
        emit changed();
    }
    emit listed(said, note);
}

void TradeUnknownOrderFollower::pushArrived(const QStringList& fields) {
    follows();
    std::vector<std::string> record;
    record.reserve(static_cast<std::size_t>(fields.size()));
    for (const QString& field : fields) record.push_back(field.toStdString());
    if (!holder().pushArrived(record)) return;
    // The list decides; one on its way may have been made before this push.
    if (mLookInFlight) {
        mLookAgain = true;
        return;
    }
    mTimer->stop();
    look();
}

}  // namespace nuvela
