/*
 * Sends a tab's query and turns its answer into rows or a line of text at the foot. netRequest
 * gets the query from the subclass, and sendOwn passes it to the tracker with the epoch of that
 * moment. The answer comes back through queryAnswered, which calls takeAnswer on success and
 * otherwise leaves the rows alone. Every text ends in showStatus, which lays the tab out and then
 * calls statusChanged, so mNotOffered must be set before it. The spinner follows the tracker's
 * count of outstanding requests, not a flag of its own.
 */
#include "tradeui/TradeQueryTab.h"

#include "foundation/APUtils.h"
#include "platform/MainThread.h"
#include "quote/Vesk3Context.h"
#include "shell/kit/APSpinner.h"
#include "trade/TradeData.h"
#include "trade/TradeTableQuery.h"
#include "tradeui/TradeText.h"

#include <QLabel>


namespace nuvela {

namespace {

constexpr int kStatusMargin = 20;
constexpr int kReasonLength = 120;  // of a broker's refusal, in characters

// The time of day on the exchange's clock (the quote server's, as every other time shown).
QString exchangeClockNow() {
    // "2024-05-06 09:30:15" gives "09:30:15"; a text without a space gives an empty string.
    const QString now = QString::fromStdString(APUtils::currentDateTime());  // "yyyy-MM-dd HH:mm:ss"
    return now.section(u' ', 1, 1);
}

// A broker's refusal on one line, as plain text.
QString refusalLine(const std::optional<std::string>& reply) {
    // simplified() turns line breaks and runs of blanks into single spaces, so the cut counts what
    // is shown: 150 characters become 120 and the ellipsis.
    QString line = QString::fromStdString(reply.value_or("")).simplified();
    if (line.size() > kReasonLength) line = line.left(kReasonLength) + QStringLiteral("…");
    return line;
}

// What kept the answer away: the transport's reason (a reply too large is no network fault).
QString failureLine(const TradeTableQuery& answered) {
    const QString cause = TradeText::ofFailure(answered.transportFailure());
    return cause.isEmpty() ? TradeText::of("queryNetworkFailure") : cause;
}

}  // namespace

TradeQueryTab::TradeQueryTab(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    mProgress = new APSpinner(this);
    mProgress->hide();
    mStatusLine = new QLabel(this);
    // The line can carry a broker's own words, which must not be read as markup.
    mStatusLine->setTextFormat(Qt::PlainText);
    mStatusLine->hide();
    placeSpinner();
}

void TradeQueryTab::placeSpinner() {
    mProgress->setGeometry(width() / 2, height() / 2, kSpinnerSize, kSpinnerSize);
    mProgress->raise();
    mStatusLine->setGeometry(kStatusMargin, contentHeight(), std::max(0, width() - 2 * kStatusMargin), kStatusHeight);
}

int TradeQueryTab::contentHeight() const {
    // isHidden() asks only whether the line itself was hidden; isVisible() would also be false
    // while the whole tab is not on screen. At height 300 the content gets 280 with the line and
    // 300 without it.
    return std::max(0, height() - (mStatusLine->isHidden() ? 0 : kStatusHeight));
}

void TradeQueryTab::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeSpinner();
}

bool TradeQueryTab::sendOwn(const std::shared_ptr<RequestTrade>& request,
                            std::function<void(RequestTrade& answered, Vesk3Context& context)> handler) {
    assertGuiThread();
    const auto client = TradeData::getInstance().client();
    if (!client || !request) return false;
    const uint64_t epoch = mEpoch;
    // The handler may hold a bare this: the tracker is a member, and once it is gone its
    // listeners' weak link no longer leads to the handler.
    const bool sent = mRequests.send(client, request,
                                     [this, epoch, handler = std::move(handler)](RequestTrade& answered,
                                                                                 Vesk3Context& context) {
                                         if (epoch != mEpoch) return;  // an answer to the former session
                                         handler(answered, context);
                                     });
    if (sent) startSpinner();
    return sent;
}

