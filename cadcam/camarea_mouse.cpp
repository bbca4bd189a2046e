// The CAM canvas's picking and selection, and what the mouse and the keys do in each mode.
#include "camarea.h"

#include <cam/kcamproject.h>
#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <cam/ksequencepart.h>
#include <cam/kundorecord.h>
#include <cadcam/ucam.h>
#include <core/cavc_point.h>
#include <core/numeric.h>

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>

namespace camarea_mouse
{

// A part or hole with fewer than two segments is open, whatever its flag said.
void markShortOpen(KImportPart *part)
{
    // This changes the part itself and only ever clears the flag; a part with enough segments
    // keeps the flag it had.
    if (!part->import_2d || part->import_2d->size() < 2)
        part->closed = false;
}

// Half the larger side of the part's bounds.
double halfLargerSide(const KImportPart *part)
{
    // The reach within which an open hole can be picked: a hole of 20 by 6 gives 10.
    return std::max(part->x3pmax.x() - part->x3pmin.x(), part->x3pmax.y() - part->x3pmin.y()) / 2;
}

cavc_point pointOf(const QPointF &p)
{
    return cavc_point{p.x(), p.y()};
}

} // namespace camarea_mouse

// The select methods do not ask this themselves, so the mouse handlers test it before calling them
// or touching a part.
bool CAMArea::partsPickable() const
{
    return !KCamProject::projectBusy() && partsCurrent();
}

QPoint CAMArea::eventPixel(const QMouseEvent *event)
{
    // A drag can leave the widget, so negative positions occur. Adding a half and flooring rounds
    // them the same way as positive ones: 2.5 gives 3 and -2.5 gives -2, where ordinary rounding
    // would give -3.
    const QPointF local = event->localPos();
    return QPoint(static_cast<int>(std::floor(local.x() + 0.5)),
                  static_cast<int>(std::floor(local.y() + 0.5)));
}

// Walks the top-level parts in list order, looking at the holes of each before the part itself. A
// closed hole holding the point ends the search at once; open holes only compete by distance, and
// the winner is weighed against the containing part after the loop.
KImportPart *CAMArea::partAt(const QPointF &point, bool hover, KImportPart **nearest)
{
    using namespace camarea_mouse;
    if (nearest)
        *nearest = nullptr;
    if (!parts || parts->isEmpty())
        return nullptr;
    const cavc_point p = pointOf(point);
    // The nearest open hole so far, carried across the top-level parts, and the nearest part.
    KImportPart *openHole = nullptr;
    double holeDistance = 1e20;
    double partDistance = 1e20;
    KImportPart *top = nullptr;
    for (KImportPart *part : qAsConst(*parts)) {
        if (!part)
            continue;
        if (part->children) {
            for (KImportPart *hole : qAsConst(*part->children)) {
                if (!hole)
                    continue;
                // Must come before the flag is read, since it may turn the hole into an open one.
                markShortOpen(hole);
                if (hole->closed) {
                    if (hole->isInside(p.x, p.y))
                        return hole;
                    // A closed hole that misses the point is out of the running; its distance is
                    // not considered.
                    continue;
                }
                const double d = hole->distance2point(p);
                // Strictly less, so of two open holes at equal distance the earlier one stays.
                if (d < holeDistance) {
                    holeDistance = d;
                    openHole = hole;
                }
            }
        }
        if (hover) {
            markShortOpen(part);
            if (part->closed && part->isInside(p.x, p.y)) {
                top = part;
                break;
            }
            // Reached only when this part does not hold the point, so the nearest part is a
            // complete answer just when no containing part is found.
            const double d = part->distance2point(p);
            if (nearest && d < partDistance) {
                partDistance = d;
                *nearest = part;
            }
        } else if (part->isInside(p.x, p.y)) {
            top = part;
            break;
        }
    }
    // Without a containing part the result is null, however close an open hole lies.
    if (!top || !openHole)
        return top;
    // The open hole wins only where it lies nearer than the part's own outline and within
    // half its own size; the hover follows the same rule, so that it shows what a click takes.
    if (holeDistance > top->distance2point(p))
        return top;
    // With a 20 by 6 hole the limit is 10. A point 4 from the hole and 7 from the part's outline
    // takes the hole; at 4 and 3 the outline is nearer and the part was already returned above.
    if (holeDistance < halfLargerSide(openHole))
        return openHole;
    return top;
}

