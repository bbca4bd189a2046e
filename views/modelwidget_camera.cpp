/*
 * Turns view presets, mouse and wheel input and the extent of the job into the numbers a frame is
 * drawn from. Input handlers change zoom, pan and rotation and then request a repaint, while
 * resizeGL fits the box into the window and leaves the result in baseScale. The box is gathered in
 * a fixed order: SetInitialExtent, SetExtentFromPoint for the points, then SetExtentAndDimention,
 * which settles the size that resizeGL reads.
 */
#include <views/modelwidget.h>

#include <core/kmessage.h>
#include <core/zelcncbase.h>
#include <core/zelxpoint.h>
#include <machine/zelcnc.h>
#include <views/glmesh.h>

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QWheelEvent>
#include <algorithm>
#include <cfloat>
#include <cmath>

// Zoom multiplies the fitted scale and is changed by adding, so a step is a tenth of the fitted
// size at any zoom level.
static constexpr double ZoomStep = 0.1;
static constexpr double ZoomMin = 0.3;
static constexpr double ZoomMax = 20.0;
static constexpr int PanTick = 50; // ms
static constexpr int PanPixels = 4;

// Zoom and pan go back to the fitted, centred state. The mouse changes rotation but not
// viewRotation, so the fit keeps the angles given here and the model does not change size while it
// is dragged round.
void ModelWidget::setView(double x, double y, double z)
{
    zoom = 1.0;
    pan[0] = pan[1] = 0;
    rotation[0] = x;
    rotation[1] = y;
    rotation[2] = z;
    viewRotation.Set(x, y, z);
    if (initialized)
        repaintIfReady();
}

void ModelWidget::SetViewXY(bool)
{
    if (latheMode)
        setView(0, 90, -90);
    else
        setView(0, 0, 0);
}

void ModelWidget::SetViewXZ(bool)
{
    setView(0, 90, 0);
}

void ModelWidget::SetViewYZ(bool)
{
    setView(-90, 0, 0);
}

void ModelWidget::SetViewISO()
{
    setView(-45, 0, -45);
}

void ModelWidget::SetViewISOLathe()
{
    setView(225, -225, 0);
}

void ModelWidget::SetViewISO(double x, double y, double z)
{
    savedView[0] = x;
    savedView[1] = y;
    savedView[2] = z;
    setView(x, y, z);
}

// Keeps the present angles and remembers them in savedView; what changes on screen is zoom, pan
// and the fit, which is taken again for these angles. UpdateView does the same but leaves
// savedView alone.
void ModelWidget::SetViewDefault()
{
    std::copy(rotation, rotation + 3, savedView);
    setView(rotation[0], rotation[1], rotation[2]);
}

void ModelWidget::UpdateView()
{
    setView(rotation[0], rotation[1], rotation[2]);
}

// Returns true when the whole step fitted. A step past a limit puts zoom on that limit and returns
// false: 19.95 plus 0.1 gives 20 and false.
bool ModelWidget::stepZoom(double delta)
{
    const double next = zoom + delta;
    if (next > ZoomMax) {
        zoom = ZoomMax;
        return false;
    }
    if (next < ZoomMin) {
        zoom = ZoomMin;
        return false;
    }
    zoom = next;
    return true;
}

void ModelWidget::zoomIn()
{
    if (stepZoom(ZoomStep))
        repaintIfReady();
}

void ModelWidget::zoomOut()
{
    if (stepZoom(-ZoomStep))
        repaintIfReady();
}

bool ModelWidget::ZoomOut()
{
    return stepZoom(ZoomStep);
}

bool ModelWidget::ZoomIn()
{
    return stepZoom(-ZoomStep);
}

// The two fields must change together: workAreaMode also decides which box resizeGL fits and
// DrawPart0 centres, not just what is outlined.
void ModelWidget::toggleShowExtent_Table()
{
    workAreaMode = workAreaMode ? 0 : 1;
    showExtentTable = workAreaMode == 1;
    repaintIfReady();
}

// Like the setters below, it reports whether the value changed and leaves the repaint to the
// caller.
bool ModelWidget::SetShowExtent(bool on)
{
    const bool changed = showExtent != on;
    showExtent = on;
    return changed;
}

bool ModelWidget::SetShowDimension(bool on)
{
    const bool changed = showDimension != on;
    showDimension = on;
    return changed;
}

bool ModelWidget::SetShowExtent_Table(bool on)
{
    const bool changed = showExtentTable != on;
    showExtentTable = on;
    workAreaMode = on ? 1 : 0;
    return changed;
}

bool ModelWidget::SetShModel(unsigned model)
{
    const bool changed = shModel != model;
    shModel = model;
    return changed;
}

void ModelWidget::SetDimSizes(double percent, double size)
{
    dimOffsetPercent = percent;
    dimTextSize = size;
}

void ModelWidget::printRotXYZ()
{
    kmessage(
        QString::asprintf("3dview-custom:%6.3f:%6.3f:%6.3f", rotation[0], rotation[1], rotation[2]),
        1);
}

