// nuvela-make-images <folder>: draws every image of the application bundle into
// <folder> as name.png and name@2x.png. Run by hand after changing a drawing:
//   build/bin/nuvela-make-images resources/images
#include "ImageCatalogue.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

bool render(const nuvela::images::ImageSpec& spec, int scale, const QString& folder) {
    QImage image(spec.size * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and many drawings leave parts unpainted.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(scale, scale);
        spec.draw(painter, QSizeF(spec.size));
    }
    const QString file = folder + "/" + spec.name + (scale > 1 ? QString("@%1x.png").arg(scale) : ".png");
    if (!image.save(file, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before the application object, which loads the platform plugin; a value already
    // set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after QGuiApplication has taken its own options out of argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    // Only a warning: Qt substitutes another font, and the pictures come out with different
    // lettering.
    if (!QFontDatabase::families().contains(QStringLiteral("WenQuanYi Micro Hei")))
        std::fprintf(stderr, "warning: font WenQuanYi Micro Hei (fonts-wqy-microhei) not found\n");
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }
    int written = 0;
    // The first failure stops the run and leaves the files already written in place. A full run
    // counts 78, two for each of 39 specs.
    for (const auto& spec : nuvela::images::imageCatalogue()) {
        for (int scale : {1, 2}) {
            if (!render(spec, scale, folder)) return 1;
            ++written;
        }
    }
    std::printf("%d images written to %s\n", written, qPrintable(folder));
    return 0;
}
