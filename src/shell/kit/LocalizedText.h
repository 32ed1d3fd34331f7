#pragma once
// Texts of the strings table as Qt text, for labels and titles.
#include "platform/StringsTable.h"

#include <QString>

namespace nuvela {

// Empty where the table has no text for the key.
inline QString localizedText(const char* key) { return QString::fromStdString(StringsTable::localized(key)); }

// The key itself where the table has no text for it, so a label is never blank.
inline QString localizedTextOrKey(const char* key) {
    return QString::fromStdString(StringsTable::localized(key, key));
}

}  // namespace nuvela
