#include <cam/kimportlayer.h>

#include <cam/kimportpart.h>

KImportLayer::KImportLayer(const KImportLayer &source) : name(source.name)
{
    parts.reserve(source.parts.size());
    for (KImportPart *part : source.parts)
        parts.append(new KImportPart(part));
}

KImportLayer::~KImportLayer()
{
    // Front to back, each part taken out of the list before it goes.
    for (int i = 0; i < parts.size(); ++i) {
        KImportPart *part = parts[i];
        parts[i] = nullptr;
        delete part;
    }
    parts.clear();
}

void KImportLayer::appendContour(KImportPart *part, int unused)
{
    Q_UNUSED(unused);
    parts.append(part);
}
