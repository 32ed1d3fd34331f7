#pragma once
// Images of the application bundle by name: "x" is resources/images/x.png, with the
// double-resolution variant x@2x.png taken on screens whose pixel ratio is above 1.
// A missing image is a null pixmap (logged once per name). GUI thread only.
#include <QPixmap>
#include <QString>

namespace nuvela {

class BundleImage {
public:
    static constexpr const char* kFolder = "images";

    static QPixmap named(const QString& name);
    // The file of the image at a scale (1 or 2), whether or not it exists.
    static QString path(const QString& name, int scale);
    static bool exists(const QString& name, int scale = 1);
    static void clearCache();  // after the bundle folder changed
};

}  // namespace nuvela
