/*
 * Brings the selected tool to the board: its offsets are read from the table, turned into whole
 * steps and sent as one record of five board variables plus single numbered variables for Y, C and
 * the corrections. configureToolNumber() is the full path; until the board's work offsets have
 * arrived it hands over to sendToolNumber(), whose repeats are limited. updateToolCorrection()
 * sends the corrections separately, so a changed correction needs no new record. The remaining
 * functions check tool numbers, change lengths and keep the laser guide tool in line with its
 * G-variables.
 */
#include <core/kmessage.h>
#include <core/numeric.h>
#include <machine/machineshared.h>
#include <machine/zelcnc.h>
#include <motion/markerdevice.h>

#include <QDebug>
#include <cmath>

static const int ZCorrectionOfCurrentTool = 4700;
static const int LaserGuideTool = 8777;
static const int LaserGuideX = 8778;
static const int LaserGuideY = 8779;
static const double LaserGuideTolerance = 0.0001;
// Board variables 132 to 136: tool, X offset (two words), Z length (two words).
static const int ToolVariablesFirst = 132;
// Five set bits, one for each of the variables 132 to 136 that toolRecord() fills.
static const unsigned ToolVariablesMask = 31;
static const unsigned short MailboxToolY = 210;
static const unsigned short MailboxToolC = 211;
static const unsigned short MailboxLatheXPlus = 250;
static const unsigned short MailboxZCorrection = 252;
static const unsigned short MailboxAssignedLength = 272;
static const int InvalidToolStopReason = 24;

static bool isLathe(const ZelCNC &core)
{
    return core.machineType() == 1;
}

static bool xDiameter(const ZelCNC &core)
{
    return isLathe(core) && core.latheXDiameter();
}

// Rounds to the nearest whole step; each call rounds by itself, so sums of several calls are sums
// of rounded values.
static int steps(double value, double pulsesPerUnit)
{
    return iround(value * pulsesPerUnit);
}

// The total X offset of tool t in steps: entry 0 and the tool, with the lathe's X plus, halved
// while X is a diameter; 0 beyond tool 99.
static int toolStepsX(ZelCNC &core, int t)
{
    if (t < 0 || t > 99)
        return 0;
    const double k = core.pulsesPerUnit(0);
    int x = steps(core.toolLengthX0(t), k);
    if (isLathe(core))
        x += steps(core.toolOffsetPlus(t, 0), k);
    // Halved after both parts are summed. Integer division drops the odd half step toward zero:
    // 1001 gives 500 and -1001 gives -500.
    if (xDiameter(core))
        x /= 2;
    return x;
}

// The total Z length of tool t in steps, with the lathe's Z plus (not for tool 100).
static int toolStepsZ(ZelCNC &core, int t)
{
    if (t < 0 || t > 100)
        return 0;
    // toolLengthZ() already includes entry 0 and returns steps, so only the lathe's plus still
    // needs converting.
    int z = core.toolLengthZ(t);
    if (isLathe(core) && t != 100)
        z += steps(core.toolOffsetPlus(t, 2), core.pulsesPerUnit(2));
    return z;
}

// The total Y offset in steps, with the lathe's Y plus; tool 100 has none.
static int toolStepsY(ZelCNC &core, int t)
{
    if (t < 0 || t > 99)
        return 0;
    const double k = core.pulsesPerUnit(1);
    int y = steps(core.toolLengthY0(t), k);
    if (isLathe(core))
        y += steps(core.toolOffsetPlus(t, 1), k);
    return y;
}

// The total C offset in steps (entry 0 alone for tool 0); tool 100 has none.
static int toolStepsC(const ZelCNC &core, int t)
{
    if (t < 0 || t > 99)
        return 0;
    // toolOffsetC() returns a single entry, so the base is added here; tool 0 is taken apart or
    // its offset would count twice.
    const double c = t == 0 ? core.toolOffsetC(0) : core.toolOffsetC(0) + core.toolOffsetC(t);
    return steps(c, core.pulsesPerUnit(5));
}

