#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <core/numeric.h>
#include <core/programgeometry.h>
#include <core/qcmdrec.h>
#include <motion/devdrive.h>
#include <nc/zeljob.h>

#include <QDebug>
#include <QStringList>
#include <cmath>
#include <cstdlib>

static const int GVarStopRecord = 5460;
static const int GVarStopLine = 5480;
static const int GVarWorkSystem = 5220;
static const int GVarRunFromLine = 5725;
static const int FitToViewAfterTieMs = 500;
static const int ResetAndPlayMs = 300;
// Technology values that end the program: every part search stops there.
static const long EndM02 = 2002;
static const long EndM30 = 2030;

void ZelCNC::setGotoPath(int mask, int move)
{
    m_gotoPathAxes = mask & 0x1ff;
    m_gotoPathMove = move;
}

void ZelCNC::setBackToPathAxes(int mask)
{
    m_backToPathAxes = mask & 0x1ff;
}

namespace
{

bool cuttingTable(int type)
{
    return type >= 2 && type <= 4;
}

long technologyValue(const QCmdRec &record)
{
    return std::lround(record.techCode);
}

bool programEnd(const QCmdRec &record)
{
    if (record.code != QCmdRec::CodeTechnology)
        return false;
    const long value = technologyValue(record);
    return value == EndM02 || value == EndM30;
}

bool partStart(const QCmdRec &record, const QVector<int> &cuttingOn)
{
    return record.code == QCmdRec::CodeTechnology &&
           cuttingOn.contains(int(technologyValue(record)));
}

} // namespace

// A point the operator reads, X as a diameter on a lathe programmed in diameters.
static ZelXPoint shownOnLathe(const ZelCNC &cnc, ZelXPoint point)
{
    if (cnc.machineType() == 1 && cnc.latheXDiameter())
        point.x *= 2.0;
    return point;
}

// A machine point in the units of the program: G21 on an inch machine counts in millimetres,
// G20 on a metric machine in inches.
static ZelXPoint inProgramUnits(ZelCNC &cnc, ZelXPoint point)
{
    const int units = cnc.getIVariable(GVarModalUnits);
    const bool inchMachine = cnc.inchDisplay() != 0;
    double k = 1.0;
    if (units == 21 && inchMachine)
        k = 25.4;
    else if (units == 20 && !inchMachine)
        k = 1.0 / 25.4;
    for (int axis = 0; axis < NUM_AXES_XPOINT; ++axis)
        point.set(axis, point.get(axis) * k);
    return point;
}

void ZelCNC::setCurrentNC(int record)
{
    m_currentLine = record;
}

void ZelCNC::setNCLine(int line, int record, const ZelXPoint &point)
{
    setCurrentProgress(record, line);
    setProgramStop(point, float(record));
    emit newNCline(line);
}

void ZelCNC::setProgramStop(const ZelXPoint &point, float record)
{
    const auto inAngleUnits = [this](int axis, double value) {
        return isRotaryAxisType(axisType(axis)) ? radiansToAngleUnit(angularUnit, value) : value;
    };
    const int configured = configuredAxes();
    for (int axis = 0; axis < 8; ++axis)
        setGVariable(GVarStopPoint + axis,
                     (configured >> axis & 1) ? inAngleUnits(axis, point.get(axis)) : 0.0);
    setVariable(GVarStopRecord, record);
    QCmdRec stop;
    int number = 0;
    if (KJob && KJob->getCmd(&stop, int(record), number)) {
        setGVariable(GVarStopLine, stop.srcLine);
        if (cuttingTable(machineType()) && stop.code == QCmdRec::CodeTechnology)
            for (int axis = 0; axis < 8; ++axis)
                setGVariable(GVarStopPoint + axis, inAngleUnits(axis, stop.end.get(axis)));
    } else {
        qDebug() << "(1)Stop Command wasn't found in Listing";
        setGVariable(GVarStopLine, -1);
    }
    emit programStopChanged();
}

void ZelCNC::setProgramStop2(const ZelXPoint &point, float record)
{
    for (int axis = 0; axis < 8; ++axis)
        setGVariable(GVarStopPoint + axis, point.get(axis));
    setVariable(GVarStopRecord, record);
    QCmdRec stop;
    int number = 0;
    if (KJob && KJob->getCmd(&stop, int(record), number)) {
        setGVariable(GVarStopLine, stop.srcLine);
    } else {
        int count = 0;
        int base = 0;
        if (KJob) {
            QMutexLocker lock(&KJob->jobLock);
            count = KJob->jobRecords->size();
            base = KJob->recordBase;
        }
        qDebug() << "(2)Stop Command wasn't found in Listing" << count << base << record;
        setGVariable(GVarStopLine, -1);
    }
    emit programStopChanged();
}