KImportPart *CAMArea::findPart(double px, double py)
{
    return partAt(toDrawing(px, py), false, nullptr);
}

void CAMArea::highlight2Part(double x, double y)
{
    highlighted.clear();
    KImportPart *nearest = nullptr;
    KImportPart *found = partAt(QPointF(x, y), true, &nearest);
    // The fallback makes the hover mark something even in empty space, and in part mode a click
    // then takes that marked part.
    if (!found)
        found = nearest;
    if (found)
        highlighted.append(found);
}

bool CAMArea::startPick(int px, int py, bool add, QPointF *point)
{
    // Emptying comes before the test for a part list, so a pick without parts still drops the old
    // selection. The repaint is left to the updateHighlight call that ends a pick.
    if (!add) {
        selection.clear();
        highlighted.clear();
    }
    if (!parts)
        return false;
    *point = toDrawing(px, py);
    return true;
}

void CAMArea::selectContour(int px, int py, bool add)
{
    QPointF p;
    if (!startPick(px, py, add, &p))
        return;
    for (KImportPart *part : qAsConst(*parts)) {
        if (!part)
            continue;
        KImportPart *picked = nullptr;
        // The holes are tried before their part, and without asking whether the part itself holds
        // the point. Otherwise a click in a hole would take the surrounding part wherever that
        // also counts the point as inside.
        if (part->children) {
            for (KImportPart *hole : qAsConst(*part->children)) {
                if (hole && hole->isInside(p.x(), p.y())) {
                    picked = hole;
                    break;
                }
            }
        }
        if (!picked && part->isInside(p.x(), p.y()))
            picked = part;
        if (picked) {
            appendSelectedParts(picked, false);
            break;
        }
    }
    // Runs without a hit as well, so that a selection emptied by startPick disappears from the
    // screen.
    updateHighlight();
}

void CAMArea::selectExtContour(int px, int py, bool add)
{
    QPointF p;
    if (!startPick(px, py, add, &p))
        return;
    for (KImportPart *part : qAsConst(*parts)) {
        if (part && part->isInside(p.x(), p.y())) {
            appendSelectedParts(part, false);
            break;
        }
    }
    updateHighlight();
}

void CAMArea::selectIntContour(int px, int py, bool add)
{
    QPointF p;
    if (!startPick(px, py, add, &p))
        return;
    KImportPart *picked = nullptr;
    for (KImportPart *part : qAsConst(*parts)) {
        // Unlike selectContour, this looks into the holes only when the part around them holds the
        // point, and the part is never taken in place of a hole.
        if (!part || !part->children || !part->isInside(p.x(), p.y()))
            continue;
        for (KImportPart *hole : qAsConst(*part->children)) {
            if (hole && hole->isInside(p.x(), p.y())) {
                picked = hole;
                break;
            }
        }
        if (picked)
            break;
    }
    if (picked)
        appendSelectedParts(picked, false);
    updateHighlight();
}

void CAMArea::selectH2(bool ctrl, bool add)
{
    // The highlight is kept here, unlike in the picks by pixel, because it is the input of the
    // loop below.
    if (!add)
        selection.clear();
    if (highlighted.isEmpty())
        return;
    for (KImportPart *part : qAsConst(highlighted)) {
        // With ctrl a marked hole is selected by itself. Without it isExternalPart climbs to the
        // part around the hole; a marked part that is not in the list gives null and is skipped.
        if (ctrl) {
            appendSelectedParts(part, false);
        } else if (KImportPart *top = isExternalPart(part)) {
            appendSelectedParts(top, false);
        }
    }
    updateHighlight();
}

void CAMArea::selectContours()
{
    selection.clear();
    highlighted.clear();
    if (!parts)
        return;
    const QPointF a = toDrawing(bandStart.x(), bandStart.y());
    const QPointF b = toDrawing(bandEnd.x(), bandEnd.y());
    // The band may be dragged in any direction, and Y runs down in pixels but up in the drawing,
    // so the corners are put in order before the test.
    const double x0 = std::min(a.x(), b.x());
    const double x1 = std::max(a.x(), b.x());
    const double y0 = std::min(a.y(), b.y());
    const double y1 = std::max(a.y(), b.y());
    for (int i = 0; i < parts->size(); ++i) {
        KImportPart *part = parts->at(i);
        if (!part || !part->insideOfRect(x0, y0, x1, y1))
            continue;
        qDebug() << "(111)p->insideOfRect(x0,y0,x1,y1)" << static_cast<void *>(part) << i
                 << parts->size() << "x0y0x0y1" << x0 << y0 << x1 << y1;
        appendSelectedParts(part, false);
    }
    updateHighlight();
}

