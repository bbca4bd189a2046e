// Plate alignment: the plate's angle and corner from points probed on two of its edges, the
// loaded job turned by the angle and the corner made the work origin.
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <core/planegeometry.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <motion/devdrive.h>
#include <nc/kheightmap.h>

#include <QDebug>
#include <QTimer>
#include <cmath>

namespace
{

// The stop reason of a job stopped for the alignment.
constexpr int PlateStopReason = 112;
// Below this the plate counts as square to the axes: nothing is turned or moved.
constexpr double NoAngle = 1e-6;
// A difference of x below this makes an edge vertical; its slope is then `VerticalSlope`.
constexpr double VerticalDx = 1e-6;
constexpr double VerticalSlope = 1e12;
// Two edges whose slopes differ by no more than this are parallel: they give no corner.
constexpr double ParallelSlopes = 1e-9;
// The delays of the sequence's steps 0 to 3 (ms), and of the start after the last one.
constexpr int StepDelayMs[] = {300, 300, 400};
constexpr int StartDelayMs = 500;
constexpr int FirstStepMs = 300;

double slope(double dx, double dy)
{
    return std::fabs(dx) > VerticalDx ? dy / dx : VerticalSlope;
}

double degrees(double radians)
{
    return radians * 180.0 / M_PI;
}

// The built-in point sets of the test, four points each.
const double TestPoints[3][4][2] = {
    {{204.976, 65.283}, {154.97, 66.482}, {47.318, 923.745}, {69.319, 1781.754}},
    {{254.98, 63.95}, {204.976, 65.283}, {47.228, 921.217}, {69.274, 1779.226}},
    {{254.98, 63.95}, {154.97, 66.482}, {47.385, 922.546}, {69.453, 1780.555}},
};

} // namespace

void ZelCNC::setPlateResult(double angle, double x0, double y0, double k1, double k2)
{
    if (std::fabs(k1 - k2) <= ParallelSlopes || !std::isfinite(x0) || !std::isfinite(y0) ||
        !std::isfinite(angle)) {
        m_plateAngle = m_plateX0 = m_plateY0 = 0.0;
        kmessage(tr("Plate Alignment Error: the measured edges give no corner"), 1);
        return;
    }
    m_plateAngle = angle;
    m_plateX0 = x0;
    m_plateY0 = y0;
    kmessage(QString::asprintf("(%1.3f, %1.3f)  %1.3f", x0, y0, degrees(angle)), 1);
}

void ZelCNC::plateAdjustCalculate()
{
    const QList<X3Point *> &points = m_heightMap.points;
    const int n = points.size();
    if (n < 4) {
        kmessage(tr("Plate Alignment Error: Number of points less than 4"), 1);
        m_plateAngle = m_plateX0 = m_plateY0 = 0.0;
        return;
    }
    // The X edge runs from point n-3 to point 0, the Y edge through the last two points;
    // the points between 0 and n-3 are not used.
    const X3Point &p0 = *points[0];
    const X3Point &pa = *points[n - 3];
    const X3Point &pb = *points[n - 2];
    const X3Point &pc = *points[n - 1];
    const double angle = CalcAngle(p0.x - pa.x, p0.y - pa.y);
    const double k1 = slope(p0.x - pa.x, p0.y - pa.y);
    const double k2 = slope(pc.x - pb.x, pc.y - pb.y);
    const double b1 = pa.y - pa.x * k1;
    const double b2 = pb.y - pb.x * k2;
    const double x0 = (b2 - b1) / (k1 - k2);
    const double y0 = k1 * x0 + b1;
    qDebug() << "k1 b1" << k1 << b1 << "  k2 b2" << k2 << b2;
    qDebug() << "X0=" << x0;
    qDebug() << "Y0=" << y0 << "Angle=" << degrees(angle);
    setPlateResult(angle, x0, y0, k1, k2);
}

void ZelCNC::plateAdjust3Calculate()
{
    qDebug() << "ZelCNC::plateAdjust3Calculate()";
    const QList<X3Point *> &points = m_heightMap.points;
    if (points.size() != 3) {
        kmessage(tr("(3)Plate Alignment Error: 3 Reference Points expected"), 1);
        m_plateAngle = m_plateX0 = m_plateY0 = 0.0;
        return;
    }
    // Point 0 on the X edge, points 1 and 2 on the Y edge (2 further along +Y); the X edge
    // is square to the Y edge.
    const X3Point &p0 = *points[0];
    const X3Point &p1 = *points[1];
    const X3Point &p2 = *points[2];
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;
    const double a = CalcAngle(dx, dy);
    const double angle = a - M_PI / 2.0;
    qDebug() << "A1,A2" << degrees(angle) << degrees(a);
    const double k1 = slope(dx, dy);
    const double b1 = p1.y - k1 * p1.x;
    const double k2 = std::fabs(dy) > VerticalDx ? -dx / dy : VerticalSlope;
    const double b2 = p0.y - k2 * p0.x;
    const double x0 = (b1 - b2) / (k2 - k1);
    const double y0 = k2 * x0 + b2;
    qDebug() << "y=k1*x+b1=" << k2 << "*" << x0 << "+" << b2 << "=" << y0 << "y00="
             << p0.y - (p0.x - x0) * k2;
    qDebug() << "X0=" << x0;
    qDebug() << "Y0=" << y0 << k1 * x0 + b1 << "Angle=" << degrees(angle);
    setPlateResult(angle, x0, y0, k1, k2);
}

