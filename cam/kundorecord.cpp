#include <cam/kcamproject.h>
#include <cam/kundorecord.h>

QList<KUndoRecord *> UndoList;
QList<KUndoRecord *> RedoList;

KUndoRecord::KUndoRecord()
{
    KCamProject::Changed.store(true);
}

void KUndoRecord::appendPart(KImportPart *part)
{
    parts.append(part);
}
