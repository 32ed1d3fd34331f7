// libFuzzer target: the table colours and font file ("tcolorfont.dat"): any bytes give
// valid colours and a font of a sane size.
#include "FuzzSupport.h"
#include "shell/kit/TableFontAndColor.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    nuvela::setStderrLogging(false);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication* application = new QGuiApplication(*argc, *argv);  // fonts need one
    (void)application;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace nuvela;
    static const std::string path = fuzz::scratchFolder() + "/" + TableFontAndColor::kFileName;
    fuzz::writeInput(path, data, size);
    TableFontAndColor colours;
    (void)colours.load(path);
    for (const QColor* colour : {&colours.backgroundColor(), &colours.upColor(), &colours.downColor(),
                                 &colours.equalColor(), &colours.generalColor(), &colours.volumeColor()})
        fuzz::require(colour->isValid(), "an invalid colour was taken");
    const int pixels = colours.tableFont().pixelSize();
    fuzz::require(pixels >= 1 && pixels <= 512, "a font size out of range was taken");
    return 0;
}
