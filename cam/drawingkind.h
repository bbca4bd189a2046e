#pragma once

#include <QString>

// The readers of drawing files, as the CAM screens number them.
enum DrawingKindValue {
    DrawingDxf = 1,      // KDxf::openDxf
    DrawingHpgl = 2,     // KHpgl::openHPGL
    DrawingCorelDraw = 3 // KCdr::openCDR
};

// The reader for the drawing at `path`, chosen by its file name alone (what follows the last
// "/"), so that a folder named like a drawing changes nothing: a name holding ".hpgl", ".HPGL",
// ".plt" or ".PLT" is a plotter file, else one holding ".cdr" or ".CDR" a CorelDRAW drawing,
// anything else DXF. The tests are case-sensitive and look anywhere in the name, so
// "drawing.plt.dxf" is a plotter file.
inline int drawingKindOf(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    for (const char *mark : {".hpgl", ".HPGL", ".plt", ".PLT"})
        if (name.contains(QLatin1String(mark)))
            return DrawingHpgl;
    if (name.contains(QLatin1String(".cdr")) || name.contains(QLatin1String(".CDR")))
        return DrawingCorelDraw;
    return DrawingDxf;
}
