/*
 * Keeps the ordered list of cut paths and turns each entry into program text. makeSequence fills
 * SequenceList by asking each part for its entries; printPlasmaCodes then writes one entry, with
 * CurrentLayer carrying the last written layer from entry to entry. Entries only point at paths
 * and leads owned by their part, so the pointers are checked against the part before printing.
 */
#include <cam/ksequencepart.h>

#include <cam/camcore.h>
#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <cam/klead.h>
#include <core/zelcncbase.h>

#include <QDebug>

int KSequencePart::CurrentLayer = -1;

QList<KSequencePart *> SequenceList;

namespace
{

// A layer number the per-layer arrays hold; others read as layer 0.
int layerIndex(int layer)
{
    return layer >= 0 && layer < 8 ? layer : 0;
}

} // namespace

bool KSequencePart::isPointInside(double x, double y)
{
    return path && path->isInside(x, y);
}

void KSequencePart::printPlasmaCodes(QStringList *list, QPointF origin)
{
    if (!list || !part || !path || path->vertices.isEmpty())
        return;
    // A path or lead the part no longer holds went with a rebuild of its paths or leads.
    if (!part->OutContours.contains(path) && !part->OutIslands.contains(path))
        return;
    if (lead && !part->leads.contains(lead))
        return;
    const int l = part->layer_id;
    // The raw number goes into the layer line, the index into the arrays: layer 9 writes "(Layer
    // 9)" but prints by the rules of layer 0, which has no enable switch.
    const int index = layerIndex(l);
    if (!part->enabled)
        print = false;
    else
        print = index == 0 || KImportPart::LayerEnabled[index];
    if (l != CurrentLayer) {
        CurrentLayer = l;
        qDebug() << "printPlasmaCodes::LayerChanged::" << l;
        if (camCore().machineType() == 4)
            list->append(QString::asprintf("G130 P%d (Layer %d)", l + 1, l));
        else
            list->append(QString::asprintf("(Layer %d)\n", l));
    }
    if (!print)
        return;
    part_process_t process;
    // Layer 0 reads no array: it keeps the zeros of part_process_t, so process 0, a cut with its
    // lead.
    if (index != 0) {
        process.feed = KImportPart::LayerFeed[index];
        process.slowFeed = KImportPart::LayerSlowFeed[index];
        process.slowDistance = KImportPart::LayerSlowDistance[index];
        process.process = KImportPart::LayerProcess[index];
    }
    printContourForPlasma(path, lead, list, origin, process);
}

void clearSequence()
{
    qDeleteAll(SequenceList);
    SequenceList.clear();
}

void makeSequence(QVector<KImportPart *> *parts)
{
    clearSequence();
    if (!parts)
        return;
    for (KImportPart *part : *parts) {
        if (part)
            part->addToSequenceList(&SequenceList);
    }
}

void forgetSequencePart(KImportPart *part)
{
    // Entries are emptied, not removed, so the order and length of the list stay. Only the pointer
    // is compared; the part itself is not read.
    for (KSequencePart *entry : qAsConst(SequenceList)) {
        if (entry->part == part) {
            entry->part = nullptr;
            entry->path = nullptr;
            entry->lead = nullptr;
        }
    }
}

void remakeExtLeads()
{
    for (KSequencePart *entry : qAsConst(SequenceList)) {
        if (entry->part && entry->part->external_count == 0 && entry->path && entry->lead &&
            entry->lead->external)
            remakeExtLead(entry->path, entry->lead);
    }
}
