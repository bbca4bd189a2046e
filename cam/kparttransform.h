#pragma once

#include <cam/kselectedpart.h>

#include <QRectF>
#include <QVector>

class KImportPart;

// KPartTransform: the edits of the CAM page on a selection of parts, shared by the edits
// themselves and by taking them back (KUndoRecord::takeBack). Each works on the entries' parts
// in order (an entry naming no part is passed over) and remakes what depends on the geometry
// with the project's settings: the leads with half the lead size, the cut paths with the kerf
// (camKerf as it is, on either kerf side: the stored kerf is what a re-processing run compares
// with the project's), both on the project's kerf side (G-variable 8751 0: outer contours cut
// outside). Leads the operator placed stay where a part keeps locked leads (updatePartLead
// without force). Any thread that owns the parts.
class KPartTransform
{
public:
    // Whether the project cuts its outer contours outside (G-variable 8751 reads 0).
    static bool sideExternal();
    // The part's leads made anew (locked ones kept), half the project's lead size.
    static void remakeLeads(KImportPart *part);
    // The part's contours and cut paths made anew with the project's kerf.
    static void remakePaths(KImportPart *part);

    // Moves every part by (dx, dy); leads remade, paths moved with their part.
    static void translate(const QVector<KSelectedPart> &selection, double dx, double dy);
    // Turns every part by `angle` radians about (cx, cy); leads remade.
    static void rotate(const QVector<KSelectedPart> &selection, double angle, double cx,
                       double cy);
    // Mirrors every part about the vertical line x = shift / 2 (x becomes shift - x), or the
    // horizontal line y = shift / 2; paths and leads remade (the mirror unlocks the leads).
    static void mirrorX(const QVector<KSelectedPart> &selection, double shift);
    static void mirrorY(const QVector<KSelectedPart> &selection, double shift);
    // Scales every part by `factor` about the point (box.x, box.y + box.height), the left end
    // of the box's top edge, which stays where it is; paths and leads remade (a factor other
    // than 1 unlocks the leads).
    static void scaleAbout(const QVector<KSelectedPart> &selection, double factor,
                           const QRectF &box);

    // The box of the entries' parts: (0, 0, 0, 0) for none; else from a zero-size box at the
    // start of the first part's first segment (when it has one) grown by every part's
    // segments (KImportPart::updateSizeRect).
    static QRectF boundingRect(const QVector<KSelectedPart> &selection);
};
