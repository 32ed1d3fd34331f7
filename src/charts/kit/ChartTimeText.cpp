// Exchange wall-clock text of wire times for the chart boxes.
#include "charts/kit/ChartTimeText.h"

#include "marketday/WireClock.h"
#include "foundation/APUtils.h"
#include "foundation/DatePattern.h"
#include "platform/StringsTable.h"

#include <string>

namespace nuvela {

namespace {

// Indexed directly by the result of WireClock::weekdayOf, so that result has to stay within 0 to
// 6.
const char* const kWeekdayKeys[7] = {"idWeekday1", "idWeekday2", "idWeekday3", "idWeekday4",
                                     "idWeekday5", "idWeekday6", "idWeekday7"};

}  // namespace

QString ChartTimeText::format(int64_t wireTime, const QString& pattern) {
    // Wire times count seconds from 1900. A time below the offset would turn negative in the
    // subtraction further down, so it leaves here.
    if (wireTime < APUtils::kSecondsFrom1900To1970) return QStringLiteral("0");
    const QString weekday = QStringLiteral("EEEE");
    QString result;
    // The weekday runs are replaced here; the rest goes through the date pattern.
    qsizetype from = 0;
    // With "EEEE" alone, the first round finds it at 0 and moves on to 4, the pattern's size; the
    // next finds nothing and breaks.
    while (from <= pattern.size()) {
        const qsizetype at = pattern.indexOf(weekday, from);
        // A length of -1 makes mid take the rest of the pattern.
        const QString piece = pattern.mid(from, at < 0 ? -1 : at - from);
        if (!piece.isEmpty()) {
            result += QString::fromStdString(
                DatePattern::format(wireTime - APUtils::kSecondsFrom1900To1970, piece.toStdString()));
        }
        if (at < 0) break;
        // The weekday takes the wire time itself, whereas DatePattern above gets it shifted to
        // 1970.
        result += weekdayName(wireTime);
        from = at + weekday.size();
    }
    return result;
}

QString ChartTimeText::weekdayName(int64_t wireTime) {
    const char* key = kWeekdayKeys[WireClock::weekdayOf(wireTime)];
    return QString::fromStdString(StringsTable::localized(key, key));
}

}  // namespace nuvela
