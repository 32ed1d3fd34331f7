#pragma once
// Cell models carry their colour as 0xRRGGBB (they are filled without a toolkit); the
// widgets take QColor. The conversion happens here, at the widget boundary.
#include <QColor>
#include <QString>

#include <cstdint>

namespace nuvela {

class CurrentHQModel;
class TableCellModel;

class ModelColor {
public:
    static QColor toQColor(uint32_t rgb);
    static uint32_t fromQColor(const QColor& color);  // alpha dropped
    static QColor colorOf(const CurrentHQModel& model);
    static QColor colorOf(const TableCellModel& model);
    static QString textOf(const CurrentHQModel& model);
    static QString textOf(const TableCellModel& model);
};

}  // namespace nuvela