ZelXPoint ZelCNC::programStop() const
{
    ZelXPoint point;
    for (int axis = 0; axis < 6; ++axis)
        point.set(axis, m_variables[GVarStopPoint + axis].load(std::memory_order_relaxed));
    return point;
}

ZelXPoint ZelCNC::position() const
{
    return m_devDrive->workPosition();
}

void ZelCNC::fakeMove(int lines)
{
    if (lines == 0 || !KJob)
        return;
    const int line = currentNCLine() + lines;
    QCmdRec record;
    int index = -1;
    bool found = KJob->getCmdByLine(&record, qMax(currentRecord(), 0), line, index, lines);
    // The search stops at the job's ends with the first or last record: a line beyond them
    // has no record.
    if (found && ((lines > 0 && record.srcLine < line) || (lines < 0 && record.srcLine > line)))
        found = false;
    if (!found && !KJob->getCmd(&record, 0, index))
        return;
    ZelXPoint point = record.end;
    if (machineType() == 1) {
        ZelXPoint start = record.start;
        ZelXPoint end = record.end;
        latheToolCorrection2(&record, start, end);
        point = shownOnLathe(*this, end);
    }
    setNCLine(record.srcLine, index, point);
}

void ZelCNC::playerSkipForward()
{
    fakeMove(1);
}

void ZelCNC::playerSkipForward10()
{
    fakeMove(10);
}

void ZelCNC::playerSkipBackward()
{
    fakeMove(-1);
}

void ZelCNC::playerSkipBackward10()
{
    fakeMove(-10);
}

void ZelCNC::playerSkipPart(int parts)
{
    if (!KJob)
        return;
    const int step = parts < 0 ? -1 : 1;
    QCmdRec record;
    int index = -1;
    if (!KJob->getCmdByLine(&record, qMax(currentRecord(), 0), currentNCLine(), index, step))
        index = 0;
    const QVector<int> cuttingOn = cuttingOnMList();
    for (int n = std::abs(parts); n > 0; --n) {
        for (;;) {
            index += step;
            if (step < 0 && index <= 0)
                return;
            int found = -1;
            if (!KJob->getCmd(&record, index, found) || programEnd(record))
                return;
            if (partStart(record, cuttingOn))
                break;
        }
    }
    setNCLine(record.srcLine, index, shownOnLathe(*this, record.end));
}

void ZelCNC::playerNextPart()
{
    playerSkipPart(1);
}

void ZelCNC::playerPrevPart()
{
    playerSkipPart(-1);
}

void ZelCNC::playerNextPart10()
{
    playerSkipPart(10);
}

void ZelCNC::playerPrevPart10()
{
    playerSkipPart(-10);
}

void ZelCNC::playerFindPart(int count)
{
    QCmdRec record;
    int index = -1;
    if (!KJob || !KJob->getCmd(&record, 0, index))
        return;
    const QVector<int> cuttingOn = cuttingOnMList();
    QCmdRec r;
    int seen = 0;
    for (int i = 1;; ++i) {
        int found = -1;
        if (!KJob->getCmd(&r, i, found) || programEnd(r))
            break;
        if (partStart(r, cuttingOn) && ++seen == count) {
            record.fillCmd(&r);
            index = found;
            break;
        }
    }
    setNCLine(record.srcLine, index, shownOnLathe(*this, record.start));
}

void ZelCNC::playerFindFirstPart()
{
    if (!KJob)
        return;
    QCmdRec record;
    KJob->resetFileState(&record);
    playerFindPart(1);
}

void ZelCNC::playerFind2dPoint(double x, double y)
{
    ZelXPoint point(x, y, 0.0);
    QCmdRec record;
    int index = -1;
    if (!KJob || !KJob->findNewProgramPoint(record, point, index))
        return;
    setNCLine(record.srcLine, index, shownOnLathe(*this, point));
}

void ZelCNC::moveProgramPoints(const ZelXPoint &delta)
{
    ZelXPoint point;
    for (int axis = 0; axis < 6; ++axis)
        point.set(axis, getFVariable(GVarStopPoint + axis) + delta.get(axis));
    for (int axis = 6; axis < NUM_AXES_XPOINT; ++axis)
        point.set(axis, delta.get(axis));
    setProgramStop(point, float(currentRecord()));
    emit programStopChanged();
}

