/*
 * Creates an import block with its first layer already in the list, and deletes its layers with
 * it.
 */
#include <cam/dxf/kimportblock.h>

#include <cam/kimportlayer.h>

KImportBlock::KImportBlock(const QString &layerName, const QString &name) : name(name)
{
    KImportLayer *layer = new KImportLayer;
    layer->name = layerName;
    layers.append(layer);
}

KImportBlock::~KImportBlock()
{
    while (!layers.isEmpty())
        delete layers.takeFirst();
}
