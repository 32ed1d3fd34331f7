/*
 * Reduces a key event to the character that may start a search, or to an empty string; Shift is
 * allowed.
 */
#include "shell/kit/TypedSearchKey.h"

#include <QKeyEvent>

namespace nuvela {

QString TypedSearchKey::textOf(const QKeyEvent& event) {
    constexpr auto kCommandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event.modifiers() & kCommandModifiers) return {};
    const QString typed = event.text();
    if (typed.size() != 1) return {};
    const QChar c = typed.front();
    // Both tests are needed: isLetterOrNumber alone would accept "é".
    const bool asciiLetterOrDigit = c.unicode() < 128 && c.isLetterOrNumber();
    return asciiLetterOrDigit ? typed : QString();
}

}  // namespace nuvela
