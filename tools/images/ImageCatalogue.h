#pragma once
// Every image of the application bundle: its name, its size in logical pixels and how to
// draw it. The generator renders each at 1x (name.png) and 2x (name@2x.png).
#include <QPainter>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

namespace nuvela::images {

struct ImageSpec {
    QString name;
    QSize size;
    std::function<void(QPainter&, const QSizeF&)> draw;
};

std::vector<ImageSpec> imageCatalogue();

}  // namespace nuvela::images
