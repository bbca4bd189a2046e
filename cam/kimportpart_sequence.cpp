/*
 * Turns the cut paths of a part tree into entries of a cutting sequence and ties such entries to
 * the paths again later. An entry names its path by type and index as well as by pointer: type 1
 * is a contour of a part without islands, type 2 a contour beside islands and type 3 an island.
 * addToSequenceList creates the entries, updateSequencePart renews the pointers from type and
 * index, and checkSequenceFit finds a path by its start point. They share one rule: with islands
 * present, lead 0 belongs to the contour and lead i + 1 to island i.
 */
#include <cam/kimportpart.h>

#include <cam/kcontour.h>
#include <cam/klead.h>
#include <cam/ksequencepart.h>

#include <QDebug>

#include <cmath>

namespace
{

// A null or empty path starts nowhere. The limit applies to the sum of both axis differences.
bool startsAt(KContour *path, double x, double y)
{
    return path && !path->vertices.isEmpty() &&
           std::fabs(path->vertices[0].x - x) + std::fabs(path->vertices[0].y - y) <= 1e-6;
}

} // namespace

void KImportPart::addToSequenceList(QList<KSequencePart *> *list)
{
    if (!list)
        return;
    // Holes go in before the part around them, so the inner cuts are listed while the piece is
    // still held. This comes before the enabled check: the holes of a disabled part are still
    // offered.
    if (children) {
        for (KImportPart *hole : *children)
            hole->addToSequenceList(list);
    }
    const bool onLayer = layer_id > 0 && layer_id < 8;
    if (!enabled || (onLayer && !LayerEnabled[layer_id]))
        return;
    // On layers 1 to 7 a lead is attached for process 0 alone; a part on any other layer number
    // gets its leads regardless.
    const bool withLead = !onLayer || LayerProcess[layer_id] == 0;
    const auto leadAt = [&](int i) { return withLead && i < leads.size() ? leads[i] : nullptr; };
    const auto append = [&](int type, int index, KContour *path, KLead *lead, bool external) {
        auto *entry = new KSequencePart;
        entry->path_type = type;
        entry->path_id = index;
        entry->part = this;
        entry->layer = layer_id;
        entry->path = path;
        entry->lead = lead;
        entry->external = external;
        list->append(entry);
    };
    const bool ext = external_();
    if (OutIslands.isEmpty()) {
        for (int i = 0; i < OutContours.size(); ++i)
            append(1, i, OutContours[i], leadAt(i), !ext);
        return;
    }
    // One contour with two islands gives island 0 with lead 1, island 1 with lead 2, then the
    // contour with lead 0.
    for (int i = 0; i < OutIslands.size(); ++i)
        append(3, i, OutIslands[i], leadAt(i + 1), !ext);
    for (int i = 0; i < OutContours.size(); ++i)
        append(2, i, OutContours[i], leadAt(0), ext);
}

// Returns 0 on success, -1 if the index no longer exists and -2 for a null entry or a negative
// index.
int KImportPart::updateSequencePart(KSequencePart *entry)
{
    if (!entry)
        return -2;
    // Cleared before any check on the index, so an entry whose path has gone does not keep an old
    // pointer.
    entry->path = nullptr;
    entry->lead = nullptr;
    const int i = entry->path_id;
    if (i < 0)
        return -2;
    switch (entry->path_type) {
    case 1:
    case 2:
        if (i >= OutContours.size()) {
            qDebug() << "ERROR::updateSequencePart()::OUTPATH GONE" << i;
            return -1;
        }
        entry->path = OutContours[i];
        entry->lead = i < leads.size() ? leads[i] : nullptr;
        return 0;
    case 3:
        if (i >= OutIslands.size()) {
            qDebug() << "ERROR::updateSequencePart()::ISLAND GONE" << i;
            return -1;
        }
        entry->path = OutIslands[i];
        entry->lead = i + 1 < leads.size() ? leads[i + 1] : nullptr;
        return 0;
    // An unknown type counts as success, with both pointers left null.
    default:
        return 0;
    }
}

// Searches this part, then its holes, and stops at the first path that starts at (pathX, pathY).
// True means the path was found; the lead may still be null. The entry's type and index are not
// set here.
bool KImportPart::checkSequenceFit(double leadX, double leadY, double pathX, double pathY,
                                   KSequencePart *entry)
{
    if (!entry)
        return false;
    // Attaches the path and, when its contact point is where the file says, the lead.
    const auto take = [&](KContour *path, KLead *lead, const char *warning) {
        entry->path = path;
        entry->part = this;
        entry->lead = nullptr;
        if (!lead)
            return;
        if (std::fabs(lead->x2 - leadX) <= 0.001 && std::fabs(lead->y2 - leadY) <= 0.001)
            entry->lead = lead;
        else
            qDebug().noquote() << warning << lead->x2 << lead->y2 << ") (" << leadX << leadY
                               << ")";
    };
    if (OutIslands.isEmpty()) {
        for (int i = 0; i < OutContours.size(); ++i) {
            // Without islands, a contour that has no lead at its index is passed over.
            if (i < leads.size() && startsAt(OutContours[i], pathX, pathY)) {
                take(OutContours[i], leads[i], "WARNING:::PATH is OK, Lead is NOT! (");
                return true;
            }
        }
    } else {
        for (int i = 0; i < OutIslands.size(); ++i) {
            if (startsAt(OutIslands[i], pathX, pathY)) {
                take(OutIslands[i], i + 1 < leads.size() ? leads[i + 1] : nullptr,
                     "WARNING:::ISALND_PATH is OK, Lead is NOT! (");
                return true;
            }
        }
        if (!leads.isEmpty()) {
            for (KContour *path : qAsConst(OutContours)) {
                if (startsAt(path, pathX, pathY)) {
                    take(path, leads[0], "WARNING:::PATH is OK, Lead is NOT! (");
                    return true;
                }
            }
        }
    }
    if (children) {
        for (KImportPart *hole : *children) {
            if (hole->checkSequenceFit(leadX, leadY, pathX, pathY, entry))
                return true;
        }
    }
    return false;
}
