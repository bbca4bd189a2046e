/*
 * Reads the definition of a raster image and can return it to its empty state for the next record.
 */
#include <cam/dxf/kdxfimagedef.h>

#include <cam/dxf/dxfreader.h>

KDxfImageDef::KDxfImageDef() : KDxfTableEntry(ImageDef) {}

void KDxfImageDef::parseCode(int code, dxfReader *reader)
{
    switch (code) {
    case 1:
        fileName = reader->stringValue();
        break;
    // Here 10 and 20 are a width and a height, not a point.
    case 10:
        sizeU = reader->doubleValue();
        break;
    case 20:
        sizeV = reader->doubleValue();
        break;
    case 11:
        pixelSizeU = reader->doubleValue();
        break;
    case 12:
    case 21:
        // Two groups share this field, so the one read last stands.
        pixelSizeV = reader->doubleValue();
        break;
    case 280:
        loaded = reader->intValue();
        break;
    case 281:
        resolutionUnits = reader->intValue();
        break;
    default:
        KDxfTableEntry::parseCode(code, reader);
        break;
    }
}

void KDxfImageDef::reset()
{
    // The base class clears its own fields first.
    KDxfTableEntry::reset();
    fileName.clear();
    sizeU = sizeV = 0;
    pixelSizeU = pixelSizeV = 0;
    loaded = 0;
    resolutionUnits = 0;
}