void TradeQueryTab::netRequest() {
    std::shared_ptr<TradeTableQuery> query = makeQuery();
    if (!TradeData::getInstance().client()) {
        showStatus(TradeText::of("refreshNeedsLogin"), true);  // never a refresh that silently does nothing
        return;
    }
    // One query on its way: a refresh replaces the one before.
    if (mQuery) mRequests.forget(mQuery);
    // The pointer serves only as a key for forget(); it is cleared here so that a failed send
    // leaves no stale address behind.
    mQuery = nullptr;
    const RequestTrade* sent = query.get();
    if (sendOwn(query, [this](RequestTrade& answered, Vesk3Context& context) {
            mQuery = nullptr;
            // The tracker removes a request before it calls the handler, so this answer no longer
            // counts as busy; another exchange of the tab still keeps the spinner turning.
            stopSpinnerWhenIdle();
            auto& table = static_cast<TradeTableQuery&>(answered);
            queryAnswered(table, context.isTransportFailed() || table.transportFailed(table.respRefusal()));
        }))
        mQuery = sent;
    // Does nothing after a successful send. If nothing was sent, the query forgotten above will
    // bring no answer to stop the spinner, so it is stopped here.
    stopSpinnerWhenIdle();
}

void TradeQueryTab::queryAnswered(TradeTableQuery& answered, bool transportFailed) {
    if (answered.respIsSuccess()) {
        mLastGoodAt = exchangeClockNow();
        mNotOffered = false;
        // Counted before takeAnswer, which may move the rows out and leave none to count.
        const std::size_t shown = answered.respData() ? answered.respData()->size() : 0;
        takeAnswer(answered);  // may take the rows
        if (answered.respLeftOut() == 0) {
            showStatus(mNote, false);
        } else {
            showStatus(TradeText::of("rowsShown") + QString::number(shown) + QStringLiteral("　") + leftOutText() +
                           QString::number(answered.respLeftOut()),
                       false);
        }
        return;
    }
    if (answered.isNotOffered()) {
        mNotOffered = true;
        showStatus(notOfferedText(), false);
        return;
    }
    // A transport failure is worded by its cause, a refusal by the broker's reply. mLastGoodAt
    // stays as it was, since the rows shown still date from then.
    const QString reason = transportFailed ? failureLine(answered) : refusalLine(answered.respRefusal());
    const QString since = mLastGoodAt.isEmpty() ? TradeText::of("noGoodAnswerYet")
                                                : TradeText::of("lastGoodAnswerAt") + QStringLiteral("：") + mLastGoodAt;
    showStatus(TradeText::of("queryFailed") + QStringLiteral("：") + reason + QStringLiteral("　") + since, true);
}

QString TradeQueryTab::notOfferedText() const { return TradeText::of("queryNotOffered"); }

QString TradeQueryTab::leftOutText() const { return TradeText::of("olderRowsLeftOut"); }

void TradeQueryTab::showStatus(const QString& text, bool failure) {
    mStatusLine->setText(text);
    mStatusLine->setStyleSheet(failure ? QStringLiteral("color: #b00000;") : QStringLiteral("color: #404040;"));
    // Visibility is set before placeSpinner, because contentHeight depends on it; an empty text
    // gives the line's height back to the content.
    mStatusLine->setVisible(!text.isEmpty());
    mStatusLine->raise();  // over a tab's own content (the funds grid)
    placeSpinner();
    statusChanged();
}

void TradeQueryTab::setNote(const QString& note) {
    // Compared with the old note before it is overwritten: a failure or a row count on the line
    // stays, and the new note waits for the next complete answer.
    const bool showsNote = mStatusLine->isHidden() || mStatusLine->text() == mNote;
    mNote = note;
    if (showsNote) showStatus(mNote, false);
}

void TradeQueryTab::reLoadData() { mIsReload = false; }

void TradeQueryTab::clearForNewLogin() {
    ++mEpoch;
    // Must come before stopSpinnerWhenIdle, which leaves the spinner turning while requests are
    // outstanding.
    mRequests.forgetAll();
    mQuery = nullptr;
    mIsReload = false;
    mLastGoodAt.clear();
    mNotOffered = false;
    mNote.clear();
    stopSpinnerWhenIdle();
    showStatus(QString(), false);
}

void TradeQueryTab::showLoggedOut() {
    // Clearing empties the status line, so the logged-out text can only be set after it.
    clearForNewLogin();
    showStatus(TradeText::of("loggedOut"), false);
}

void TradeQueryTab::startSpinner() {
    mProgress->show();
    mProgress->raise();
    mProgress->startAnimation();
}

void TradeQueryTab::stopSpinnerWhenIdle() {
    if (isBusy()) return;
    mProgress->stopAnimation();
    mProgress->hide();
}

}  // namespace nuvela
