/*
 * Reads the entries of the VPORT table, each group into one field or one coordinate of a point.
 * Codes that are not listed go to KDxfTableEntry, which takes the name, flags and extended data.
 * reset puts the defaults back between entries, so that nothing of one entry shows in the next.
 */
#include <cam/dxf/kdxfvport.h>

#include <cam/dxf/dxfreader.h>

KDxfVport::KDxfVport() : KDxfTableEntry(Vport)
{
    // KDxfCoord fields and numbers alike get their first values here, so a new object equals a
    // reused one.
    reset();
}

void KDxfVport::parseCode(int code, dxfReader *reader)
{
    // Both forms are fetched before the code is looked at, so these calls also run for text
    // records such as the name (2); the base then asks the reader for the string itself.
    const double d = reader->doubleValue();
    const int i = reader->intValue();
    switch (code) {
    case 10:
        lowerLeft.x = d;
        break;
    case 20:
        lowerLeft.y = d;
        break;
    case 11:
        // Each coordinate is set on its own: an entry with 11 = 5 and no 21 ends with upperRight
        // at (5, 1).
        upperRight.x = d;
        break;
    case 21:
        upperRight.y = d;
        break;
    case 12:
        center.x = d;
        break;
    case 22:
        center.y = d;
        break;
    case 13:
        snapBase.x = d;
        break;
    case 23:
        snapBase.y = d;
        break;
    case 14:
        snapSpacing.x = d;
        break;
    case 24:
        snapSpacing.y = d;
        break;
    case 15:
        gridSpacing.x = d;
        break;
    case 25:
        gridSpacing.y = d;
        break;
    case 16:
        viewDirection.x = d;
        break;
    case 26:
        viewDirection.y = d;
        break;
    case 36:
        viewDirection.z = d;
        break;
    case 17:
        viewTarget.x = d;
        break;
    case 27:
        viewTarget.y = d;
        break;
    case 37:
        viewTarget.z = d;
        break;
    case 40:
        viewHeight = d;
        break;
    case 41:
        aspectRatio = d;
        break;
    case 42:
        lensLength = d;
        break;
    case 43:
        frontClip = d;
        break;
    case 44:
        backClip = d;
        break;
    case 50:
        snapAngle = d;
        break;
    case 51:
        twistAngle = d;
        break;
    case 71:
        viewMode = i;
        break;
    case 72:
        circleZoom = i;
        break;
    case 73:
        fastZoom = i;
        break;
    case 74:
        ucsIcon = i;
        break;
    case 75:
        snapOn = i;
        break;
    case 76:
        gridOn = i;
        break;
    case 77:
        snapStyle = i;
        break;
    case 78:
        snapIsoPair = i;
        break;
    default:
        KDxfTableEntry::parseCode(code, reader);
        break;
    }
}

void KDxfVport::reset()
{
    // The base part has to be called by name, or the name, flags and extended data of the last
    // entry would remain.
    KDxfTableEntry::reset();
    lowerLeft = KDxfCoord(0, 0, 0);
    upperRight = KDxfCoord(1, 1, 0);
    center = KDxfCoord(0.651828, -0.16, 0);
    snapBase = KDxfCoord(0, 0, 0);
    snapSpacing = KDxfCoord(10, 10, 0);
    gridSpacing = KDxfCoord(10, 10, 0);
    viewDirection = KDxfCoord(0, 0, 1);
    viewTarget = KDxfCoord(0, 0, 0);
    viewHeight = 5.13732;
    aspectRatio = 2.4426877;
    lensLength = 50;
    frontClip = backClip = 0;
    snapAngle = twistAngle = 0;
    viewMode = 0;
    circleZoom = 100;
    fastZoom = 1;
    ucsIcon = 3;
    snapOn = gridOn = snapStyle = snapIsoPair = 0;
    gridBehavior = 7;
}
