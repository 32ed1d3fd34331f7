/*
 * Judges an edit by the length of its resulting text alone; exactly the limit still passes.
 */
#include "shell/kit/APTextFieldFormatter.h"

namespace nuvela {

APTextFieldFormatter::APTextFieldFormatter(QObject* parent) : QValidator(parent) {}

QValidator::State APTextFieldFormatter::validate(QString& input, int&) const {
    return input.size() <= static_cast<qsizetype>(mMaxLength) ? Acceptable : Invalid;
}

}  // namespace nuvela