void ZelCNC::doPlateRotation()
{
    m_plateStep = 0;
    const QList<X3Point *> &points = m_heightMap.points;
    qDebug() << "void ZelCNC::doPlateRotation()" << m_plateStep << points.size();
    for (int i = 0; i < points.size(); ++i)
        qDebug().noquote() << i << "plate points:"
                           << QString::asprintf("%1.3f %1.3f", points[i]->x, points[i]->y);
    plateAdjustCalculate();
    if (std::fabs(m_plateAngle) <= NoAngle)
        return;
    QTimer::singleShot(FirstStepMs, this, &ZelCNC::goPlateRotationHandler);
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs) {
        dialogs->openProgressBox(tr("Plate adjustment procedure...") + QStringLiteral("\n"));
        m_plateProgressOpen = true;
    }
}

void ZelCNC::doPlateRotation3(int noStart)
{
    m_plateStep = 0;
    const QList<X3Point *> &points = m_heightMap.points;
    qDebug() << "void ZelCNC::doPlateRotation3()" << m_plateStep << points.size();
    for (int i = 0; i < points.size(); ++i) {
        const QString text = QString::asprintf("(%d) %1.3f %1.3f", i, points[i]->x, points[i]->y);
        qDebug().noquote() << "plate points:" << text;
        kmessage(text, 1);
    }
    plateAdjust3Calculate();
    if (std::fabs(m_plateAngle) <= NoAngle)
        return;
    m_plateNoStart = noStart;
    QTimer::singleShot(FirstStepMs, this, &ZelCNC::goPlateRotation3Handler);
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs) {
        dialogs->openProgressBox(tr("(3)Plate adjustment procedure...") + QStringLiteral("\n"));
        m_plateProgressOpen = true;
    }
}

void ZelCNC::doPlateRotation3_Test()
{
    m_plateStep = 0;
    for (const auto &set : TestPoints) {
        m_heightMap.clearPoints();
        for (int i = 0; i < 4; ++i) {
            m_heightMap.points.append(new X3Point(set[i][0], set[i][1], 0.0));
            const QString text = QString::asprintf("(%d) %1.3f %1.3f", i, set[i][0], set[i][1]);
            qDebug().noquote() << "plate points:" << text;
            kmessage(text, 1);
        }
        m_heightMap.refreshView = true;
        plateAdjustCalculate();
    }
}

void ZelCNC::goPlateRotationHandler()
{
    qDebug() << "void ZelCNC::goPlateRotationHandler()" << m_plateStep;
    plateSequenceStep(false);
}

void ZelCNC::goPlateRotation3Handler()
{
    qDebug() << "void ZelCNC::goPlateRotation3Handler()" << m_plateStep;
    plateSequenceStep(true);
}

void ZelCNC::plateSequenceStep(bool three)
{
    ZelDialogsBase *dialogs = m_plateProgressOpen ? zelGuiNeighbours().dialogs : nullptr;
    const auto next = [this, three](int ms) {
        QTimer::singleShot(ms, this,
                           three ? &ZelCNC::goPlateRotation3Handler
                                 : &ZelCNC::goPlateRotationHandler);
    };
    switch (m_plateStep) {
    case 0:
        stopProgram(PlateStopReason);
        m_plateStep = 1;
        break;
    case 1:
        if (three)
            plateAdjust3Calculate();
        else
            plateAdjustCalculate();
        m_plateStep = 2;
        break;
    case 2:
        plateAdjust();
        m_plateStep = 3;
        break;
    default:
        m_plateStep = 0;
        if (dialogs)
            dialogs->incProgress();
        resetProgramState(false);
        if (!three || m_plateNoStart == 0)
            QTimer::singleShot(StartDelayMs, this, &ZelCNC::playerPlay);
        if (dialogs)
            dialogs->closeProgressBox();
        m_plateProgressOpen = false;
        return;
    }
    if (dialogs)
        dialogs->incProgress();
    next(StepDelayMs[m_plateStep - 1]);
}

void ZelCNC::plateAdjust()
{
    if (std::fabs(m_plateAngle) <= NoAngle)
        return;
    // A job may be loaded only while none runs: a running job is not turned.
    if (isLoadAllowed())
        parseAndRotate(m_plateAngle);
    const ZelXPoint here = devDrive() ? devDrive()->workPosition() : ZelXPoint();
    const QString line =
        QString::asprintf("G90G92 X%1.4f Y%1.4f", here.x - m_plateX0, here.y - m_plateY0);
    kmessage(line, 1);
    QStringList lines{line};
    directRun(&lines);
}
