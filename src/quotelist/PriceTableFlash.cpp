/*
 * Keeps an end time per enlarged cell and one single-shot timer for the earliest. flash() starts
 * the timer only when no cell was waiting; after that each expire() removes the ended cells,
 * rearms for the rest and reports what it removed.
 */
#include "quotelist/PriceTableFlash.h"

#include <algorithm>

namespace nuvela {

PriceTableFlash::PriceTableFlash(Ended ended, QObject* parent) : QObject(parent), mEnded(std::move(ended)) {
    mTimer.setSingleShot(true);
    mTimer.setTimerType(Qt::PreciseTimer);
    connect(&mTimer, &QTimer::timeout, this, [this] { expire(); });
}

void PriceTableFlash::flash(int row, int column) {
    const bool idle = mUntil.empty();
    mUntil[keyOf(row, column)] = Clock::now() + kDuration;
    // Cells flashed later end later, so a running timer already fires early enough.
    if (idle) schedule();
}

void PriceTableFlash::clear() {
    mUntil.clear();
    mTimer.stop();
}

void PriceTableFlash::expire() {
    const Clock::time_point now = Clock::now();
    std::vector<Cell> ended;
    for (auto it = mUntil.begin(); it != mUntil.end();) {
        if (it->second <= now) {
            // Undoes keyOf(): row 2, column 5 is stored as 0x200000005, giving 2 from the shift
            // and 5 from the mask.
            ended.push_back({static_cast<int>(it->first >> 32), static_cast<int>(it->first & 0xFFFFFFFFu)});
            it = mUntil.erase(it);
        } else {
            ++it;
        }
    }
    schedule();
    // Called after the erase, so isFlashing() is already false when the receiver redraws.
    if (!ended.empty() && mEnded) mEnded(ended);
}

void PriceTableFlash::schedule() {
    if (mUntil.empty()) {
        mTimer.stop();
        return;
    }
    Clock::time_point earliest = Clock::time_point::max();
    for (const auto& entry : mUntil) earliest = std::min(earliest, entry.second);
    // Rounded up, so 0.4 ms left waits 1 ms; rounding down would fire before the cell had ended.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(earliest - Clock::now());
    mTimer.start(std::max<std::chrono::milliseconds>(wait, std::chrono::milliseconds(0)));
}

}  // namespace nuvela
