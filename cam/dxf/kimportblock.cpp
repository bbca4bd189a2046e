#include <cam/dxf/kimportblock.h>

#include <cam/kimportlayer.h>

KImportBlock::KImportBlock(const QString &layerName, const QString &name) : name(name)
{
    layers.append(new KImportLayer(layerName));
}

KImportBlock::~KImportBlock()
{
    while (!layers.isEmpty())
        delete layers.takeFirst();
}