void CAMArea::findCurrentPath(int px, int py)
{
    const QPointF p = toDrawing(px, py);
    QVector<KSequencePart *> candidates;
    for (KSequencePart *entry : qAsConst(SequenceList))
        if (entry && entry->isPointInside(p.x(), p.y()))
            candidates.append(entry);
    // Of two nested paths the inner one is the one the operator points at: the outer one
    // holds the inner one's first vertex.
    while (candidates.size() > 1) {
        KContour *path = candidates.at(0)->path;
        cavc_vertex first{0, 0, 0};
        {
            // The lock covers just the copy of the first vertex and is released before the
            // containment test.
            QMutexLocker locked(&path->lock);
            if (!path->vertices.isEmpty())
                first = path->vertices.first();
        }
        // If the second candidate holds the first one's vertex, the second is the outer path and
        // goes; otherwise the first goes. For an outer A and an inner B, both orders leave B. One
        // candidate leaves per turn, so the loop ends.
        if (candidates.at(1)->isPointInside(first.x, first.y))
            candidates.remove(1);
        else
            candidates.remove(0);
    }
    const int hover = candidates.isEmpty() ? -1 : SequenceList.indexOf(candidates.first());
    // This runs on mouse moves, so a repaint is asked for only when the hovered entry changes.
    if (hover != sequenceHover) {
        sequenceHover = hover;
        update();
    }
}

void CAMArea::setSequence()
{
    const int count = SequenceList.size();
    if (sequenceHover < 0 || sequenceHover >= count || sequenceNext < 0 || sequenceNext >= count ||
        sequenceHover < sequenceNext)
        return;
    // A move, not a swap: with sequenceNext 2 and the hover on 5, entry 5 goes to place 2, the
    // former 2 to 4 shift to 3 to 5 in their order, and sequenceNext becomes 3.
    SequenceList.move(sequenceHover, sequenceNext);
    ++sequenceNext;
    update();
    emit sequenceChanged(sequenceNext);
}

void CAMArea::translateSelected(double dx, double dy)
{
    if (selection.isEmpty())
        return;
    qDebug() << "translateSelected(double dx, double dy)" << selection.size();
    for (const KSelectedPart &entry : qAsConst(selection))
        if (entry.part)
            entry.part->translatePart(dx, dy);
    addUndoMove(&selection, dx, dy);
    emit partsChanged(&selection);
    // The entries' contours and the selection box are refreshed after the shift, as the hover test
    // for the move handle measures from the box's centre.
    updateHighlight();
    update();
}

