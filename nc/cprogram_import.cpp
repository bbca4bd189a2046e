/*
 * Builds motion records from geometry that does not come from ordinary G-code words: imported 2D
 * segments and points collected for splines. read sends each segment through dxf2cmd, inserts a
 * technology record where cutting starts or stops, and has closed arcs halved; dxf2show makes the
 * display counterpart from the same type table. The two spline methods join their points with
 * lines, and parseL2Nurbs may replace these with fitted lines and arcs. Records take their modal
 * state from cmdState, and imported lengths are multiplied by unitFactor.
 */
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/cprogram.h>
#include <nc/cprogramparts.h>
#include <nc/ctracechecker.h>
#include <nc/kimport2d.h>
#include <nc/show2dmove.h>

#include <QDebug>

namespace
{

constexpr unsigned short AxesXYZ = 0x7;

ZelXPoint scaled(const X3Point &p, double factor)
{
    return ZelXPoint(p.x * factor, p.y * factor, p.z * factor);
}

// A path rebuilt from x/y/z points leaves the rotary and auxiliary axes where they are: a 0
// there would turn them back to zero in the middle of the program.
void keepOtherAxes(QCmdRec *record, const ZelXPoint &current)
{
    // Starts behind X, Y and Z, which the caller has already set.
    for (int i = 3; i < NUM_AXES_XPOINT; ++i) {
        record->start.set(i, current.get(i));
        record->end.set(i, current.get(i));
    }
}

// The record code, arc direction and cut state of a segment type; `known` false for a type
// without a record code.
struct SegmentKind {
    int code;
    int dir;
    // 0 for a rapid move and 1 for everything else, unknown types included.
    int cut;
    bool known;
};

SegmentKind kindOf(int type)
{
    switch (type) {
    case KImport2D::Rapid:
        return {QCmdRec::CodeRapid, 1, 0, true};
    case KImport2D::Line:
        return {QCmdRec::CodeLine, 1, 1, true};
    case KImport2D::ArcClockwise:
        return {QCmdRec::CodeArc, -1, 1, true};
    case KImport2D::ArcCounterClockwise:
        return {QCmdRec::CodeArc, 1, 1, true};
    default:
        return {QCmdRec::CodeNone, 1, 1, false};
    }
}

// The caller owns the new record and still has to give it its state. Only X, Y and Z come from the
// two points.
QCmdRec *lineBetween(const ZelXPoint &from, const ZelXPoint &to, const ZelXPoint &current)
{
    QCmdRec *record = new QCmdRec(QCmdRec::CodeLine);
    record->start = ZelXPoint(from.x, from.y, from.z);
    record->end = ZelXPoint(to.x, to.y, to.z);
    keepOtherAxes(record, current);
    return record;
}

} // namespace

// Without `append` the old records are deleted and the state is reset, even when `segments` is
// null. A rapid, two lines and a rapid give six records: rapid, technology 1, line, line,
// technology 0, rapid.
void CProgram::read(QVector<KImport2D *> *segments, QVector<QCmdRec *> *records, bool append)
{
    if (!records)
        return;
    if (!append) {
        GMessageList.clear();
        resetGState(true);
        qDeleteAll(*records);
        records->clear();
        // Set after resetGState so that these values stand whatever the reset leaves behind.
        cmdState.absolute = 1;
        cmdState.units = 0;
        cmdState.incremental = 0;
        unitFactor = zelcnc && zelcnc->inchDisplay() != 0 ? InchFactor : 1.0;
    }
    if (!segments)
        return;
    // Each call starts with cutting off, also when appending, so a leading rapid needs no
    // technology record.
    int previousCut = 0;
    for (const KImport2D *segment : *segments) {
        int cut = previousCut;
        QCmdRec *record = dxf2cmd(segment, cut);
        if (!record)
            continue;
        // The switch goes in front of the move it applies to and has no length, as both of its
        // ends lie at the start of that move.
        if (cut != previousCut) {
            QCmdRec *tech = new QCmdRec(QCmdRec::CodeTechnology);
            tech->techCode = cut ? 1 : 0;
            tech->techValue = 0.0;
            tech->start = record->start;
            tech->end = record->start;
            records->append(tech);
            cmdState.processCode = 0;
        }
        record->setState(&cmdState);
        record->srcLine = 0;
        // Appended before the circle check, which puts the second half directly behind it.
        records->append(record);
        checkDXFCompleteCircle(records, record);
        previousCut = cut;
    }
}

