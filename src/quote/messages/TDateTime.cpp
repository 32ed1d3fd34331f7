#include "quote/messages/TDateTime.h"

#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3Writer.h"

#include <algorithm>
#include <cmath>

namespace nuvela {

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kDaysFrom1899To1970 = 25569.0;
// The clock's tick is a nanosecond, so it reaches about 292 years either side of 1970; a
// day count from the wire that lies beyond is held at this edge instead of overflowing.
constexpr double kLargestSeconds = 9.0e9;

}  // namespace

double TDateTime::_getAdjust() { return kDaysFrom1899To1970 * kSecondsPerDay; }

void TDateTime::readStream(Vesk3Reader& reader) { mValue = reader.readDouble(); }

void TDateTime::writeStream(Vesk3Writer& writer) { writer.writeDouble(mValue); }

void TDateTime::setNSDate(Date date) {
    const std::chrono::duration<double> sinceEpoch = date.time_since_epoch();
    mValue = (sinceEpoch.count() + _getAdjust()) / kSecondsPerDay;
}

TDateTime::Date TDateTime::getNSDate() const {
    double seconds = mValue * kSecondsPerDay - _getAdjust();
    if (std::isnan(seconds)) seconds = 0.0;
    seconds = std::clamp(seconds, -kLargestSeconds, kLargestSeconds);
    const std::chrono::duration<double> sinceEpoch(seconds);
    return Date(std::chrono::round<Date::duration>(sinceEpoch));
}

}  // namespace nuvela
