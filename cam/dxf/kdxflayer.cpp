/*
 * Reads a layer's colour, line type, weight and plot settings over defaults that reset puts in
 * place.
 */
#include <cam/dxf/kdxflayer.h>

#include <cam/dxf/dxfreader.h>

KDxfLayer::KDxfLayer() : KDxfTableEntry(Layer)
{
    // Needed for lineType, whose default "CONTINUOUS" is set only in reset.
    reset();
}

void KDxfLayer::parseCode(int code, dxfReader *reader)
{
    switch (code) {
    case 6:
        lineType = reader->stringValue();
        break;
    case 62:
        color = reader->intValue();
        break;
    case 420:
        color24 = reader->intValue();
        break;
    case 290:
        plotFlag = reader->boolValue();
        break;
    case 370:
        // Stored as a class, not as hundredths of a millimetre: 25 exceeds the bound 21 but not
        // 26, giving class 7.
        lineWeight = KDxfLineWeight::fromDxf(reader->intValue());
        break;
    case 390:
        plotStyleHandle = reader->stringValue();
        break;
    case 347:
        materialHandle = reader->stringValue();
        break;
    default:
        KDxfTableEntry::parseCode(code, reader);
        break;
    }
}

void KDxfLayer::reset()
{
    KDxfTableEntry::reset();
    lineType = QStringLiteral("CONTINUOUS");
    color = 7;
    color24 = -1;
    plotFlag = true;
    lineWeight = KDxfLineWeight::Default;
    plotStyleHandle.clear();
    materialHandle.clear();
}
