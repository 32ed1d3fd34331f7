/*
 * Unpacks and packs 24-bit colours and reads a cell model's colour and text as Qt values.
 */
#include "shell/kit/ModelColor.h"

#include "quote/messages/CurrentHQModel.h"
#include "shell/kit/TableCellModel.h"

namespace nuvela {

QColor ModelColor::toQColor(uint32_t rgb) {
    // The masks drop bits above the low 24, and the result is opaque: 0xFF8000 gives (255, 128,
    // 0).
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

uint32_t ModelColor::fromQColor(const QColor& color) {
    // Each component is 0 to 255, so the shifted bytes never overlap.
    return (static_cast<uint32_t>(color.red()) << 16) | (static_cast<uint32_t>(color.green()) << 8) |
           static_cast<uint32_t>(color.blue());
}

QColor ModelColor::colorOf(const CurrentHQModel& model) { return toQColor(model.color()); }
QColor ModelColor::colorOf(const TableCellModel& model) { return toQColor(model.color()); }
// The model's bytes are read as UTF-8.
QString ModelColor::textOf(const CurrentHQModel& model) { return QString::fromStdString(model.stringValue()); }
QString ModelColor::textOf(const TableCellModel& model) { return QString::fromStdString(model.stringValue()); }

}  // namespace nuvela