void ZelCNC::setPlayerFakeMoving()
{
    m_runFlags |= FlagMoveProgramPoint;
}

bool ZelCNC::playerFakeMoving() const
{
    return m_runFlags & FlagMoveProgramPoint;
}

void ZelCNC::runFromHere()
{
    if (m_workStatus != 0) {
        kmessage(tr("Controller is busy. Moving Program pointer ignored."), 1);
        return;
    }
    if (KJob)
        KJob->setCmdByLine(getIVariable(GVarRunFromLine) - 1);
}

void ZelCNC::playerNcCorner(int corner)
{
    if (!cuttingTable(machineType()) || m_workStatus != 0 || !KJob)
        return;
    double xMin, xMax, yMin, yMax;
    {
        QMutexLocker lock(&KJob->jobLock);
        xMin = KJob->xMin;
        xMax = KJob->xMax;
        yMin = KJob->yMin;
        yMax = KJob->yMax;
    }
    ZelXPoint point;
    switch (corner) {
    case 1:
        point = ZelXPoint(xMin, yMax, 0.0);
        break;
    case 2:
        point = ZelXPoint(xMax, yMax, 0.0);
        break;
    case 3:
        point = ZelXPoint(xMin, yMin, 0.0);
        break;
    case 4:
        point = ZelXPoint(xMax, yMin, 0.0);
        break;
    case 5:
        point = ZelXPoint((xMin + xMax) / 2.0, (yMin + yMax) / 2.0, 0.0);
        break;
    default:
        break;
    }
    point = inProgramUnits(*this, point);
    QStringList lines{
        QString::asprintf("G90G10L70 P#%d X%9.4f Y%9.4f", GVarWorkSystem, point.x, point.y)};
    // A refused run moves no work offset: the handler must not take the next change for it.
    if (directRun(&lines))
        m_ncCornerTie = true;
}

void ZelCNC::playerNcCorner1()
{
    playerNcCorner(1);
}

void ZelCNC::playerNcCorner2()
{
    playerNcCorner(2);
}

void ZelCNC::playerNcCorner3()
{
    playerNcCorner(3);
}

void ZelCNC::playerNcCorner4()
{
    playerNcCorner(4);
}

void ZelCNC::playerNcCorner5()
{
    playerNcCorner(5);
}

void ZelCNC::moveProgramToPoint()
{
    if (!cuttingTable(machineType())) {
        kmessage(tr("\"Tie\" program is possible for \"Cutting-Tables\" profile only."), 1);
        return;
    }
    if (m_workStatus != 0)
        return;
    QCmdRec record;
    ZelXPoint point;
    int index = -1;
    if (!KJob || !KJob->findCurrentProgramPoint(&record, &point, index)) {
        kmessage(tr("Current Position wasn't found! Tie failed."), 1);
        return;
    }
    qDebug().noquote() << "DP==" << point.out(4);
    ZelXPoint offset;
    if (checkProgramPoint(offset, true) == 0) {
        kmessage(tr("Position matches with NC-start; No need to Tie."), 1);
        return;
    }
    kmessage(tr("Tie NC-program to torch position"), 0);
    offset = inProgramUnits(*this, offset);
    // 0 - v: an axis without offset is written as 0, not as -0.
    QStringList lines{QString::asprintf("G91G10L70 P#%d X%9.4f Y%9.4f Z%9.4f A%9.4f B%9.4f C%9.4f",
                                        GVarWorkSystem, 0.0 - offset.x, 0.0 - offset.y,
                                        0.0 - offset.z, 0.0 - offset.get(3), 0.0 - offset.get(4),
                                        0.0 - offset.get(5))};
    directRun(&lines);
    m_fitToViewTimer.start(FitToViewAfterTieMs);
}

void ZelCNC::tieSlot()
{
    moveProgramToPoint();
}

void ZelCNC::playerNcTie()
{
    qDebug() << "ZelCNC::playerNcTie()";
    moveProgramToPoint();
}

void ZelCNC::playerResetAndPlay()
{
    if (m_workStatus != 0)
        return;
    resetProgramState(false);
    m_resetAndPlayTimer.start(ResetAndPlayMs);
}

unsigned ZelCNC::arcRecoveredLCount() const
{
    return KJob ? unsigned(KJob->getArcRecoveredLCount()) : 0;
}

unsigned ZelCNC::arcRecoveredACount() const
{
    return KJob ? unsigned(KJob->getArcRecoveredACount()) : 0;
}
