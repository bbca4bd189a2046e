/*
 * Keeps the offsets that place the drawn path, the tool cursor and the program point, all read
 * from the controller's G-variables. The paint offsets hold the controller's present values and
 * are refreshed by SetPaintOffsets. The render offset starts from the same variables in
 * SetRenderStartOffset, but then follows the program being drawn, as its records switch systems
 * through SetRenderCoordSystem or rewrite table entries through CmdG10. Reported positions come in
 * through setCurrentPoint and setCurrentProgramPoint, and the cursor methods turn a point into the
 * matrix.
 */
#include <views/modelwidget.h>

#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <machine/zelcnc.h>
#include <nc/zeljob.h>
#include <views/ncviewshared.h>

#include <QDebug>
#include <QTimer>
#include <cmath>

namespace
{

constexpr int GVarOffsets = 5201;      // + 20 x n: the offsets of coordinate system n
constexpr int GVarSystemTable = 5221;  // + 20 x (k - 1): the table entry of system k
constexpr int GVarActiveSystem = 5220; // the active coordinate system (1 to 9)
constexpr int GVarTubeDiameter = 7450;
constexpr int GVarTubeMode = 7453;
// While the machine runs, only a job with fewer records than this is rendered again after an
// offset change.
constexpr int RunningReRenderRecords = 10000;
constexpr int RunningReRenderDelayMs = 1000;
constexpr qint64 CursorRepaintMs = 20;

double fVar(int n)
{
    return zelcnc ? zelcnc->getFVariable(n) : 0.0;
}

// The active coordinate system of G-variable 5220; a value outside 0 to 9 reads as system 1,
// so that no table lookup leaves the ten entries.
unsigned char activeSystem()
{
    const int n = zelcnc ? zelcnc->getIVariable(GVarActiveSystem) : 1;
    return (n >= 0 && n <= 9) ? static_cast<unsigned char>(n) : 1;
}

// Changes the first argument in place; a sign of -1 takes the second point off again.
void addPoint(ZelXPoint &to, const ZelXPoint &p, double sign)
{
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        to.set(i, to.get(i) + sign * p.get(i));
}

// True when X is reported as a diameter; the callers then halve it, so X 40 is placed at radius
// 20.
bool latheDiameterMode()
{
    return zelcnc && zelcnc->machineType() == 1 && zelcnc->latheXDiameter();
}

int axesConfig()
{
    return zelcnc ? zelcnc->getAxesConfig() : 0;
}

} // namespace

// Reads eight consecutive variables, one per axis; without a controller each of them reads as 0.
void ModelWidget::LoadMyXPointFromFVariables(ZelXPoint &p, unsigned short first)
{
    for (int i = 0; i < 8; ++i)
        p.set(i, fVar(first + i));
}

// Without reload the stored work and tool offsets are combined again and no variable is read.
void ModelWidget::SetPaintOffsets(bool reload)
{
    if (reload) {
        LoadMyXPointFromFVariables(paintWorkOffset, GVarOffsets + 20 * activeSystem());
        const int tool = zelcnc ? zelcnc->getIVariable(GVarTool) : 0;
        toolOffset = ZelXPoint();
        if (zelcnc) {
            toolOffset.x = zelcnc->toolLengthX0(tool);
            toolOffset.y = zelcnc->toolLengthY0(tool);
            toolOffset.z = zelcnc->toolLengthZ0(tool);
        }
    }
    // The tool cursor keeps its place relative to the program origin until the next report.
    addPoint(currentPoint, paintOffset, 1);
    // The old offset was added to currentPoint above and the new one comes off below, so their sum
    // stays the same: a point at 10 with the offset going from 5 to 7 becomes 8.
    paintOffset = paintWorkOffset;
    addPoint(paintOffset, toolOffset, 1);
    zerosCoincide = std::fabs(paintOffset.x) < 0.001 && std::fabs(paintOffset.y) < 0.001 &&
                    std::fabs(paintOffset.z) < 0.001;
    addPoint(currentPoint, paintOffset, -1);
}

void ModelWidget::SetRenderStartOffset()
{
    const ZelCNC *cnc = dynamic_cast<const ZelCNC *>(zelcnc);
    // Until the controller's offsets have arrived the table keeps its entries. Reloading it also
    // drops what G10 records wrote there during an earlier render.
    if (cnc && cnc->workOffsetsReceived) {
        const int tool = zelcnc->getIVariable(GVarTool);
        for (int k = 1; k <= 9; ++k) {
            LoadMyXPointFromFVariables(workOffsets[k], GVarSystemTable + 20 * (k - 1));
            workOffsets[k].x += zelcnc->toolLengthX0(tool);
            workOffsets[k].y += zelcnc->toolLengthY0(tool);
            workOffsets[k].z += zelcnc->toolLengthZ0(tool);
        }
    }
    renderSystem = activeSystem();
    renderOffset = ZelXPoint();
    LoadMyXPointFromFVariables(renderOffset, GVarOffsets + 20 * renderSystem);
    // A copy, because CmdG10 may change the table entry while this system is still in force.
    renderSystemEntry = workOffsets[renderSystem];
}

