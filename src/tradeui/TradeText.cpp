/*
 * Turns keys, broker answers and transport failures into display text, with of() as the single way
 * into the strings table.
 */
#include "tradeui/TradeText.h"

#include "platform/StringsTable.h"

namespace nuvela::TradeText {

QString of(const char* key) { return QString::fromStdString(StringsTable::localized(key, key)); }

QString ofAnswer(const std::optional<std::string>& answer) {
    const QString text = QString::fromStdString(answer.value_or(std::string()));
    // Trimming is only for the test: " ok " keeps its spaces, while blanks or a missing answer
    // give the fallback line.
    return text.trimmed().isEmpty() ? of("brokerAnswerUnreadable") : text;
}

QString ofFailure(TradeTransportFailure failure) {
    switch (failure) {
        case TradeTransportFailure::None: return QString();
        case TradeTransportFailure::NotSent: return of("failureNotSent");
        case TradeTransportFailure::Unreachable: return of("failureUnreachable");
        case TradeTransportFailure::TimedOut: return of("failureTimedOut");
        case TradeTransportFailure::Cut: return of("failureCut");
        case TradeTransportFailure::TooLarge: return of("failureTooLarge");
        case TradeTransportFailure::BadStatus: return of("failureBadStatus");
    }
    // Reached only by a value outside the cases above.
    return QString();
}

}  // namespace nuvela::TradeText
