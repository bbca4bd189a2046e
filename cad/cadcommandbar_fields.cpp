/*
 * Switches the command bar between its pages and keeps the number fields in step with the shape
 * being drawn. Drawing state comes in through the change methods, which compare it with the last
 * shown copy and rewrite a field only when its value has moved. Typed radii go the other way, out
 * through signals, and a lit size button makes the same field mean a diameter in both directions.
 * The snap buttons write straight into the shared CADdata and emit nothing.
 */
#include <cad/cadcommandbar.h>

#include <cad/cadlogging.h>
#include <core/numeric.h>
#include <machine/cad_settings_t.h>
#include <screen/klabel.h>
#include <screen/kxbutton.h>

#include <cmath>

namespace
{

// A shown value is refreshed when it differs from the last shown one or either is not a
// number; the last shown one follows.
void refresh(KLabel *field, double &last, double value)
{
    // The comparison is exact, not to the four decimals shown: going from 1.00001 to 1.00002
    // rewrites the field although the text stays 1.0000.
    if (last == value && !std::isnan(last) && !std::isnan(value))
        return;
    last = value;
    field->setKText(QString::asprintf("%1.4f", value));
}

bool lit(const KXButton *button)
{
    return iround(button->value) > 0;
}

} // namespace

void CADCommandBar::switchCommandMode(int mode)
{
    // A mode outside 1 to 14 returns before hideBars, so the current page stays up; 7 and 8 pass
    // this test and leave the bar with no page.
    if (mode < 1 || mode > 14)
        return;
    hideBars();
    switch (mode) {
    case 1:
        selectBar->show();
        // Clears the tool lights and parameter fields left from the last visit, so the page opens
        // in plain select mode. Receivers of the signal read select_mode, hence the store before
        // the emit.
        offSelect();
        CADdata.select_mode = 1;
        emit selectModeChanged();
        break;
    case 2:
        rectangleBar->show();
        break;
    case 3:
        polylineBar->show();
        break;
    case 4:
        circleBar->show();
        break;
    case 5:
        arcBar->show();
        break;
    case 6:
        faceBar->show();
        // The lit button is taken from CADdata.chamfer_type each time the page opens.
        updateFaceState();
        break;
    case 9:
        splitBar->show();
        break;
    case 10:
        textBar->show();
        break;
    case 11:
        tangentBar->show();
        break;
    case 12:
        splineBar->show();
        break;
    case 13:
        smoothBar->show();
        break;
    case 14:
        xlineBar->show();
        break;
    default:
        // 7 and 8: no page.
        break;
    }
}

// A new page has to join this list, or it stays visible when switchCommandMode shows another one.
void CADCommandBar::hideBars()
{
    for (ZelItemsWidget *page : {splitBar, rectangleBar, smoothBar, arcBar, circleBar, selectBar,
                                 textBar, tangentBar, polylineBar, faceBar, splineBar, xlineBar})
        page->hide();
}

void CADCommandBar::mouseChanged(double x, double y)
{
    // The last value moves only when the text does, so slow drift adds up instead of being lost:
    // from 1.0, steps of 0.00004 are skipped twice and the third, 0.00012 away, is written.
    if (std::fabs(x - lastMouseX) > 0.0001) {
        mouseXField->setKText(QString::asprintf("%1.4f", x));
        lastMouseX = x;
    }
    if (std::fabs(y - lastMouseY) > 0.0001) {
        mouseYField->setKText(QString::asprintf("%1.4f", y));
        lastMouseY = y;
    }
}

void CADCommandBar::changeRect(draw_rectangle_t *rect)
{
    refresh(rectHeightField, lastRect.height, rect->height);
    refresh(rectWidthField, lastRect.width, rect->width);
    refresh(rectXField, lastRect.start_x, rect->start_x);
    refresh(rectYField, lastRect.start_y, rect->start_y);
}

void CADCommandBar::changePolyline(draw_polyline_t *poly)
{
    refresh(polylineXField, lastPolyline.start_x, poly->start_x);
    refresh(polylineYField, lastPolyline.start_y, poly->start_y);
    refresh(polylineDxField, lastPolyline.dx, poly->dx);
    refresh(polylineDyField, lastPolyline.dy, poly->dy);
    refresh(polylineLengthField, lastPolyline.length, poly->length);
    refresh(polylineAngleField, lastPolyline.angle, poly->angle);
}

