#include <measure/engine/zelcorrection.h>

#include <measure/engine/measureengineshared.h>
#include <measure/engine/zelcameradata.h>
#include <measure/engine/zelsurfacecorrection.h>

#include <core/kmessage.h>
#include <core/numeric.h>
#include <core/planegeometry.h>
#include <core/programgeometry.h>
#include <core/qcmdrec.h>
#include <core/xrect.h>
#include <core/zelcncbase.h>

#include <QDebug>
#include <QFileInfo>
#include <QSaveFile>
#include <QTime>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

std::vector<std::unique_ptr<ZelTriangleData>> TriList;
QVector<camera_calibration_t> CalibrationData;

namespace
{

// The M codes that open and close the camera's measuring section of a job (technology codes
// 2000 + n).
constexpr int CameraStartCode = 2397;
constexpr int CameraStopCode = 2398;
// The vision test value that corrects over the built-in test markers.
constexpr int BuiltInMarkersTest = 99;
// A triangle's corner belongs to the first marker this near in both axes.
constexpr double CornerTolerance = 0.001;

bool isTechCode(const QCmdRec *r, int code)
{
    return r->code == QCmdRec::CodeTechnology && iround(r->techCode) == code;
}

// True when the camera's measuring section the job opens (M397) is closed again (M398).
bool measuringSectionsClosed(const QVector<QCmdRec *> &records)
{
    bool skip = false;
    for (const QCmdRec *r : records) {
        if (isTechCode(r, CameraStartCode))
            skip = true;
        if (isTechCode(r, CameraStopCode))
            skip = false;
    }
    return !skip;
}

bool usableMarker(const ZelCorrectionData *m)
{
    for (double v : {m->x, m->y, m->dx, m->dy, m->xr, m->yr})
        if (!std::isfinite(v) || std::fabs(v) > FarOut)
            return false;
    return true;
}

// The markers of the correction: the camera data's list, or the built-in test markers put in
// its place. Markers with a value that is not a number (or absurdly far out) are left out.
QList<ZelCorrectionData *> correctionMarkers(ZelCameraData *data)
{
    if (zelcnc && zelcnc->visionTest() == BuiltInMarkersTest) {
        data->clearData();
        data->points = {new ZelCorrectionData(2.5, 662.61, 2, 2),
                        new ZelCorrectionData(2.5, 2.5, -2, 2),
                        new ZelCorrectionData(957.92, 662.61, 2, -2),
                        new ZelCorrectionData(957.92, 2.5, -2, -2)};
    }
    QList<ZelCorrectionData *> markers;
    for (ZelCorrectionData *m : qAsConst(data->points)) {
        if (usableMarker(m))
            markers << m;
        else
            qDebug() << "CORRECT-XY: marker refused:" << m->x << m->y << m->dx << m->dy;
    }
    return markers;
}

// The corner markers of the list, each moved 20 outward, program and measured position alike.
// Writes the marker log on the way.
QList<ZelCorrectionData *> frameMarkers(const QList<ZelCorrectionData *> &markers)
{
    ZelCorrectionData tl = *markers.first(), bl = tl, tr = tl, br = tl;
    QByteArray log;
    for (int i = 0; i < markers.size(); ++i) {
        const ZelCorrectionData &q = *markers.at(i);
        if (q.x <= tl.x && q.y >= tl.y)
            tl = q;
        if (q.x <= bl.x && q.y <= bl.y)
            bl = q;
        if (q.x >= tr.x && q.y >= tr.y)
            tr = q;
        if (q.x >= br.x && q.y <= br.y)
            br = q;
        log += QString::asprintf("%d  PosXY  %f  %f  XrYr  %f  %f  DotPosition  %f  %f\r\n", i, q.x,
                                 q.y, q.xr, q.yr, q.dx, q.dy)
                   .toLocal8Bit();
    }
    QSaveFile file(QStringLiteral("camera-dots") +
                   QTime::currentTime().toString(QStringLiteral("_hh_mm_ss_zzz")));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(log);
        file.commit();
    }
    auto moved = [](const ZelCorrectionData &c, double sx, double sy) {
        auto *m = new ZelCorrectionData(c);
        m->x += sx;
        m->xr += sx;
        m->y += sy;
        m->yr += sy;
        return m;
    };
    return {moved(tl, -20, 20), moved(bl, -20, -20), moved(tr, 20, 20), moved(br, 20, -20)};
}

double clampFar(double v)
{
    return !(v >= -FarOut) ? -FarOut : (v > FarOut ? FarOut : v);
}

ZelCorrectionData *markerAt(const QList<ZelCorrectionData *> &markers, float x, float y)
{
    // Compared with the single-precision positions the triangulation received, so that
    // markers far from the origin still find their corners.
    for (ZelCorrectionData *m : markers)
        if (std::fabs(double(float(m->x)) - x) < CornerTolerance &&
            std::fabs(double(float(m->y)) - y) < CornerTolerance)
            return m;
    return nullptr;
}

