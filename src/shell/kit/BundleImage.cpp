/*
 * Loads bundle images by name and keeps the loaded ones in a process-wide cache. A second set
 * remembers which missing names were logged; clearing empties both, so files are read and absences
 * logged afresh.
 */
#include "shell/kit/BundleImage.h"

#include "platform/Bundle.h"
#include "platform/Log.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QSet>

namespace nuvela {

namespace {

QHash<QString, QPixmap>& cache() {
    // Never freed, so no pixmap is destroyed at exit after the application object is gone.
    static auto* images = new QHash<QString, QPixmap>;
    return *images;
}

QSet<QString>& reportedMissing() {
    static auto* names = new QSet<QString>;
    return *names;
}

bool wantsDoubleResolution() { return qGuiApp != nullptr && qGuiApp->devicePixelRatio() > 1.0; }

QPixmap load(const QString& name) {
    // An absent or unreadable double-resolution file falls through to the plain one.
    if (wantsDoubleResolution() && BundleImage::exists(name, 2)) {
        QPixmap image(BundleImage::path(name, 2));
        if (!image.isNull()) {
            // Ratio 2 keeps the logical size: a 64x64 pixel file draws as 32x32.
            image.setDevicePixelRatio(2.0);
            return image;
        }
    }
    return QPixmap(BundleImage::path(name, 1));
}

}  // namespace

QString BundleImage::path(const QString& name, int scale) {
    const QString base = QString::fromStdString(Bundle::resourceDirectory()) + "/" + kFolder + "/" + name;
    return scale > 1 ? base + QString("@%1x.png").arg(scale) : base + ".png";
}

bool BundleImage::exists(const QString& name, int scale) { return QFileInfo(path(name, scale)).isFile(); }

QPixmap BundleImage::named(const QString& name) {
    // The plain file's path is the key even when the double-resolution variant was loaded.
    const QString key = path(name, 1);
    if (const auto it = cache().constFind(key); it != cache().constEnd()) return *it;
    const QPixmap image = load(name);
    // Null images are not cached, so a later call tries the file again.
    if (image.isNull()) {
        if (!reportedMissing().contains(key)) {
            reportedMissing().insert(key);
            nlog("image %s missing", name.toUtf8().constData());
        }
        return image;
    }
    cache().insert(key, image);
    return image;
}

void BundleImage::clearCache() {
    cache().clear();
    reportedMissing().clear();
}

}  // namespace nuvela