// The record of board variables 132 to 136.
static void toolRecord(int t, int x, int z, unsigned short (&values)[5])
{
    // Steps are 32 bits wide and board variables 16, so each value goes low word first: 70000
    // becomes 4464 and 1. Going through quint32 keeps the bit pattern of negative steps, so -1
    // becomes 65535 in both words.
    values[0] = quint16(t);
    values[1] = quint16(quint32(x) & 0xFFFF);
    values[2] = quint16(quint32(x) >> 16);
    values[3] = quint16(quint32(z) & 0xFFFF);
    values[4] = quint16(quint32(z) >> 16);
}

void ZelCNC::sendToolNumber()
{
    // Without the board's work-offset message the board may not have taken the values: they
    // are sent again, but not without end.
    if (toolSendCount <= ToolSendLimit)
        ++toolSendCount;
    if (toolSendCount > ToolSendLimit)
        return;
    const int t = getIVariable(CurrentToolVariable);
    unsigned short values[5];
    toolRecord(t, toolStepsX(*this, t), toolStepsZ(*this, t), values);
    setZelSlaveVariables(MainBoardSlave, ToolVariablesFirst, ToolVariablesMask, values);
    sendExtVariable(MailboxToolY, toolStepsY(*this, t));
    sendExtVariable(MailboxToolC, toolStepsC(*this, t));
}

// Sends the current tool to the main board and to the enabled additional devices, then its
// corrections. Call it after the tool variable has its new value, since the number is read from
// there.
void ZelCNC::configureToolNumber()
{
    // On this path neither toolNumberSent nor lastConfiguredTool is set, so the tool does not yet
    // count as configured.
    if (!workOffsetsReceived) {
        sendToolNumber();
        return;
    }
    const int t = getIVariable(CurrentToolVariable);
    // Cancelled length compensation zeroes Z alone; X, Y and C are still sent. sendToolNumber()
    // does not look at this mode.
    const int z = getIVariable(LengthOffsetMode) == LengthCancelled ? 0 : toolStepsZ(*this, t);
    unsigned short values[5];
    toolRecord(t, toolStepsX(*this, t), z, values);
    setZelSlaveVariables(MainBoardSlave, ToolVariablesFirst, ToolVariablesMask, values);
    for (int i = 0; i < multidevCount(); ++i) {
        // The enable flags start one variable after MultidevEnableVariable: device 0 is ruled by
        // the first one behind it.
        if (getIVariable(MultidevEnableVariable + 1 + i) != 0)
            multidev(i)->setVariables(ToolVariablesFirst, ToolVariablesMask, values);
    }
    sendExtVariable(MailboxToolY, toolStepsY(*this, t));
    int c = toolStepsC(*this, t);
    if (isLathe(*this) && t >= 0 && t <= 99)
        c += steps(toolOffsetC(t), pulsesPerUnit(5));
    sendExtVariable(MailboxToolC, c);
    updateToolCorrection();
    toolNumberSent = true;
    lastConfiguredTool = t;
    m_workOffsetViewTimer.start(WorkOffsetViewMs);
}

// Works out the X and Z corrections of the current tool and sends them in steps. Both are sent
// even when they are 0, so that the values of the previous tool do not stay on the board.
void ZelCNC::updateToolCorrection()
{
    const int t = getIVariable(CurrentToolVariable);
    const bool lathe = isLathe(*this);
    int xPlus = 0;
    if (lathe) {
        double plus = toolOffsetPlus(t, 0);
        // Here the value is halved before rounding, in units and not in steps.
        if (latheXDiameter())
            plus /= 2;
        xPlus = steps(plus, pulsesPerUnit(0));
    }
    sendExtVariable(MailboxLatheXPlus, xPlus);
    double d = 0.0;
    if (lathe)
        d = toolOffsetPlus(t, 2);
    else if (t >= 1 && t <= 99)
        d = getFVariable(ZCorrectionOfCurrentTool + t);
    setGVariable(ZCorrectionOfCurrentTool, d);
    sendExtVariable(MailboxZCorrection, steps(d, pulsesPerUnit(2)));
}

