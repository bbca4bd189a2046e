#pragma once

#include <QList>
#include <QPointF>
#include <QVector>

class KImportPart;
class KSequencePart;

// The cutting sequence as a whole: relinking its entries after the parts changed, the
// nearest-neighbour order of parts used after nesting, and the extents of everything the
// plasma job cuts. Plain functions on the lists they are given; no widget, no lock: the caller
// keeps the lists to one thread while they run (the CAM page while no worker runs, or the
// project worker itself).

// Relinks every entry of `sequence` to its part's current cut path and lead
// (KImportPart::updateSequencePart), in order. At the first entry that refers to no part or
// whose part gives a negative result, every entry is deleted and the list is made anew from
// `parts` in project order (KImportPart::addToSequenceList; with no part list it stays
// empty). True when the list was made anew; false when every entry relinked.
bool relinkSequence(QList<KSequencePart *> *sequence, const QVector<KImportPart *> *parts);

// Orders `parts` by nearest neighbours: every part's centre becomes the centre of its box
// (KImportPart::fillBound from 1e20 and -1e20); then from the anchor (0, 0), position by
// position, the part with the smallest 4 |dx| + |dy| from the anchor among those not yet placed
// moves there (the first in list order on a tie) and its centre becomes the anchor. A null or
// empty list is left alone.
void sortPartsSequence(QVector<KImportPart *> *parts);

// The cut paths (the core object's kerf) and external leads (half its lead size) of every
// part, on the project's kerf side (KPartTransform::sideExternal), leads the operator locked
// kept; the OR of the parts' path results, 0 for a null list.
int updatePartPaths(QVector<KImportPart *> *parts);

// What the project needs after a nesting run moved its parts: the paths and external leads
// made again (updatePartPaths), the parts and their holes in cutting order
// (sortCuttingSequence), then, unless no part is left, the parts in nearest-neighbour order
// from the origin (sortPartsSequence); SequenceList made anew from them and its external leads
// placed again (remakeExtLeads). KCamProject::Changed is cleared when there is a list, as by
// every rebuild of the sequence. The caller keeps the parts and the sequence to its thread.
void finishNesting(QVector<KImportPart *> *parts);

// The extents of everything the plasma job of `sequence` moves the torch along: for each entry
// its lead's pierce point, its bend point unless the lead starts from the centre (style 3), its
// exit point and the arcs the lead cuts (bend or pierce to contact, contact to exit, the
// overcut), then every vertex of its cut path with the box of each bulge arc above 0.001 in
// magnitude (CheckBulgeRect), the closing arc of a closed path included. `min` starts at
// (1.234e20, 1.234e20) and `max` at (-1.234e20, -1.234e20), which is what an empty sequence gives.
// Each time the largest x passes 1e30 after a lead or after a vertex the debug log gets
// "(0)DXF-ERROR!!!" or
// "(1)DXF-ERROR!!!"; the walk goes on.
void sequenceExtents(const QList<KSequencePart *> &sequence, QPointF *min, QPointF *max);

// The leads of `parts` and their holes (recursively) that came out shorter than half the lead
// radius `radius` (mm) the project asks for, because their path left no room for more: every
// lead but those of type 2 (none) and the arcs from the centre, whose size is the circle's.
// 0 for a null list or a radius of 0.001 or less.
int shortLeadCount(const QVector<KImportPart *> *parts, double radius);
// The operator's word for `count` short leads of the lead length `leadSize` (mm).
QString shortLeadsMessage(int count, double leadSize);

// Writes a dump of the part list to the debug log: "PRINT==PARTS==" with the number of parts,
// then for each part its index, "PART", its number of segments, the start of its first segment,
// the end of its last one and "true" or "false" for its closed flag (cleared first on a part of
// at most one segment), and a "VERTEX::" line per contour of the part (ExtContours) with each
// vertex's x, y and bulge. A null list counts 0 parts.
void printParts(QVector<KImportPart *> *parts);
