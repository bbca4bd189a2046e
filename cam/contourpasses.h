#pragma once

#include <QVector>

class KImportPart;

// The passes that turn the flat part list of a drawing into clean, nested and ordered parts:
// joining open parts whose ends meet, closing nearly closed chains, removing shared edges and
// tiny parts, nesting parts as holes of each other, orienting them and ordering them for
// cutting. Each pass works on a list that owns its parts and destroys the parts it removes;
// none reports an error, diagnostics go to the debug log. A null list is left alone.

// Destroys the parts without segments, then joins open parts whose chain ends coincide within
// 1e-4 on X and on Y; a joined part closes when its ends meet within 1e-5.
void checkContoursConnection2(QVector<KImportPart *> *list);
// Joins open parts with an end within the merge tolerance of another part's end segment (that
// end snapped); a joined part closes when its own ends meet so.
void mergeToClose(QVector<KImportPart *> *list);
// Destroys the parts without segments, then appends to each part the part whose start or end
// lies nearest its end, when nearer than `tol` (an end reached backwards); nothing snapped.
void checkContoursConnection(QVector<KImportPart *> *list, double tol);
// Switched off: a debug line, nothing changes.
void checkContoursDuplicated2(QVector<KImportPart *> *list);
// Cuts every edge that a later part shares with an earlier one out of the later part, which
// opens and splits at it; a part left without segments is destroyed.
void checkContoursDuplicated3(QVector<KImportPart *> *list);
// Destroys the parts smaller than the merge tolerance and filters the lines of the others
// (KImportPart::filterContours).
void filterContours(QVector<KImportPart *> *list);
// Rebuilds the contours and sizes, destroys the parts of a size below 1e-5, and nests the parts
// as holes of each other (not above 50,000 parts).
void sortContours(QVector<KImportPart *> *list);
// The pairwise nesting of sortContours: a part whose start lies inside a closed part becomes
// its hole. `tol` is not used.
void doSortPass(QVector<KImportPart *> *list, double tol);
// Orients every part for its depth, recursively.
void fixContoursDirection(QVector<KImportPart *> *list);
// Destroys empty parts and orders the parts, and the holes of each among themselves, by
// nearest neighbour from the end of the one before; an open part whose end is nearer is
// reversed. The first part stays first.
void sortCuttingSequence(QVector<KImportPart *> *list);
// Log the pairs of consecutive segments that do not meet (1e-4 or more apart on X or Y).
void checkContourList(QVector<KImportPart *> *list);
void checkContour(KImportPart *part);
// Destroys repeated segments of every part; a part of at most one segment is open.
void checkContoursConnection3(QVector<KImportPart *> *list);
void checkContourArcs(QVector<KImportPart *> *list);