void CAMArea::mousePressEvent(QMouseEvent *event)
{
    const QPoint pixel = eventPixel(event);
    if (event->button() == Qt::RightButton) {
        if (!selection.isEmpty())
            clearHighlight();
        pressPos = pixel;
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressPos = pixel;
    event->accept();
    // Handled before the pickable test because measuring reads no part and works while the project
    // is busy.
    if (selectionMode == CAM_SELECT_RULER) {
        rulerVisible = 1;
        rulerStart = rulerEnd = toDrawing(pixel.x(), pixel.y());
        update();
        return;
    }
    // While the project is busy nothing is picked: no band, move, lead drag, bridge or layer
    // click starts.
    if (!partsPickable())
        return;
    // The values of dragState tie press, move and release together: 0 idle, 1 a rubber band or
    // pick, 2 the selection being moved, 3 the mouse resting on the move handle, 50 a layer click,
    // 100 a bridge line.
    switch (selectionMode) {
    case CAM_SELECT_PART:
        if (dragState == 0) {
            dragState = 1;
            bandStart = bandEnd = pixel;
        } else if (dragState == 3) {
            // State 3 was set by the hover in mouseMoveEvent; a press there turns it into a move
            // that starts at this pixel.
            dragState = 2;
            grabPos = pixel;
        } else if (!selection.isEmpty()) {
            grabPos = pixel;
        }
        break;
    case CAM_SELECT_LEAD:
        qDebug() << "case CAM_SELECT_LEAD://LEAD" << selection.isEmpty();
        // With a selection a plain press drags the lead. Shift, or an empty selection, starts a
        // pick instead, which is how further contours are added.
        if (!selection.isEmpty() && !(event->modifiers() & Qt::ShiftModifier)) {
            leadDrag = true;
            grabPos = pixel;
            qDebug() << "CAM_SELECT_LEAD://LEAD//MOCE??";
        } else if (dragState == 0) {
            dragState = 1;
            bandStart = bandEnd = pixel;
        }
        break;
    case CAM_SELECT_SEQUENCE:
        setSequence();
        break;
    case CAM_SELECT_BRIDGE:
        if (dragState == 0) {
            dragState = 100;
            bandStart = bandEnd = pixel;
        }
        break;
    case CAM_SELECT_LAYER:
        dragState = 50;
        bandStart = bandEnd = pixel;
        break;
    default:
        break;
    }
}

void CAMArea::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pixel = eventPixel(event);
    // The wheel zooms about this stored position, so it is updated before any of the early
    // returns.
    mousePos = pixel;
    const QPointF point = toDrawing(pixel.x(), pixel.y());
    if (parts)
        emit mouseChanged(point.x(), point.y());
    if (selectionMode == CAM_SELECT_RULER) {
        if (rulerVisible)
            rulerEnd = point;
        update();
    }
    const Qt::MouseButtons buttons = event->buttons();
    const bool left = buttons & Qt::LeftButton;
    const bool pickable = partsPickable();
    // The hovered entry is followed only with no button down, so it does not change while a button
    // is held.
    if (selectionMode == CAM_SELECT_SEQUENCE && buttons == Qt::NoButton) {
        if (pickable)
            findCurrentPath(pixel.x(), pixel.y());
        return;
    }
    const bool sequenceOtherButton = selectionMode == CAM_SELECT_SEQUENCE && !left;
    if (!sequenceOtherButton && left && (event->modifiers() & Qt::AltModifier)) {
        // The drawing point under the mouse keeps its pixel.
        const QPoint d = pixel - pressPos.toPoint();
        // At scale 2 a drag of 10 pixels right and 10 down moves the centre by (-5, +5), so the
        // drawing follows the mouse. pressPos then advances, as each event must add only its own
        // step.
        viewCentre += QPointF(-d.x(), d.y()) / (fitScale * zoom);
        applyScale();
        update();
        pressPos = pixel;
        return;
    }
    if (!sequenceOtherButton && selectionMode == CAM_SELECT_PART && pickable) {
        const bool hadHighlight = !highlighted.isEmpty();
        if (!selection.isEmpty()) {
            // While the selection is being moved, only the offset in pixels changes; the parts
            // themselves are shifted once, on release.
            if (dragState == 2) {
                moveOffset = QPointF(pixel - grabPos.toPoint());
                update();
                return;
            }
            highlight2Part(point.x(), point.y());
            if (hadHighlight || !highlighted.isEmpty())
                update();
            const QPointF centre = toPixel(selectionCentre.x(), selectionCentre.y());
            const double dx = pixel.x() - iround(centre.x());
            const double dy = pixel.y() - iround(centre.y());
            // The handle is a disc of just under 50 pixels radius around the selection's centre:
            // an offset of (30, 40) gives 2500 and is outside, (49, 9) gives 2482 and is inside.
            if (dx * dx + dy * dy > 2499) {
                if (dragState == 3) {
                    dragState = 0;
                    setCursor(Qt::ArrowCursor);
                    update();
                }
            } else if (dragState != 3) {
                dragState = 3;
                setCursor(Qt::OpenHandCursor);
                update();
            }
            return;
        }
        highlight2Part(point.x(), point.y());
        if (hadHighlight || !highlighted.isEmpty())
            update();
    }
    if (buttons == Qt::NoButton)
        return;
    switch (dragState) {
    case 1:
        bandEnd = pixel;
        // In lead mode the start follows the mouse, so no band opens and the release counts as a
        // click at the place where the button comes up.
        if (selectionMode == CAM_SELECT_LEAD)
            bandStart = pixel;
        else
            update();
        break;
    case 50:
    case 100:
        bandEnd = pixel;
        update();
        break;
    default:
        if (!left)
            break;
        // leadDrag may still be set from an earlier press; the test for the left button above
        // keeps a move without it from shifting the lead.
        if (!selection.isEmpty() && leadDrag && pickable)
            moveLead(pixel.x(), pixel.y());
        update();
        pressPos = pixel;
        break;
    }
}