void CADCommandBar::changeSpline(draw_polyline_t *spline)
{
    refresh(splineXField, lastSpline.start_x, spline->start_x);
    refresh(splineYField, lastSpline.start_y, spline->start_y);
}

// A fixed radius leaves the radius field alone, but the centre is still followed.
void CADCommandBar::changeCircle(draw_circle_t *circle)
{
    if (!circle->fix_radius) {
        const double r = circle->radius;
        // The stored value is the radius, never the doubled number. With the size button lit, a
        // radius of 3.5 is kept as 3.5 and shown as 7.0000.
        if (!(lastCircle.radius == r && !std::isnan(r))) {
            lastCircle.radius = r;
            circleRadiusField->setKText(
                QString::asprintf("%1.4f", lit(circleSizeButton) ? 2 * r : r));
        }
    }
    refresh(circleCenterXField, lastCircle.center_x, circle->center_x);
    refresh(circleCenterYField, lastCircle.center_y, circle->center_y);
}

void CADCommandBar::changeArc(draw_arc_t *arc)
{
    // Radius is the sole arc value shown, so a fixed one leaves nothing to do.
    if (arc->fix_radius)
        return;
    const double r = arc->radius;
    if (lastArc.radius == r && !std::isnan(r))
        return;
    lastArc.radius = r;
    arcRadiusField->setKText(QString::asprintf("%1.4f", lit(arcSizeButton) ? 2 * r : r));
}

void CADCommandBar::changeCircleRadius(QString text)
{
    double value = 0;
    if (!readNumber(text, value))
        return;
    const int size = iround(circleSizeButton->value);
    qCDebug(lcCad) << "CADCommandBar::changeCircleRadius(QString text)" << text << size;
    // Undoes the doubling of changeCircle: with the button lit, a typed 7 goes out as radius 3.5.
    emit circleRadiusChanged(size > 0 ? value / 2 : value);
}

void CADCommandBar::changeArcRadius(QString text)
{
    double value = 0;
    if (!readNumber(text, value))
        return;
    const int size = iround(arcSizeButton->value);
    const double r = size > 0 ? value / 2 : value;
    qCDebug(lcCad) << "CADCommandBar::changeArcRadius(QString text)" << text << size << value;
    qCDebug(lcCad) << ">>> r=" << r;
    emit arcRadiusChanged(r);
}

// Flips the switch first and then replays the field's text through the slot, which reads the
// button to interpret it. Text 10 means radius 10 while unlit; after the press the same 10 is a
// diameter and radius 5 is emitted.
void CADCommandBar::flipSize(KXButton *button, KLabel *field, void (CADCommandBar::*slot)(QString))
{
    // A switch never set yet holds -1 and counts as unlit like 0.
    button->setValue(lit(button) ? 0 : 1, true);
    (this->*slot)(field->text());
}

void CADCommandBar::buttonCircleSize()
{
    flipSize(circleSizeButton, circleRadiusField, &CADCommandBar::changeCircleRadius);
}

void CADCommandBar::buttonArcSize()
{
    flipSize(arcSizeButton, arcRadiusField, &CADCommandBar::changeArcRadius);
}

void CADCommandBar::flipSnap(int &setting, KXButton *button)
{
    // Only the lowest bit counts, so the result is 0 or 1 whatever was stored: 2 becomes 1 and 3
    // becomes 0. Unlike in flipSize, -1 is odd and counts as on.
    setting = (setting & 1) ? 0 : 1;
    button->setValue(setting, true);
}

void CADCommandBar::buttonSnapGrid()
{
    flipSnap(CADdata.snap_grid, snapGridButton);
}

void CADCommandBar::buttonSnapVertex()
{
    flipSnap(CADdata.snap_vertex, snapVertexButton);
}

void CADCommandBar::buttonSnapTangent()
{
    flipSnap(CADdata.snap_tangent, snapTangentButton);
}

void CADCommandBar::buttonSnapXLine()
{
    flipSnap(CADdata.snap_xline, snapXLineButton);
}

void CADCommandBar::updateRect(QString)
{
    qCDebug(lcCad) << "CADCommandBar::updateRect(QString)";
}
