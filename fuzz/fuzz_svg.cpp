// Fuzz target: a skin or image file of the skinned widgets. The input is the file's bytes,
// read by KSvgPixmapCache::kload (cut at the first NUL, colour placeholders rewritten) as the
// skin layer, then drawn once at 16 x 16 on the offscreen platform.
#include "fuzzsupport.h"

#include <core/gui/czelcolorcode.h>
#include <screen/ksvgpixmapcache.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

// The pixmaps need a GUI application, on the offscreen platform unless another is asked for.
ZEL_FUZZ_APPLICATION(svg)(int &argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
}

ZEL_FUZZ_TARGET(svg)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 16384;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    // The colour scheme of the built-in skins; unknown placeholders join it as they are met.
    SVGColors = {{"#abcde0", "#d0d0d0"}, {"#abcdef", "#303030"}};

    const QString name = zelFuzzFolder() + "/skin.svg";
    {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            zelFuzzFail("the input file could not be written", name);
    }
    KSvgPixmapCache cache;
    if (!cache.load(name))
        zelFuzzFail("a written file refused", name);
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    cache.render(&painter, QRectF(0, 0, 16, 16));
    painter.end();
    // Only the skin layer was loaded: when it holds no document, nothing may be drawn.
    if (!cache.isValid()) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != 0)
                    zelFuzzFail("an invalid document painted something");
    }
    return 0;
}