void CAMArea::mouseReleaseEvent(QMouseEvent *event)
{
    qDebug() << "(1)CAMArea::mouseReleaseEvent";
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint pixel = eventPixel(event);
    if (selectionMode == CAM_SELECT_RULER) {
        rulerVisible = 0;
        update();
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // The two axis distances are added, so one pixel sideways is still a click, while one pixel
    // sideways and one down is a drag.
    const bool click =
        std::abs(pixel.x() - bandStart.x()) + std::abs(pixel.y() - bandStart.y()) <= 1;
    if (!partsPickable()) {
        // A drag begun before the project became busy ends without touching the parts.
        dragState = 0;
        event->accept();
        return;
    }
    if (click) {
        if (selectionMode == CAM_SELECT_LEAD) {
            // Picks holes as well as outer parts, and the signal is sent only if something is
            // selected afterwards.
            selectContour(bandStart.x(), bandStart.y(), shift);
            if (!selection.isEmpty())
                emit signalLeadSelected();
        } else if (selectionMode == CAM_SELECT_PART) {
            // The hover result has priority, so that a click takes exactly what was shown as
            // marked. Without one, shift adds a hole and a plain click replaces the selection by a
            // top-level part.
            if (!highlighted.isEmpty()) {
                selectH2(ctrl, shift);
            } else if (dragState == 1) {
                if (shift)
                    selectIntContour(bandStart.x(), bandStart.y(), true);
                else
                    selectExtContour(bandStart.x(), bandStart.y(), false);
            }
        } else if (selectionMode == CAM_SELECT_LAYER && owner && dragState == 50) {
            KImportPart *part = findPart(pixel.x(), pixel.y());
            if (part && part->layer_id != owner->currentLayer) {
                part->layer_id = owner->currentLayer;
                update();
            }
        }
        dragState = 0;
        event->accept();
        return;
    }
    switch (dragState) {
    case 1:
        if (selectionMode != CAM_SELECT_PART) {
            event->ignore();
            return;
        }
        bandEnd = pixel;
        selectContours();
        dragState = 0;
        break;
    case 2: {
        // Ended before translateSelected emits partsChanged, so a receiver finds no move under
        // way.
        dragState = 0;
        const QPoint d = pixel - grabPos.toPoint();
        const double s = fitScale * zoom;
        // Pixels become drawing units with Y turned over: at scale 2, a drag of 40 right and 10
        // down moves the parts by (20, -5).
        translateSelected(d.x() / s, -d.y() / s);
        break;
    }
    case 100:
        dragState = 0;
        if (owner) {
            bandEnd = pixel;
            // The owner receives both ends of the bridge line in drawing units, not pixels.
            const QPointF a = toDrawing(bandStart.x(), bandStart.y());
            const QPointF b = toDrawing(bandEnd.x(), bandEnd.y());
            owner->testBridge(a.x(), a.y(), b.x(), b.y());
        }
        update();
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

void CAMArea::keyPressEvent(QKeyEvent *event)
{
    if (!isVisible()) {
        event->ignore();
        return;
    }
    // Read before the keys are filtered, so that keys handed on to the page update the two flags
    // too.
    altHeld = event->modifiers() & Qt::AltModifier;
    ctrlHeld = event->modifiers() & Qt::ControlModifier;
    // Only Escape and Delete are the canvas's; every other key goes on to the page, whose
    // keys (undo, turning, saving) would otherwise never be reached.
    const int key = event->key();
    if (key != Qt::Key_Escape && key != Qt::Key_Delete) {
        event->ignore();
        return;
    }
    event->accept();
    // A held key is still accepted but acts once, so holding Delete does not send the signal
    // repeatedly.
    if (event->isAutoRepeat())
        return;
    if (key == Qt::Key_Escape) {
        if ((selectionMode == CAM_SELECT_PART || selectionMode == CAM_SELECT_LEAD) &&
            !selection.isEmpty())
            clearHighlight();
    } else {
        // The canvas does not own the parts, so it only asks for the deletion.
        emit deleteSelectedParts();
    }
}

void CAMArea::keyReleaseEvent(QKeyEvent *event)
{
    altHeld = event->modifiers() & Qt::AltModifier;
    ctrlHeld = event->modifiers() & Qt::ControlModifier;
    const int key = event->key();
    // Accepts the same two keys as the press, so both halves of a stroke end at the same widget.
    if (key == Qt::Key_Escape || key == Qt::Key_Delete)
        event->accept();
    else
        event->ignore();
}