void ModelWidget::SetRenderCoordSystem(unsigned char index)
{
    if (index > 9) {
        qDebug() << "invalid render system index" << index;
        return;
    }
    if (index == renderSystem)
        return;
    // System 0 is never remembered, so after a G53 move drawMove can return to the system that was
    // active before it.
    if (index != 0)
        pendingSystem = index;
    // The offset in force leaves by the entry it came in with: a G10 or G92 that has changed
    // that entry since takes effect when the program selects the system again, and is not
    // carried into the system selected now.
    addPoint(renderOffset, renderSystemEntry, -1);
    // The tool length is part of both table entries and cancels out: from a system at X 100 to one
    // at X 150 with tool length t, 100 - (100 + t) + (150 + t) gives 150.
    addPoint(renderOffset, workOffsets[index], 1);
    renderSystem = index;
    renderSystemEntry = workOffsets[index];
    qDebug() << "RWOffset" << renderOffset.out(NUM_AXES_XPOINT) << "index=" << index;
}

void ModelWidget::CmdG10(const QCmdRec &rec)
{
    if (rec.param1 != 70)
        return;
    const int p = rec.param2;
    // Sets the last point itself on the masked axes. Later G10 records measure from it until the
    // next drawn move overwrites it in AddEndPoint.
    if (p == 0) {
        for (int j = 0; j < 8; ++j)
            if (rec.axisMask & (1u << j))
                lastPoint.set(j, rec.center.get(j));
        return;
    }
    // A value of 1 means the system in force, and 17 to 25 mean systems 1 to 9, so 18 is system 2.
    // Nothing is written for other values, or for 1 while system 0 is in force.
    int target = -1;
    if (p == 1)
        target = renderSystem ? renderSystem : -1;
    else if (p >= 17 && p <= 25)
        target = p - 16;
    if (target < 0)
        return;
    // Chooses the entry that makes the last point read as the given value: with the last point at
    // 30, a render offset of 100 and a value of 10, the entry becomes 120, and 10 + 120 is again
    // 130. Axes outside the mask keep their entry.
    for (int j = 0; j < 8; ++j)
        if (rec.axisMask & (1u << j))
            workOffsets[target].set(j, lastPoint.get(j) - rec.center.get(j) + renderOffset.get(j));
}

void ModelWidget::WorkOffsetChanged()
{
    SetPaintOffsets(true);
    // During a run the program point is left alone and at most the path is rendered again; the
    // full update below is for an idle machine.
    if (zelcnc && zelcnc->workStatus() != 0) {
        ZelJob *j = job();
        bool small = false;
        if (j) {
            const int count = readJobCount();
            // A negative count means the job's lock was not obtained in time; the job is then
            // treated as small.
            small = count < 0 || count < RunningReRenderRecords;
        }
        if (small)
            QTimer::singleShot(RunningReRenderDelayMs, this, &ModelWidget::reRender);
        else
            repaintIfReady();
        return;
    }
    changeProgramL();
    ZelXPoint stop = zelcnc ? zelcnc->programStop() : ZelXPoint();
    if (latheDiameterMode())
        stop.x /= 2;
    setCurrentProgramPoint(stop);
}

void ModelWidget::setCurrentProgramPoint(const ZelXPoint &point)
{
    // Must come first, because the point is placed with paintWorkOffset, which this call
    // refreshes.
    SetPaintOffsets(true);
    ZelXPoint p = point;
    addPoint(p, paintWorkOffset, 1);
    // Clears the rotary axes that the configuration does not use. An unknown configuration leaves
    // the previous program point in place.
    switch (axesConfig()) {
    case 0:
        p.a = p.b = p.c = 0;
        break;
    case 1:
        p.a = p.b = 0;
        break;
    case 2:
    case 3:
        p.b = p.c = 0;
        break;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        break;
    default:
        return;
    }
    programPoint.x = p.x;
    programPoint.y = p.y;
    // On a tube the point lies on the surface: a diameter of 50 puts it at Z 25, whatever Z was
    // reported.
    programPoint.z = tubeDiameter > 1 ? tubeDiameter / 2 : p.z;
    // The rotary values come in degrees and are kept in radians, which SetCursorScaleRotation and
    // CRotation work with.
    programPoint.a = p.a * M_PI / 180;
    programPoint.b = p.b * M_PI / 180;
    programPoint.c = p.c * M_PI / 180;
    repaintIfReady();
}