int ModelWidget::touchSensitivity() const
{
    // The cast gives null for a null pointer as well as for another machine type, and both end in
    // the default below.
    if (const ZelCNC *cnc = dynamic_cast<const ZelCNC *>(zelcnc))
        return cnc->touch_sensitivity;
    return 4;
}

void ModelWidget::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->pos();
    lastMouse[0] = at.x();
    lastMouse[1] = at.y();
    const int w = width(), h = height();
    // A press in the outer fifth of the widget starts a steady pan. At a width of 1000, x below
    // 200 gives +4, x above 800 gives -4 and anything between gives 0; a corner pans both ways.
    panStep[0] = at.x() < w / 5 ? PanPixels : at.x() > 4 * w / 5 ? -PanPixels : 0;
    panStep[1] = at.y() < h / 5 ? PanPixels : at.y() > 4 * h / 5 ? -PanPixels : 0;
    if (panStep[0] || panStep[1]) {
        if (!panTimer.isActive())
            panTimer.start(PanTick);
        event->ignore();
        return;
    }
    panTimer.stop();
    // The modifiers are compared for equality, so Shift together with Ctrl does not switch the
    // shader. Presses near the border have already returned above.
    if (event->button() == Qt::RightButton && event->modifiers() == Qt::ShiftModifier) {
        objectShaderIndex = objectShaderIndex == 1 ? 0 : 1;
        ChangeObjShader(objectShaderIndex);
        event->accept();
        return;
    }
    event->ignore();
}

void ModelWidget::panEvent()
{
    if (!panStep[0] && !panStep[1]) {
        panTimer.stop();
        return;
    }
    SetShift(panStep[0], panStep[1]);
    repaintIfReady();
}

void ModelWidget::mouseReleaseEvent(QMouseEvent *event)
{
    (void)event;
    panStep[0] = panStep[1] = 0;
    panTimer.stop();
}

void ModelWidget::mouseMoveEvent(QMouseEvent *event)
{
    // With a sensitivity of 4, a move of 3 pixels is held back; 2 more in the same direction make
    // 5 from the same reference point, and all 5 are applied.
    const int dx = event->pos().x() - lastMouse[0];
    const int dy = event->pos().y() - lastMouse[1];
    // Small moves are gathered, not dropped: the reference point stays until the distance
    // from it exceeds the touch sensitivity.
    if (std::abs(dx) + std::abs(dy) <= touchSensitivity())
        return;
    // A real drag takes over from the border pan that its own press may have started.
    panTimer.stop();
    panStep[0] = panStep[1] = 0;
    if (event->buttons() & Qt::RightButton)
        SetShift(dx, dy);
    else if (event->buttons() & Qt::LeftButton)
        SetRotationXZ(dx, dy);
    lastMouse[0] = event->pos().x();
    lastMouse[1] = event->pos().y();
    repaintIfReady();
}

void ModelWidget::wheelEvent(QWheelEvent *event)
{
    if (stepZoom(event->angleDelta().y() > 0 ? ZoomStep : -ZoomStep))
        repaintIfReady();
}

void ModelWidget::SetShift(int dx, int dy)
{
    // Pan is a fraction of the shorter side, so 50 pixels on a side of 500 add 0.1. The lower
    // bound of 1 prevents a division by zero, and dy is subtracted because widget y grows
    // downwards while the drawn y grows upwards.
    const double side = std::max(1, minSide);
    pan[0] = std::clamp(pan[0] + dx / side, -1.0, 1.0);
    pan[1] = std::clamp(pan[1] - dy / side, -1.0, 1.0);
}

// Brings a finite angle into -360 to 360 with both ends allowed: 725 becomes 5, and 360 stays.
void ModelWidget::normalizeAngle(double *angle)
{
    while (*angle > 360)
        *angle -= 360;
    while (*angle < -360)
        *angle += 360;
}

void ModelWidget::SwapRotation(double *angle)
{
    if (*angle > 3 * M_PI / 2)
        *angle = 2 * M_PI - *angle;
    else if (*angle < -3 * M_PI / 2)
        *angle += 2 * M_PI;
}

void ModelWidget::SetRotationXZ(int dx, int dy)
{
    // Two pixels make one degree. The division is in integers, so an odd pixel is lost: 5 gives 2.
    rotation[0] += dy / 2;
    rotation[1] += latheMode ? -(dx / 2) : dx / 2;
    normalizeAngle(&rotation[0]);
    normalizeAngle(&rotation[1]);
}

void ModelWidget::glLoadIdentity()
{
    matrix.setToIdentity();
    matrix.scale(float(aspect), 1, -0.1f);
}