// The caller owns the result. A null segment gives null and leaves `cut` alone; an unknown type
// still gives a record, with CodeNone.
QCmdRec *CProgram::dxf2cmd(const KImport2D *segment, int &cut)
{
    if (!segment)
        return nullptr;
    const SegmentKind kind = kindOf(segment->action);
    cut = kind.cut;
    QCmdRec *record = new QCmdRec(kind.code);
    record->axisMask = AxesXYZ;
    record->start = scaled(segment->start, unitFactor);
    record->end = scaled(segment->end, unitFactor);
    // The end serves as centre for everything but arcs, which replace it below.
    record->center = record->end;
    record->arcDir = kind.dir;
    if (kind.code == QCmdRec::CodeArc)
        record->center = scaled(segment->center, unitFactor);
    if (!kind.known)
        qDebug() << "dxf2cmd(): Unknown Action" << segment->action;
    return record;
}

Show2DMove *CProgram::dxf2show(const KImport2D *segment, int &cut)
{
    if (!segment)
        return nullptr;
    // A type without a record code gives the code of an empty record (255), as in dxf2cmd.
    const SegmentKind kind = kindOf(segment->action);
    cut = kind.cut;
    Show2DMove *show = new Show2DMove();
    show->startX = segment->start.x * unitFactor;
    show->startY = segment->start.y * unitFactor;
    show->endX = segment->end.x * unitFactor;
    show->endY = segment->end.y * unitFactor;
    show->centerX = segment->center.x * unitFactor;
    show->centerY = segment->center.y * unitFactor;
    show->code = qint16(kind.code);
    show->dir = qint16(kind.dir);
    return show;
}

void CProgram::parseNurbs()
{
    if (!cprog || splinePoints.size() < 2)
        return;
    // n points give n - 1 lines, all carrying the current source line. The points are not cleared
    // here.
    for (int i = 0; i + 1 < splinePoints.size(); ++i) {
        QCmdRec *record = lineBetween(splinePoints[i], splinePoints[i + 1], currentPoint);
        record->srcLine = lineIndex;
        record->setState(&cmdState);
        cprog->append(record);
    }
}

// Returns the number of points minus the number of fitted segments, or 0 when no fitting was
// tried. The collected points are cleared on every path, so the next spline starts empty.
int CProgram::parseL2Nurbs()
{
    const int n = l2NurbsPoints.size();
    if (n <= 1 || !cprog) {
        // Without an output vector there is nowhere for the path to go.
        l2NurbsPoints.clear();
        return 0;
    }
    // The 0 used without zelcnc also makes the next test succeed, so the fitting below, which
    // dereferences zelcnc, is not reached in that case.
    const float tolerance = zelcnc ? zelcnc->arcRecoveringTolerance() : 0.0f;
    if (n <= 3 || double(tolerance) < 0.001) {
        for (int i = 0; i + 1 < n; ++i) {
            QCmdRec *record = lineBetween(l2NurbsPoints[i], l2NurbsPoints[i + 1], currentPoint);
            record->setState(&cmdState);
            appendCProg(record);
        }
        l2NurbsPoints.clear();
        return 0;
    }

    CTraceChecker checker(tolerance, zelcnc->maxLengthArcRecovering());
    checker.points = l2NurbsPoints.toVector();
    const QVector<KImport2D> segments = checker.SimplifyLineArc();
    const int m = segments.size();
    // Ten points and four segments give 6, though plain lines would have needed nine records. A
    // value below 2 therefore means the fitted path has no fewer records than the lines.
    const int saved = n - m;
    if (saved < 2) {
        // Fitting saves too little to be worth a changed path: the points are cut as they are.
        for (int i = 0; i + 1 < n; ++i) {
            QCmdRec *record = lineBetween(l2NurbsPoints[i], l2NurbsPoints[i + 1], currentPoint);
            record->srcLine = l2NurbsPoints[i].lineIndex;
            record->axisMask = AxesXYZ;
            record->setState(&cmdState);
            cprog->append(record);
        }
    } else {
        for (const KImport2D &segment : segments) {
            // Required by dxf2cmd but not used: no technology records are inserted along a spline.
            int cut = 0;
            QCmdRec *record = dxf2cmd(&segment, cut);
            keepOtherAxes(record, currentPoint);
            record->setState(&cmdState);
            appendCProg(record);
        }
    }
    if (n != m) {
        recoveryPointCount += n;
        recoverySegmentCount += m;
    }
    l2NurbsPoints.clear();
    return saved;
}
