#pragma once
// What a page does when the server answered the day it asked with the day before
// (DayNotBegun): it asks again at once when a push of the product came since the day was
// asked. Otherwise the next push asks (the page tells DayNotBegun::pushed), or this does
// after DayNotBegun::kAskAgainWithoutPush when no push came by then and the page is still
// shown (a hidden page takes no push either).
// Header only, like DaySync, so that the page folders adopt it without linking the shell.
#include "marketday/DayNotBegun.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace nuvela {

// `day` is the page's own: the page outlives every wait it starts.
inline void askAgainAfterDayBefore(QWidget& page, DayNotBegun& day, std::function<void()> ask) {
    if (day.answeredDayBefore()) {
        ask();
        return;
    }
    QTimer::singleShot(DayNotBegun::kAskAgainWithoutPush, &page,
                       [&page, &day, wait = day.waitNumber(), ask = std::move(ask)] {
                           if (page.isVisible() && day.waitedLongEnough(wait)) ask();
                       });
}

}  // namespace nuvela
