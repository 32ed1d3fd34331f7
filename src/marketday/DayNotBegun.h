#pragma once
// A day's history asked of a server that had not begun that trading day yet. The server
// answers a day it has not begun with the day it still runs: the day before. A history
// service may begin a day a moment after the pushes of that day went out, so a page that
// started the new day at its first push and asked for it at once can be answered with the
// day before's deals or minutes. Taken as the new day's, they would stand for it for good:
// the pushes of the new day add no volume over the day before's totals.
//
// Every page that asks for a day's deals or minutes (the detail panel, the intraday and tick
// charts, the per-price and statistics pages, the data-detail page's day tabs) asks here
// whether an answer is of the day it shows, and when to ask again:
//
//  - An answer is of the day before when its newest record that carries day volume lies in
//    a trading day before the one the product's quote has reached (ProductQuote: dated by
//    the product's windows). The reference record carries no day volume and dates nothing;
//    an answer without a deal or a traded minute (a day that has just begun) is the day's.
//    While the quote knows no trading day, or the product has no windows, every answer is.
//  - Such an answer is no answer: the page keeps awaiting the day, and the deals and pushes
//    it holds for the answer keep waiting. It asks again once the server has shown that it
//    moved on: at once when a push of the product came after the request left, otherwise
//    with the next push, or kAskAgainWithoutPush after the answer when no push came by then
//    (a quiet product may not deal for minutes after its open, nor a market that stands
//    still). A server still on the day before is thus asked at most once a push or a second.
//
// No Qt; one page's state, GUI thread only in the program.
#include "marketday/ProductQuote.h"

#include <chrono>

namespace nuvela {

class TQuoteHisV3;

class DayNotBegun {
public:
    // Whether a good answer of the day's deals or minutes holds a trading day before the one
    // the product's quote reached. Any other answer (bars, a failure, a refusal) is not.
    static bool isDayBefore(const ProductQuote& quote, const TQuoteHisV3& answer);

    // The day was asked (afresh or again): what the answers before told is forgotten.
    void asked();
    // The answer to the day asked held the day before. True when the day is to be asked again
    // now (a push of the product came after the request left); otherwise the next push
    // asks it (pushed()).
    bool answeredDayBefore();
    // A push of the product was taken. True when the day waited for it to be asked again.
    bool pushed();
    // How long the day waits for a push before it is asked again all the same (by a page
    // that is shown: a hidden page takes no push either).
    static constexpr std::chrono::milliseconds kAskAgainWithoutPush{1000};
    // Each wait for a push is numbered: the page's timer names the wait it was started for.
    int waitNumber() const { return mWaitNumber; }
    // The wait numbered `number` lasted kAskAgainWithoutPush. True when the day still waits
    // in it (no push and no new request since): the day is to be asked again now.
    bool waitedLongEnough(int number);
    // Whether the day waits for the next push to be asked again.
    bool waiting() const { return mWaiting; }

private:
    bool mPushSinceAsked = false;
    bool mWaiting = false;
    int mWaitNumber = 0;
};

}  // namespace nuvela