void ModelWidget::setCurrentPoint(const ZelXPoint &point)
{
    ZelXPoint p = point;
    // The tool offset comes off before X is halved, so it counts in the same measure as the
    // reported X: 44 with an offset of 4 gives radius 20.
    addPoint(p, toolOffset, -1);
    if (latheDiameterMode())
        p.x /= 2;
    if (latheMode)
        p.y = p.a = p.b = p.c = 0;
    switch (axesConfig()) {
    case 2:
    case 3:
        p.b = p.c = 0;
        break;
    case 4:
    case 5:
    case 6:
    case 7:
        break;
    case 8:
        p.b = p.c = 0;
        p.a -= paintOffset.a;
        break;
    case 9:
        p.a = p.c = 0;
        p.b -= paintOffset.b;
        break;
    default:
        p.a = p.b = p.c = 0;
        break;
    }
    // Small changes are measured against the last accepted point, not the last report, so slow
    // motion is not lost: with steps of 0.04 the third one, at 0.12, passes the 0.1 limit.
    const bool rotaryMoved = std::fabs(p.a - currentPoint.a) > 1e-6 ||
                             std::fabs(p.b - currentPoint.b) > 1e-6 ||
                             std::fabs(p.c - currentPoint.c) > 1e-6;
    const bool linearMoved = std::fabs(p.x - currentPoint.x) > 0.1 ||
                             std::fabs(p.y - currentPoint.y) > 0.1 ||
                             std::fabs(p.z - currentPoint.z) > 0.1;
    if (!rotaryMoved && !linearMoved)
        return;
    currentPoint = p;
    if (tubeDiameter > 1)
        currentPoint.z = tubeDiameter / 2;
    // Limits how often reports cause a repaint. The point is already stored, so a skipped repaint
    // loses no position; the next frame shows the latest one.
    if (lastSwap.elapsed() > CursorRepaintMs) {
        ++m_repaintRequests;
        if (initialized)
            update();
    }
}

// QMatrix4x4 multiplies each step on the right, so the cursor is scaled first, then turned, then
// moved; another order would scale or turn its position too. The angles are in radians and
// rotate() takes degrees.
void ModelWidget::SetCursorScaleRotation(const ZelXPoint &point)
{
    const float toDeg = float(180 / M_PI);
    const float s = float(cursorScale);
    switch (axesConfig()) {
    case 0:
    case 1:
        matrix.translate(float(point.x), float(point.y), float(point.z));
        matrix.rotate(float(point.c) * toDeg, 0, 0, 1);
        matrix.scale(s);
        return;
    case 4:
        matrix.translate(float(point.x), float(point.y), float(point.z));
        // Being multiplied in first, the B turn also carries the A turn that follows it.
        matrix.rotate(float(point.b) * toDeg, 0, 1, 0);
        matrix.rotate(float(point.a) * toDeg, 1, 0, 0);
        matrix.scale(s);
        return;
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        SetCursorScaleRotation_ABC(point);
        return;
    default: {
        // A configuration the rotation does not know leaves the point where it is.
        double x = point.x - paintOffset.x, y = point.y - paintOffset.y,
               z = point.z - paintOffset.z;
        rotateXYZBC(x, y, z, point.a, point.b, point.c, x, y, z);
        matrix.translate(float(x + paintOffset.x), float(y + paintOffset.y),
                         float(z + paintOffset.z));
        matrix.scale(s);
        return;
    }
    }
}

void ModelWidget::SetCursorScaleRotation_ABC(const ZelXPoint &point)
{
    // The render draws a program point turned by the head and moved by the work offset, so the
    // cursor's point turns about the work origin (its tool offset is already taken off) and
    // the cursor stands as the head's matrix tilts it; C then spins it about its own axis.
    CRotation turn;
    turn.abc();
    turn.Set(point.a, point.b, point.c);
    const ZelXPoint &origin = paintWorkOffset;
    double x = 0, y = 0, z = 0;
    // Only the distance from the work origin is turned; the origin is added back in the
    // translation, so a point on the origin stays there at any angle.
    turn.Rotate(point.x - origin.x, point.y - origin.y, point.z - origin.z, x, y, z);
    matrix.translate(float(x + origin.x), float(y + origin.y), float(z + origin.z));
    const auto m = [&turn](int row, int column) { return float(turn.m(row, column)); };
    // The constructor takes its sixteen values row by row, so the rotation is passed in without
    // transposing.
    matrix *= QMatrix4x4(m(0, 0), m(0, 1), m(0, 2), 0, m(1, 0), m(1, 1), m(1, 2), 0, m(2, 0),
                         m(2, 1), m(2, 2), 0, 0, 0, 0, 1);
    // Comes after the tilt in the product, so it acts about the cursor's own Z axis and leaves its
    // position unchanged.
    matrix.rotate(-float(point.c * 180 / M_PI), 0, 0, 1);
    matrix.scale(float(cursorScale));
}

// Places the cursor unturned; the rotary values of the point are ignored.
void ModelWidget::SetCursorScaleRotation_0(const ZelXPoint &point)
{
    matrix.translate(float(point.x), float(point.y), float(point.z));
    matrix.scale(float(cursorScale));
}