// Rebuilds TriList: the Delaunay triangles of the markers over `area`, each with its affine map.
// Triangles that do not have three distinct markers at their corners are left out (the outer
// corners of the triangulation, and a marker that lies on an earlier one).
void triangulate(const QList<ZelCorrectionData *> &markers, const cv::Rect &area)
{
    TriList.clear();
    cv::Subdiv2D subdiv(area);
    for (const ZelCorrectionData *m : markers)
        subdiv.insert(cv::Point2f(float(m->x), float(m->y)));
    std::vector<cv::Vec6f> triangles;
    subdiv.getTriangleList(triangles);
    for (const cv::Vec6f &t : triangles) {
        ZelCorrectionData *a = markerAt(markers, t[0], t[1]);
        ZelCorrectionData *b = markerAt(markers, t[2], t[3]);
        ZelCorrectionData *c = markerAt(markers, t[4], t[5]);
        if (!a || !b || !c || a == b || b == c || a == c)
            continue;
        auto triangle = std::make_unique<ZelTriangleData>();
        triangle->vertexA = a;
        triangle->vertexB = b;
        triangle->vertexC = c;
        const cv::Point2f from[3] = {{float(a->x), float(a->y)},
                                     {float(b->x), float(b->y)},
                                     {float(c->x), float(c->y)}};
        const cv::Point2f to[3] = {{float(a->xr), float(a->yr)},
                                   {float(b->xr), float(b->yr)},
                                   {float(c->xr), float(c->yr)}};
        const cv::Mat m = cv::getAffineTransform(from, to);
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                triangle->transform[row][col] = m.at<double>(row, col);
        TriList.push_back(std::move(triangle));
    }
}

// Moves (x, y) by the map of its triangle; false, the point unchanged, without one.
bool correctPoint(double &x, double &y, int index, const char *kind)
{
    if (ZelTriangleData *t = getTriangle(x, y)) {
        t->map(x, y);
        return true;
    }
    qDebug() << index << kind << x << y;
    return false;
}

void correctRecord(QCmdRec *r, int index)
{
    const double oldAngle = CalcAngle(r->end.x - r->start.x, r->end.y - r->start.y);
    correctPoint(r->start.x, r->start.y, index, "(StartPoint)Triangle NOT found!!!!");
    correctPoint(r->end.x, r->end.y, index, "(EndPoint)Triangle NOT found!!!!");
    const double turn = CalcAngle(r->end.x - r->start.x, r->end.y - r->start.y) - oldAngle;
    r->start.c += turn;
    r->end.c += turn;
    if (r->code == QCmdRec::CodeArc)
        correctPoint(r->center.x, r->center.y, index, "(CenterPoint)Triangle NOT found!!!!");
}

} // namespace

ZelTriangleData *getTriangle(double x, double y)
{
    for (const auto &t : TriList)
        if (t->inside(x, y))
            return t.get();
    ZelTriangleData *nearest = nullptr;
    double distance = 1e12;
    for (const auto &t : TriList) {
        const double d = t->distanceTo(x, y);
        if (d < distance) {
            distance = d;
            nearest = t.get();
        }
    }
    return nearest;
}

std::optional<std::array<double, 3>> intersectPoint(const std::array<double, 3> &v,
                                                    const std::array<double, 3> &p,
                                                    const std::array<double, 3> &n,
                                                    const std::array<double, 3> &q)
{
    const double vn = v[0] * n[0] + v[1] * n[1] + v[2] * n[2];
    if (vn == 0.0)
        return std::nullopt;
    const double t = ((p[0] - q[0]) * n[0] + (p[1] - q[1]) * n[1] + (p[2] - q[2]) * n[2]) / vn;
    return std::array<double, 3>{p[0] - t * v[0], p[1] - t * v[1], p[2] - t * v[2]};
}

void ZelSurfaceCorrection::doCorrectionXY(QVector<QCmdRec *> *source,
                                          QVector<QCmdRec *> *destination,
                                          const QString &jobName) const
{
    if (!destination)
        return;
    auto *data = zelcnc ? dynamic_cast<ZelCameraData *>(zelcnc->cameraData()) : nullptr;
    const QList<ZelCorrectionData *> markers =
        data ? correctionMarkers(data) : QList<ZelCorrectionData *>();
    if (markers.isEmpty()) {
        kmessage(QStringLiteral("Error: Empty Camera Data, cannot proceed"), 1);
        return;
    }
    // A measuring section that is not closed would leave out the rest of the job.
    if (source && !measuringSectionsClosed(*source)) {
        const QString name = jobName.isEmpty() ? QStringLiteral("the job")
                                               : QFileInfo(jobName).fileName();
        kmessage(QStringLiteral("Error: M397 without M398 in %1, the job is not corrected")
                     .arg(name),
                 1);
        return;
    }

    const QList<ZelCorrectionData *> frame = frameMarkers(markers);
    data->points += frame;
    const QList<ZelCorrectionData *> corners = markers + frame;

    XRect rect;
    if (getProgramRect(rect, source) < 0)
        return;
    double minX = clampFar(rect.min.x), maxX = clampFar(rect.max.x);
    double minY = clampFar(rect.min.y), maxY = clampFar(rect.max.y);
    for (const ZelCorrectionData *m : corners) {
        minX = std::min(minX, m->x);
        maxX = std::max(maxX, m->x);
        minY = std::min(minY, m->y);
        maxY = std::max(maxY, m->y);
    }
    const cv::Rect area(iround(minX) - 100, iround(minY) - 100, iround(maxX - minX) + 200,
                        iround(maxY - minY) + 200);
    try {
        triangulate(corners, area);
    } catch (const cv::Exception &e) {
        TriList.clear();
        qDebug() << "CORRECT-XY: triangulation failed:" << e.what();
        kmessage(QStringLiteral("Error: The camera markers cannot be triangulated, cannot proceed"),
                 1);
        return;
    }

    bool skip = false;
    for (int i = 0; i < source->size(); ++i) {
        const QCmdRec *r = source->at(i);
        if (isTechCode(r, CameraStartCode))
            skip = true;
        if (!skip) {
            auto *copy = new QCmdRec(r);
            destination->append(copy);
            if (!copy->state.inMacro)
                correctRecord(copy, i);
        }
        if (isTechCode(r, CameraStopCode))
            skip = false;
    }
    qDebug() << "(91)CORRECT-XY" << source->size() << destination->size();
}