// Projects the eight corners of the box, one bit of the index for each axis, and fits their
// outline to 80 percent of the window, as 1.6 of the 2 units of clip space. With U 100, V 50 and a
// window of 800 by 400, both candidates are 0.02 and the scale is 0.032. It also sets
// maxProjectedExtent, so the last call decides the unit of the pan.
double ModelWidget::CalcScale(X3Point &size, int w, int h)
{
    double uMin = DBL_MAX, uMax = -DBL_MAX, vMin = DBL_MAX, vMax = -DBL_MAX;
    for (int corner = 0; corner < 8; ++corner) {
        double u, v, depth;
        viewRotation.Rotate(corner & 1 ? size.x : 0, corner & 2 ? size.y : 0,
                            corner & 4 ? size.z : 0, u, v, depth);
        uMin = std::min(uMin, u);
        uMax = std::max(uMax, u);
        vMin = std::min(vMin, v);
        vMax = std::max(vMax, v);
    }
    const double U = uMax - uMin, V = vMax - vMin;
    maxProjectedExtent = std::max(U, V);
    // A box seen as a point (every point of the job alike) has nothing to fit: scale 1.
    if (!(maxProjectedExtent > 0))
        return 1.0;
    // A direction without extent gets an infinite candidate, which leaves the choice to the other
    // one.
    const double across = U > 0 ? (double(w) / std::max(1, h)) / U : HUGE_VAL;
    const double up = V > 0 ? 1 / V : HUGE_VAL;
    return 1.6 * std::min(across, up);
}

void ModelWidget::resizeGL(int width, int height)
{
    const int w = std::max(1, width), h = std::max(1, height);
    minSide = std::min(w, h);
    aspect = double(h) / w;
    X3Point size(extentSize[0], extentSize[1], extentSize[2]);
    baseScale = CalcScale(size, w, h);

    // The first fit supplies the scale for the offset, then the box is widened by it and fitted
    // again. At 5 percent and a scale of 0.01 the offset is 5 model units, and each labelled side
    // grows by 10.
    if (showDimension && std::fabs(baseScale) >= 1e-9) {
        dimOffset = dimOffsetPercent / baseScale / 100;
        dimTextScale = dimTextSize * dimOffset / 3500;
        X3Point box = size;
        if (!dimTextX.text().isEmpty())
            box.y += 2 * dimOffset;
        if (!dimTextY.text().isEmpty() || !dimTextZ.text().isEmpty())
            box.x += 2 * dimOffset;
        baseScale = CalcScale(box, w, h);
    }

    // The work area replaces the fit of the job, dimensions included. It is treated as a slab from
    // z 0 with thickness 1.
    if (workAreaMode == 1) {
        ZelXPoint low, high;
        if (ZelCNC *cnc = dynamic_cast<ZelCNC *>(zelcnc)) {
            low = cnc->softLimitsMin();
            high = cnc->softLimitsMax();
        }
        workAreaMin[0] = low.x;
        workAreaMin[1] = low.y;
        workAreaMin[2] = 0;
        workAreaSize[0] = high.x - low.x;
        workAreaSize[1] = high.y - low.y;
        workAreaSize[2] = 1;
        X3Point area(workAreaSize[0], workAreaSize[1], workAreaSize[2]);
        baseScale = CalcScale(area, w, h);
    }

    // Written as a negated comparison so that NaN is caught too; later code divides by the scale.
    if (!(std::fabs(baseScale) >= 1e-9) || !std::isfinite(baseScale))
        baseScale = 1;
    if (QOpenGLContext::currentContext())
        glViewport(0, 0, width, height);
    // Divided by the aspect because drawAxis multiplies x by it again, which keeps the axes at the
    // same share of the width.
    axesOrigin[0] = -0.85 / aspect;
    axesOrigin[1] = -0.8;
}

// An inside-out box: the first point becomes both minimum and maximum, and a box that got no point
// stays recognisable by minimum above maximum.
void ModelWidget::SetInitialExtent()
{
    for (int i = 0; i < 3; ++i) {
        extentMin[i] = DBL_MAX;
        extentMax[i] = -DBL_MAX;
    }
}

void ModelWidget::SetExtentFromPoint(ZelXPoint &p)
{
    const double at[3] = {p.x, p.y, p.z};
    for (int i = 0; i < 3; ++i) {
        extentMin[i] = std::min(extentMin[i], at[i]);
        extentMax[i] = std::max(extentMax[i], at[i]);
    }
}

void ModelWidget::SetExtentAndDimention()
{
    // Without points a unit cube stands in, so the sizes below do not come out as huge negative
    // numbers.
    if (extentMin[1] > extentMax[1] || extentMax[0] < extentMin[0] || extentMax[2] < extentMin[2]) {
        for (int i = 0; i < 3; ++i) {
            extentMin[i] = 0;
            extentMax[i] = 1;
        }
    }
    // X counts as a radius here and is mirrored about the axis: a maximum of 20 makes both x and y
    // run from -20 to 20.
    if (latheMode) {
        extentMin[0] = extentMin[1] = -extentMax[0];
        extentMax[1] = extentMax[0];
    }
    for (int i = 0; i < 3; ++i)
        extentSize[i] = extentMax[i] - extentMin[i];
    dimTextX.SetDimensionText(extentSize[0]);
    dimTextY.SetDimensionText(extentSize[1]);
    dimTextZ.SetDimensionText(extentSize[2]);
}
