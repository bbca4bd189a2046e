/*
 * Reads one text style at a time, with reset between entries so that a group left out of the next
 * one falls back to its default.
 */
#include <cam/dxf/kdxftextstyle.h>

#include <cam/dxf/dxfreader.h>

KDxfTextstyle::KDxfTextstyle() : KDxfTableEntry(TextStyle)
{
    reset();
}

void KDxfTextstyle::parseCode(int code, dxfReader *reader)
{
    switch (code) {
    case 40:
        height = reader->doubleValue();
        break;
    case 41:
        widthFactor = reader->doubleValue();
        break;
    case 50:
        obliqueAngle = reader->doubleValue();
        break;
    case 71:
        generationFlags = reader->intValue();
        break;
    case 42:
        lastHeight = reader->doubleValue();
        break;
    case 3:
        fontFile = reader->stringValue();
        break;
    case 4:
        bigFontFile = reader->stringValue();
        break;
    // Taken before the base sees it, so a 1071 is not added to extData, while a 1070 still is.
    case 1071:
        fontFamily = reader->intValue();
        break;
    default:
        KDxfTableEntry::parseCode(code, reader);
        break;
    }
}

void KDxfTextstyle::reset()
{
    KDxfTableEntry::reset();
    height = 0;
    widthFactor = 1.0;
    obliqueAngle = 0;
    generationFlags = 0;
    lastHeight = 1.0;
    // The header gives fontFile no initial value; the constructor gets this one by calling reset.
    fontFile = QStringLiteral("txt");
    bigFontFile.clear();
    fontFamily = 0;
}
