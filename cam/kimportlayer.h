#pragma once

#include <QString>
#include <QVector>

class KImportPart;

// KImportLayer: one named layer of the drawing last read, with its parts in reading order. The
// name is the drawing's layer name, a colour or pen name, or the layer's 1-based number in
// decimal when the reader gives none. The layer owns its parts. A plain class, held by
// pointer in ImportLayers (cam/importlayers.h) or in a DXF block.
class KImportLayer
{
public:
    KImportLayer() = default;
    // The name, and a deep copy of every part in order (KImportPart's copy).
    KImportLayer(const KImportLayer &source);
    // Takes the parts out from the front one at a time and destroys each.
    ~KImportLayer();
    KImportLayer &operator=(const KImportLayer &) = delete;

    // Appends the part, which the layer then owns; the number is not used.
    void appendContour(KImportPart *part, int unused = 0);

    QString name;
    QVector<KImportPart *> parts;
};
