/*
 * Replaces whole polylines instead of editing those already in the drawing. Removing a segment
 * takes its polyline out of the list, drops the segment from a copy, gives each segment behind it
 * a polyline of its own and keeps the ones before it together. Lookups by pointer and by shape
 * both end in the removal by index. With a null record the drawing changes just the same, but
 * nothing is noted for undo.
 */
#include <cad/cadarea.h>

#include <cad/cadlogging.h>
#include <cad/kcadundorecord.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>

// The one way the tools take segments out of the drawing and put pieces back: every polyline
// taken out goes, unchanged, into the record's delList (the area keeps owning it for undo);
// every polyline made goes to the end of the drawing and into the record's addList.

void CADArea::addSegmentPolyline(KEntitySegment *segment, KCadUndoRecord *record)
{
    auto *polyline = new KEntityPolyline(entityName);
    polyline->segments.append(segment);
    polylines.append(polyline);
    entities.adopt(polyline);
    if (record)
        record->addList.append(polyline);
}

void CADArea::removeSegment(KCadUndoRecord *record, int polylineIndex, int segmentIndex)
{
    if (polylineIndex < 0 || polylineIndex >= polylines.size())
        return;
    KEntityPolyline *old = polylines.takeAt(polylineIndex);
    entities.adopt(old);
    if (record)
        record->delList.append(old);
    // The segments of rest must be objects separate from those of old: one is deleted and others
    // are handed on below, while old has to stay whole.
    auto *rest = new KEntityPolyline(old);
    if (segmentIndex >= 0 && segmentIndex < rest->segments.size())
        delete rest->segments.takeAt(segmentIndex);
    // With A B C D and index 1, B is gone and C now sits at index 1: C and D are split off and A
    // stays in rest.
    splitRestSegments(rest, segmentIndex, record);
    if (rest->segments.isEmpty()) {
        delete rest;
        return;
    }
    polylines.append(rest);
    entities.adopt(rest);
    if (record)
        record->addList.append(rest);
}

void CADArea::removeSegment(KEntitySegment *segment, KCadUndoRecord *record)
{
    for (int i = 0; i < polylines.size(); ++i) {
        const int j = polylines.at(i)->segments.indexOf(segment);
        if (j >= 0) {
            removeSegment(record, i, j);
            return;
        }
    }
}

void CADArea::deleteSegment(KEntitySegment *segment, KCadUndoRecord *record)
{
    if (!segment)
        return;
    qCDebug(lcCad) << "deleteSegment()" << selectedList.size()
                   << static_cast<const void *>(segment) << segment->type;
    for (int i = 0; i < polylines.size(); ++i) {
        const QList<KEntitySegment *> &segments = polylines.at(i)->segments;
        for (int j = 0; j < segments.size(); ++j) {
            KEntitySegment *drawn = segments.at(j);
            const bool same = drawn == segment || drawn->isEqual(*segment);
            qCDebug(lcCad).nospace() << "**deleteSegment() " << static_cast<const void *>(drawn)
                                     << "==" << static_cast<const void *>(segment) << " "
                                     << (same ? "true" : "false");
            if (same) {
                removeSegment(record, i, j);
                // The removal has changed the order of polylines, so i and j no longer hold. Of
                // several equal segments one call removes the first.
                return;
            }
        }
    }
}

void CADArea::splitRestSegments(KEntityPolyline *polyline, int index, KCadUndoRecord *record)
{
    if (index < 0)
        index = 0;
    while (polyline->segments.size() > index)
        addSegmentPolyline(polyline->segments.takeAt(index), record);
}

// Empties the polyline. The segment given as except leaves the list too, but is neither deleted
// nor added, so the caller has to keep hold of it.
void CADArea::splitAllSegments(KEntityPolyline *polyline, KCadUndoRecord *record,
                               KEntitySegment *except)
{
    while (!polyline->segments.isEmpty()) {
        KEntitySegment *segment = polyline->segments.takeFirst();
        if (segment != except)
            addSegmentPolyline(segment, record);
    }
}

void CADArea::addSegment(KEntitySegment *segment, KCadUndoRecord *record)
{
    addSegmentPolyline(segment, record);
}
