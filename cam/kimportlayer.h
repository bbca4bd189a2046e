#pragma once

#include <QList>
#include <QString>

class KImportPart;

// KImportLayer: one named layer of the last imported drawing and the parts read into it, in
// reading order; the layer owns its parts.
class KImportLayer
{
public:
    explicit KImportLayer(const QString &name = QString()) : name(name) {}
    ~KImportLayer();
    KImportLayer(const KImportLayer &) = delete;
    KImportLayer &operator=(const KImportLayer &) = delete;

    // Appends the part, which the layer then owns; the number plays no part.
    void appendContour(KImportPart *part, int number = 0);

    QString name;
    QList<KImportPart *> parts;
};

// The layers of the last imported drawing, in the order they were made; the list owns them.
extern QList<KImportLayer *> ImportLayers;

// Deletes every layer of ImportLayers with its parts, from the front.
void clearImportLayers();
