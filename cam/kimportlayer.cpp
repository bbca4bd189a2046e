#include <cam/kimportlayer.h>

#include <cam/kimportpart.h>

QList<KImportLayer *> ImportLayers;

KImportLayer::~KImportLayer()
{
    while (!parts.isEmpty())
        delete parts.takeFirst();
}

void KImportLayer::appendContour(KImportPart *part, int)
{
    parts.append(part);
}

void clearImportLayers()
{
    while (!ImportLayers.isEmpty())
        delete ImportLayers.takeFirst();
}
