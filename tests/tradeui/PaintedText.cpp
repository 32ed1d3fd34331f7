/*
 * Collects a widget's text by rendering it into a device that has no pixels. QPainter asks the
 * device for its engine and sends it each drawing call; the engine keeps the strings of text items
 * and drops every other shape. Text that arrives as a path or inside a pixmap therefore leaves no
 * entry.
 */
#include "PaintedText.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QWidget>

namespace nuvela::test {

namespace {

class TextRecordingEngine : public QPaintEngine {
public:
    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    // QPainter refuses to start on an engine whose begin returns false.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }

    QStringList texts;
};

class TextRecordingDevice : public QPaintDevice {
public:
    explicit TextRecordingDevice(QSize size) : mSize(size) {}
    QPaintEngine* paintEngine() const override { return &mEngine; }
    QStringList texts() const { return mEngine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth: return mSize.width();
            case PdmHeight: return mSize.height();
            // Millimetres at the 96 dpi reported below: 25.4 / 96 equals 254 / 960, so a width of
            // 120 gives 31 after integer division.
            case PdmWidthMM: return mSize.width() * 254 / 960;
            case PdmHeightMM: return mSize.height() * 254 / 960;
            case PdmNumColors: return 0x7fffffff;
            case PdmDepth: return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY: return 96;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
            default: return 0;
        }
    }

private:
    QSize mSize;
    // Mutable because paintEngine() is const yet must hand out a non-const pointer.
    mutable TextRecordingEngine mEngine;
};

}  // namespace

QStringList PaintedText::of(QWidget& widget) {
    TextRecordingDevice device(widget.size());
    widget.render(&device);
    return device.texts();
}

}  // namespace nuvela::test