void ZelCNC::assignToolLength(int axis, double length)
{
    // Axes 0 to 8 map to the variables 272 to 280; any other number would land in a variable with
    // another use.
    if (axis < 0 || axis > 8) {
        qDebug() << "ZelCNC::assignToolLength: wrong axis:" << axis;
        return;
    }
    qDebug() << "currentWorkOffset==" << currentWorkOffset(axis);
    if (axis == 0 && xDiameter(*this))
        length /= 2;
    qDebug() << "assignToolLength/" << axis << "(" << length << "+ (delta)" << 0 << ") was:"
             << getFVariable(5401 + axis);
    const double k = pulsesPerUnit(axis);
    // The sign is turned for the board: a length of 12.5 at 400 pulses per unit is sent as -5000,
    // for axis 2 in variable 274.
    const int value = steps(-length, k);
    sendExtVariable(quint16(MailboxAssignedLength + axis), value);
    // An axis with 0 pulses per unit would divide by zero in this log line.
    qDebug() << ">>assignToolLength/" << (k != 0.0 ? value / k : 0.0);
}

// Selects the tool through a G-code line run directly, so the change takes the same way as one
// from a program.
void ZelCNC::reloadToolLength(int tool)
{
    QStringList lines{QStringLiteral("G90 G10 L80 P5400 Q%1").arg(tool)};
    directRun(&lines);
}

void ZelCNC::addToolLength2List(int mode, double delta)
{
    // Mode 2 stands for Z here; other modes leave the table as it is.
    if (mode != 2)
        return;
    const QVector<int> tools = toolList();
    for (int i = 0; i < tools.size(); ++i) {
        const int b = tools.at(i);
        // The total, entry 0 included, becomes the tool's own length.
        const double old = toolLengthZ0(b);
        setToolLength(b, QLatin1Char('z'), old + delta);
        qDebug() << i << "ADD to TOOL(" << b << ")" << delta << "+" << old;
    }
}

// True only for a number in the tool list. An unknown number is reported, and while a job runs it
// also stops the program; without a configuration the answer is false with no message.
bool ZelCNC::checkToolNumberValid(int tool)
{
    if (notConfigured())
        return false;
    if (toolList().contains(tool))
        return true;
    if (getIVariable(JobRunning) != 0) {
        kmessage(QString::asprintf("Error: Invalid Tool number (%d), Running stopped", tool), 1);
        stopProgram(InvalidToolStopReason);
    } else {
        kmessage(QString::asprintf("Error: Invalid Tool number (%d)", tool), 1);
    }
    return false;
}

// The G-variables 8777 to 8779 lead and the tool table follows: the offsets of the guide tool are
// compared with them, changed where they differ, and loaded again if that tool is selected.
void ZelCNC::updateLaserGuideOffset()
{
    const int g = getIVariable(LaserGuideTool);
    const QString toolItem = QStringLiteral("cnc-gvariable-%1").arg(LaserGuideTool);
    if (!getItem(toolItem))
        addItem(toolItem, double(g));
    // 0 means that no guide tool is chosen; its item has been made by then, so the setting exists
    // in the profile all the same.
    if (g == 0)
        return;
    const double gx = getFVariable(LaserGuideX);
    const double gy = getFVariable(LaserGuideY);
    // toolOffset reads 0 beyond tool 99.
    const double x = toolOffset(g, 0, 0);
    const double y = toolOffset(g, 1, 0);
    // Without the tolerance, rounding noise would rewrite the table and reselect the tool:
    // 12.50005 against 12.5 counts as equal.
    const bool xChanged = std::fabs(x - gx) > LaserGuideTolerance;
    const bool yChanged = std::fabs(y - gy) > LaserGuideTolerance;
    if (!xChanged && !yChanged)
        return;
    if (xChanged) {
        setToolLength(g, QLatin1Char('x'), gx);
        const QString name = QStringLiteral("cnc-gvariable-%1").arg(LaserGuideX);
        // The item is only created when missing; one that exists is not written here.
        if (!getItem(name))
            addItem(name, gx);
    }
    if (yChanged) {
        setToolLength(g, QLatin1Char('y'), gy);
        const QString name = QStringLiteral("cnc-gvariable-%1").arg(LaserGuideY);
        if (!getItem(name))
            addItem(name, gy);
    }
    // For a tool that is not selected the changed table is enough: its offsets are sent when it is
    // selected.
    if (g != getIVariable(CurrentToolVariable))
        return;
    // Selecting another tool and the guide tool again makes the board load the new offsets.
    QStringList lines{QStringLiteral("G10L80P5400Q1"), QStringLiteral("G4P1"),
                      QStringLiteral("G10L80P5400Q%1").arg(g)};
    qDebug() << "LASER-GUIDE SELECTED, reselect::" << lines;
    directRun(&lines);
}
