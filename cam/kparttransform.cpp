/*
 * Edits the geometry of selected parts in place, then rebuilds what was derived from it. A move or
 * a turn keeps shapes and sizes, so just the leads are remade; a mirror or scaling also remakes
 * the cut paths, before the leads. Kerf, lead size and kerf side are read from camCore() at each
 * remake, so an edit applies the settings current at that moment.
 */
#include <cam/camcore.h>
#include <cam/camshared.h>
#include <cam/kimportpart.h>
#include <cam/kparttransform.h>
#include <core/zelcncbase.h>
#include <nc/kimport2d.h>

namespace
{

// G-variable of the project's kerf side: 1 internal, 0 external.

} // namespace

bool KPartTransform::sideExternal()
{
    return camCore().getIVariable(KerfSideVariable) == 0;
}

void KPartTransform::remakeLeads(KImportPart *part)
{
    part->updatePartLead(camCore().importLeadSize() / 2, sideExternal(), false, nullptr);
}

void KPartTransform::remakePaths(KImportPart *part)
{
    part->updatePaths(camCore().importKerf(), sideExternal());
}

void KPartTransform::translate(const QVector<KSelectedPart> &selection, double dx, double dy)
{
    for (const KSelectedPart &entry : selection) {
        if (!entry.part)
            continue;
        entry.part->translatePart(dx, dy);
        remakeLeads(entry.part);
    }
}

void KPartTransform::rotate(const QVector<KSelectedPart> &selection, double angle, double cx,
                            double cy)
{
    for (const KSelectedPart &entry : selection) {
        if (!entry.part)
            continue;
        entry.part->rotatePart(angle, cx, cy);
        remakeLeads(entry.part);
    }
}

void KPartTransform::mirrorX(const QVector<KSelectedPart> &selection, double shift)
{
    for (const KSelectedPart &entry : selection) {
        if (!entry.part)
            continue;
        entry.part->mirrorX();
        entry.part->translatePart(shift, 0);
        // Mirroring reverses the direction in which a contour runs, so the paths are remade
        // instead of carried over.
        remakePaths(entry.part);
        remakeLeads(entry.part);
    }
}

void KPartTransform::mirrorY(const QVector<KSelectedPart> &selection, double shift)
{
    for (const KSelectedPart &entry : selection) {
        if (!entry.part)
            continue;
        entry.part->mirrorY();
        entry.part->translatePart(0, shift);
        remakePaths(entry.part);
        remakeLeads(entry.part);
    }
}

void KPartTransform::scaleAbout(const QVector<KSelectedPart> &selection, double factor,
                                const QRectF &box)
{
    // Scaling about the origin moves the anchor point too, and this shift puts it back: with
    // factor 2 and box.x() 10, x = 10 goes to 20 and dx = -10 returns it to 10.
    const double dx = (1 - factor) * box.x();
    const double dy = (1 - factor) * (box.y() + box.height());
    for (const KSelectedPart &entry : selection) {
        if (!entry.part)
            continue;
        entry.part->scale(factor, factor, true);
        entry.part->translatePart(dx, dy);
        remakePaths(entry.part);
        remakeLeads(entry.part);
    }
}

QRectF KPartTransform::boundingRect(const QVector<KSelectedPart> &selection)
{
    QRectF box(0, 0, 0, 0);
    if (selection.isEmpty())
        return box;
    const KImportPart *first = selection.first().part;
    if (first && first->import_2d && !first->import_2d->isEmpty()) {
        const KImport2D *segment = first->import_2d->first();
        // Seeding from a real point keeps the origin out of the box: a part spanning x 50 to 80
        // gives 50 to 80, not 0 to 80.
        box = QRectF(segment->start.x, segment->start.y, 0, 0);
    }
    for (const KSelectedPart &entry : selection)
        if (entry.part)
            entry.part->updateSizeRect(&box);
    return box;
}
