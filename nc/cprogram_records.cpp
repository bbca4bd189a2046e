/*
 * Appends records to the program list, tracks the space the program covers, and offers small
 * helpers that build, copy and look up records. One appendCProg takes a finished record and widens
 * prgMin and prgMax; the other builds its record from a code and a number and leaves that box
 * alone. The 2D extents are a separate set, gathered point by point in expand2DExtrema and
 * published as variables by updatePrgRect.
 */
#include <core/kfliptransformation.h>
#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <core/xrect.h>
#include <core/zelcncbase.h>
#include <nc/cprogram.h>

#include <QDebug>
#include <cmath>

void CProgram::appendCProg(QCmdRec *record)
{
    if (!cprog || !record)
        return;
    // The first record seeds the box with its start, whatever its kind; later rapids and lines
    // widen it by their end points.
    if (cprog->isEmpty()) {
        prgMin = ZelXPoint(record->start.x, record->start.y, record->start.z);
        prgMax = prgMin;
    }
    record->srcLine = parseLine;
    cprog->append(record);
    switch (record->code) {
    case QCmdRec::CodeRapid:
    case QCmdRec::CodeLine:
        for (int i = 0; i < 8; ++i) {
            prgMin.set(i, qMin(prgMin.get(i), record->end.get(i)));
            prgMax.set(i, qMax(prgMax.get(i), record->end.get(i)));
        }
        break;
    case QCmdRec::CodeArc: {
        // An arc can bulge beyond its end points, so comparing those would not be enough.
        XRect r{prgMin, prgMax};
        record->Check_Arc_Rect(r);
        prgMin = r.min;
        prgMax = r.max;
        break;
    }
    default:
        break;
    }
}

void CProgram::appendCProg(int code, double number, double parameter, const ZelXPoint &point)
{
    if (!cprog)
        return;
    parseL2Nurbs();
    const int n = iround(number);
    QCmdRec *record = new QCmdRec(code);
    record->techCode = n;
    record->techValue = parameter;
    record->start = point;
    record->end = point;
    record->srcLine = parseLine;
    record->setState(&cmdState);
    cprog->append(record);
    for (int i = 0; i < 8; ++i)
        setVariable(5001 + i, point.get(i));

    // 54 to 59 become systems 1 to 6 and 591 to 593 become 7 to 9; other numbers set no centre.
    // Systems lie 20 variables apart, so 55 gives system 2 and reads 5241 to 5243.
    int system = 0;
    if (n >= 54 && n <= 59)
        system = n - 53;
    else if (n >= 591 && n <= 593)
        system = n - 584;
    if (system > 0)
        record->setCenterPoint(getFVariable(5201 + 20 * system), getFVariable(5202 + 20 * system),
                               getFVariable(5203 + 20 * system));
}

void CProgram::appendComment(const QString &text)
{
    // The record marks where the comment stood; its text stays in the program's lines.
    Q_UNUSED(text);
    if (!cprog)
        return;
    QCmdRec *record = new QCmdRec(QCmdRec::CodeComment);
    record->techValue = 0.0;
    record->srcLine = parseLine;
    record->setState(&cmdState);
    cprog->append(record);
}

void CProgram::expand2DExtrema(const ZelXPoint &point, int &count)
{
    // The caller owns count and must start it at zero for a new set of points, or the old limits
    // would be widened instead of replaced.
    if (!noExtents) {
        if (count == 0) {
            xMin = xMax = point.x;
            yMin = yMax = point.y;
        } else {
            xMin = qMin(xMin, point.x);
            xMax = qMax(xMax, point.x);
            yMin = qMin(yMin, point.y);
            yMax = qMax(yMax, point.y);
        }
    }
    ++count;
}

void CProgram::updatePrgRect()
{
    if (fileName.isEmpty() || !zelcnc)
        return;
    const KFlipTransformation transform = zelcnc->jobTransform();
    const KFlipTransformation *t = &transform;
    const double a = t->angle + t->angleSheet + t->anglePrg;
    ZelXPoint corners[4] = {ZelXPoint(xMin, yMin, 0.0), ZelXPoint(xMax, yMin, 0.0),
                            ZelXPoint(xMax, yMax, 0.0), ZelXPoint(xMin, yMax, 0.0)};
    // Once a turned box has been published, the plain one replaces it only when the angle is back
    // near zero and the file name lacks the marker.
    if (std::fabs(a) > 0.001) {
        extentsRotated = true;
        extentsAngle = a;
        for (ZelXPoint &p : corners)
            p.flip(t);
    } else if (!((std::fabs(a) < 0.001 && !fileName.contains(QLatin1String("__rotated__"))) ||
                 !extentsRotated)) {
        // The extents published for the rotated job stay.
        return;
    }
    // Corners 0 and 2 lie opposite each other. After a rotation these are the turned corners, not
    // a new minimum and maximum.
    zelcnc->setVariable(7430, corners[0].x);
    zelcnc->setVariable(7432, corners[0].y);
    zelcnc->setVariable(7431, corners[2].x);
    zelcnc->setVariable(7433, corners[2].y);
    for (int k = 0; k < 4; ++k) {
        zelcnc->setVariable(8920 + 2 * k, corners[k].x);
        zelcnc->setVariable(8921 + 2 * k, corners[k].y);
    }
}

QCmdRec *CProgram::makeCmdLine(double x, double y)
{
    QCmdRec *record = new QCmdRec(QCmdRec::CodeLine);
    record->start.clear();
    record->end = ZelXPoint(x, y, 0.0);
    return record;
}

QCmdRec *CProgram::makeCmdTech(int code, double value)
{
    QCmdRec *record = new QCmdRec(code);
    record->start.clear();
    record->end.clear();
    record->techValue = value;
    return record;
}

void CProgram::copyList(const QVector<QCmdRec *> *source, QVector<QCmdRec *> *destination)
{
    if (!destination)
        return;
    // The destination owns its records and gets fresh copies, so it must not be the same list as
    // the source: its records are deleted before the copying starts.
    qDeleteAll(*destination);
    destination->clear();
    if (!source)
        return;
    destination->reserve(source->size());
    for (const QCmdRec *record : *source)
        destination->append(new QCmdRec(record));
}

int CProgram::findFilePos()
{
    if (!subListLoaded)
        loadSubList();
    for (const ncfile_index_t &entry : fileIndex) {
        // Sequential mode wants the exact line. Otherwise the first N number that reaches
        // lineIndex wins: with N10, N20 and N30, 15 finds N20.
        if (sequential == 1 ? entry.line == lineIndex : entry.nNumber >= lineIndex)
            return entry.filePos;
    }
    return -1;
}
