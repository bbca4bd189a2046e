/*
 * Keeps the canvas's view and the bookkeeping of its selection. The view flows one way: bounds,
 * widget size, zoom and view centre go into applyScale, which derives the fit scale, lets
 * adjustSceneStart place the scene and emits the result. The pixel conversions instead use
 * offsetX, offsetY and scale, so they lag behind a new zoom until those are set. Selection entries
 * are appended bare and need updateHighlight to receive their contours, lead and box.
 */
#include "camarea.h"

#include <cam/kcamproject.h>
#include <cam/kimportpart.h>
#include <cam/kparttransform.h>
#include <nc/kimport2d.h>

#include <QResizeEvent>
#include <QWheelEvent>

#include <cmath>

CAMArea::CAMArea(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

CAMArea::~CAMArea() = default;

// The exact inverse of toDrawing. With offsets (10, 50) and scale 2, the point (5, 20) lands on
// pixel (30, 60), and that pixel gives (5, 20) again.
QPointF CAMArea::toPixel(double x, double y) const
{
    return QPointF((x + offsetX) * scale, (offsetY - y) * scale);
}

QPointF CAMArea::toDrawing(double px, double py) const
{
    return QPointF(px / scale - offsetX, offsetY - py / scale);
}

bool CAMArea::partsCurrent() const
{
    return previewMode || processId == static_cast<uint32_t>(kprojectprocess_id.load());
}

void CAMArea::updateDxfView(QVector<KImportPart *> *list, QPointF min, QPointF max)
{
    processId = static_cast<uint32_t>(kprojectprocess_id.load());
    boundsMin = min;
    boundsMax = max;
    parts = list;
    zoom = 0.9;
    fitScale = 1.0;
    sceneStart = QPointF(0, 0);
    clearHighlight();
    viewCentre = (min + max) / 2;
    applyScale();
}

void CAMArea::setScale(double factor, bool relative)
{
    // Keeps an absolute zoom above zero, since adjustSceneStart divides by it.
    factor = std::max(factor, 1e-10);
    const double old = zoom;
    if (relative) {
        zoom = old * factor;
        if (std::abs(zoom - old) < 1e-6)
            return;
    } else {
        // Asking twice for the same zoom toggles: the first call with 2 sets 2, the second returns
        // to 0.9.
        if (std::abs(factor - old) < 1e-6) {
            fitToView();
            return;
        }
        zoom = factor;
    }
    applyScale();
    update();
}

void CAMArea::applyScale()
{
    if (isHidden() || width() < 0 || height() < 0)
        return;
    const double w = boundsMax.x() - boundsMin.x();
    const double h = boundsMax.y() - boundsMin.y();
    // A side of 0.01 or less, or bounds never set, counts as scale 1 instead of dividing by almost
    // nothing. A 400 by 200 drawing in an 800 by 600 widget gives 2 and 3, so the fit scale is 2.
    const double sx = w > 0.01 ? width() / w : 1.0;
    const double sy = h > 0.01 ? height() / h : 1.0;
    fitScale = std::min(sx, sy);
    adjustSceneStart();
    emit viewportChanged(sceneStart.x(), sceneStart.y(), fitScale * zoom);
}

void CAMArea::fitToView()
{
    zoom = 0.9;
    viewCentre = (boundsMin + boundsMax) / 2;
    applyScale();
}

void CAMArea::adjustSceneStart()
{
    const double s = fitScale * zoom;
    // Half the view in drawing units less the centre: 800 pixels at scale 2 with centre 50 give
    // 150, and (50 + 150) x 2 is pixel 400, the middle.
    sceneStart = QPointF(viewSize.width() / (2 * s) - viewCentre.x(),
                         viewSize.height() / (2 * s) - viewCentre.y());
}

void CAMArea::toggleRuler(int on)
{
    if (on) {
        // A repeated switch-on must not save the ruler mode as the mode to return to.
        if (selectionMode != CAM_SELECT_RULER) {
            savedMode = selectionMode;
            selectionMode = CAM_SELECT_RULER;
        }
    } else if (selectionMode == CAM_SELECT_RULER) {
        selectionMode = savedMode;
        savedMode = -1;
    }
    rulerVisible = 0;
}

void CAMArea::clearView() {}

void CAMArea::setSelectionMode(int mode)
{
    selectionMode = mode;
    leadDrag = false;
    deletePending = 0;
    sequenceHover = -1;
    if (mode == CAM_SELECT_NONE || mode == CAM_SELECT_SEQUENCE)
        clearHighlight();
    else
        update();
}

void CAMArea::clearHighlight()
{
    highlighted.clear();
    selection.clear();
    leadDrag = false;
    dragState = 0;
    deletePending = 0;
    update();
}

void CAMArea::updateHighlight()
{
    const bool withLead = selectionMode == CAM_SELECT_PART || selectionMode == CAM_SELECT_LEAD;
    for (KSelectedPart &entry : selection) {
        entry.SelectedContours.clear();
        KImportPart *part = entry.part;
        if (!part)
            continue;
        // The part's own contours go before those of its holes, because lead editing takes the
        // first one as the cut path.
        entry.SelectedContours << part->OutContours;
        if (part->children)
            for (KImportPart *hole : *part->children)
                if (hole)
                    entry.SelectedContours << hole->OutContours;
        if (withLead && !part->leads.isEmpty())
            entry.lead = part->leads.first();
    }
    getSelectedRect();
    update();
}

QRectF CAMArea::getSelectedRect()
{
    const QRectF box = KPartTransform::boundingRect(selection);
    selectionRect = box;
    selectionCentre = QPointF(box.x() + box.width() / 2, box.y() + box.height() / 2);
    return box;
}

void CAMArea::appendSelectedParts(KImportPart *part, bool holes)
{
    KSelectedPart entry;
    entry.part = part;
    selection.append(entry);
    if (!holes || !part || !part->children)
        return;
    for (KImportPart *hole : *part->children) {
        KSelectedPart holeEntry;
        holeEntry.part = hole;
        selection.append(holeEntry);
    }
}

KImportPart *CAMArea::isExternalPart(KImportPart *part)
{
    if (!parts)
        return nullptr;
    for (KImportPart *top : *parts) {
        if (!top)
            continue;
        if (top == part)
            return top;
        if (top->children && top->children->contains(part))
            return top;
    }
    return nullptr;
}

void CAMArea::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    const int notch = delta.y() != 0 ? delta.y() : delta.x();
    if (notch == 0) {
        event->ignore();
        return;
    }
    if (wheelLeads(notch)) {
        event->accept();
        return;
    }
    const double f = notch > 0 ? 1.25 : 0.8;
    const double s = fitScale * zoom;
    const QPointF mouse(mousePos.x() / s - sceneStart.x(),
                        (height() - mousePos.y()) / s - sceneStart.y());
    // Keeps the drawing point under the mouse in place. With centre 100, mouse 20 and factor 1.25
    // the centre becomes 84: 64 units now span the pixels 80 did. It must precede setScale, which
    // applies the centre.
    viewCentre = (viewCentre - mouse) / f + mouse;
    setScale(f, true);
    event->accept();
}

void CAMArea::resizeEvent(QResizeEvent *event)
{
    viewSize = QSizeF(event->size().width() - sizeMargin, event->size().height() - sizeMargin);
}

void CAMArea::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setMouseTracking(true);
    setFocus(Qt::OtherFocusReason);
}

void CAMArea::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    setMouseTracking(false);
    clearFocus();
}
