#pragma once

#include <QPointF>
#include <QString>
#include <QVector>

class KImportLayer;

// KImportBlock: one block definition of the drawing being read: its name, its base point and
// its own layers with the parts drawn inside it (the first made with the block, named after
// the BLOCK record's layer). The block owns its layers.
class KImportBlock
{
public:
    KImportBlock(const QString &layerName, const QString &name);
    ~KImportBlock();
    KImportBlock(const KImportBlock &) = delete;
    KImportBlock &operator=(const KImportBlock &) = delete;

    QVector<KImportLayer *> layers;
    QString name;
    QPointF basePoint;
    // Set once the INSERTs inside the block have been placed into its layers, so every later
    // placement copies the block as it then stands and places them no second time.
    bool merged = false;
};
