/*
 * Keeps the tool table and answers what the rest of the core asks of it: offsets, lengths, radii
 * and the additional offsets. The getters go through the bounds check of toolEntry(), directly or
 * by way of small static helpers that add entry 0 or limit the tool range. The setters change the
 * table and, for radii and lengths, also the matching item; G-variable 5410 follows when the tool
 * is the one in 5400. The last functions hold the tool radius compensation settings.
 */
#include <core/numeric.h>
#include <machine/zelcnc.h>

#include <QDebug>
#include <cmath>

KTool *ZelCNC::toolEntry(int n)
{
    // Casting the const version's result keeps the range check in one place; the caller still has
    // to test for null.
    return const_cast<KTool *>(static_cast<const ZelCNC *>(this)->toolEntry(n));
}

// Tool numbers come from G-variables and items that may hold anything, a negative number
// among them: nothing outside 0 to 100 reaches the table.
const KTool *ZelCNC::toolEntry(int n) const
{
    if (n < 0 || n >= ToolTableSize) {
        qDebug() << "ZelCNC::toolEntry(): wrong tool number:" << n;
        return nullptr;
    }
    return &m_toolTable[size_t(n)];
}

// One field of a tool table entry; 0 for a number outside the table.
static double toolField(const ZelCNC &core, int tool, SharedValue<double> KTool::*field)
{
    const KTool *entry = core.toolEntry(tool);
    return entry ? (entry->*field).load() : 0.0;
}

// Entry 0 is the base of every tool: a total is entry 0 plus the tool, entry 0 alone for
// tool 0, and 0 beyond `last`.
static double toolTotal(const ZelCNC &core, int tool, int last, SharedValue<double> KTool::*field)
{
    // `last` differs by field: X ends at tool 99, while Y and length also cover entry 100.
    if (tool < 0 || tool > last)
        return 0.0;
    const double base = toolField(core, 0, field);
    // With 10 in entry 0 and 2.5 in entry 5, tool 5 gives 12.5 and tool 0 gives 10; the test for 0
    // keeps the base from being added to itself.
    return tool == 0 ? base : base + toolField(core, tool, field);
}

// The additional offsets belong to the tools 1 to 99.
static double toolPlus(const ZelCNC &core, int tool, SharedValue<double> KTool::*field)
{
    return (tool >= 1 && tool <= 99) ? toolField(core, tool, field) : 0.0;
}

double ZelCNC::toolLengthX0(int tool) const
{
    return toolTotal(*this, tool, 99, &KTool::xOffset);
}

double ZelCNC::toolLengthY0(int tool) const
{
    return toolTotal(*this, tool, 100, &KTool::yOffset);
}

double ZelCNC::toolLengthZ0(int tool) const
{
    return toolTotal(*this, tool, 100, &KTool::length);
}

int ZelCNC::toolLengthZ(int tool) const
{
    if (tool < 0 || tool >= ToolTableSize)
        return 0;
    // The sum is rounded once, not each part: a total of 12.5 at 400 pulses per unit gives 5000.
    return iround(toolLengthZ0(tool) * axisPulsesPerUnit[2].load());
}

// The entry's own C offset, without entry 0; whoever needs the total adds entry 0 itself, as
// toolStepsC() does.
double ZelCNC::toolOffsetC(int tool) const
{
    return toolField(*this, tool, &KTool::cOffset);
}

// Reads the field as stored, without the base that toolLengthX0() and its neighbours add. Axes are
// numbered as in the setters, so C is 5, and an axis without a field gives 0.
double ZelCNC::toolEntryOffset(int tool, int axis) const
{
    switch (axis) {
    case 0:
        return toolField(*this, tool, &KTool::xOffset);
    case 1:
        return toolField(*this, tool, &KTool::yOffset);
    case 2:
        return toolField(*this, tool, &KTool::length);
    case 5:
        return toolField(*this, tool, &KTool::cOffset);
    default:
        return 0.0;
    }
}

double ZelCNC::toolLengthPlusX(int tool) const
{
    return toolPlus(*this, tool, &KTool::xOffsetPlus);
}

double ZelCNC::toolLengthPlusY(int tool) const
{
    return toolPlus(*this, tool, &KTool::yOffsetPlus);
}

double ZelCNC::toolLengthPlusZ(int tool) const
{
    return toolPlus(*this, tool, &KTool::zOffsetPlus);
}

// Gives 0 unless the machine type is 1, so callers can add it without harm on other machines.
// Unlike toolLengthPlusX() and the like, it accepts tool 0 and reads entry 0 for it.
double ZelCNC::toolOffsetPlus(int tool, int axis)
{
    if (machineType() != 1 || tool < 0 || tool > 99)
        return 0.0;
    switch (axis) {
    case 0:
        return toolField(*this, tool, &KTool::xOffsetPlus);
    case 1:
        return toolField(*this, tool, &KTool::yOffsetPlus);
    case 2:
        return toolField(*this, tool, &KTool::zOffsetPlus);
    case 5:
        return toolField(*this, tool, &KTool::cOffset);
    default:
        return 0.0;
    }
}

double ZelCNC::toolRadius(double n) const
{
    const int number = iround(n);
    // Entry 0 has no radius of its own.
    if (number < 1 || number >= ToolTableSize)
        return 0.0;
    // The range was checked above, so the entry cannot be null here.
    return toolEntry(number)->radius;
}

double ZelCNC::toolRadius0() const
{
    return toolEntry(1)->radius;
}

void ZelCNC::setToolRadius0(double r)
{
    // Tool 1 is a fixed, valid entry, so no null check is needed.
    toolEntry(1)->radius = r;
    setItem(QStringLiteral("tool-diameter-1"), 2 * r);
    if (getIVariable(5400) == 1)
        setGVariable(5410, 2 * r);
    m_toolRadiusChanged = true;
}

void ZelCNC::setToolRadius(int tool, double r)
{
    // Narrower than the table: entry 100 exists but takes no radius here, while entry 0 is
    // accepted.
    if (tool < 0 || tool > 99) {
        qDebug() << "ZelCNC::setToolRadius: wrong tool number:" << tool;
        return;
    }
    toolEntry(tool)->radius = r;
    // Items and G-variable 5410 hold diameters, the table holds radii: a radius of 3 is stored as
    // 6.
    setItem(QStringLiteral("tool-diameter-%1").arg(tool), 2 * r);
    if (getIVariable(5400) == tool) {
        setItem(QStringLiteral("cnc-gvariable-5410"), 2 * r);
        setGVariable(5410, 2 * r);
    }
    m_toolRadiusChanged = true;
}

void ZelCNC::setToolLength(int tool, QChar axis, double value)
{
    // The returned letter is always x, y, z or c, even when the axis came as a digit, so both
    // spellings reach the same item: tool 7 with axis '2' writes "tool-length-offset-7-z".
    const char letter = applyToolLength(tool, axis, value);
    // The tools document keeps the table over a restart: its item is read back at the next
    // load.
    if (letter)
        setItem(QStringLiteral("tool-length-offset-%1-%2").arg(tool).arg(QLatin1Char(letter)),
                value);
}

// Changes the table alone and writes no item. Returns the axis letter on success and 0 for a wrong
// tool or axis, which tells setToolLength() to store nothing.
char ZelCNC::applyToolLength(int tool, QChar axis, double value)
{
    KTool *entry = lengthToolEntry(tool, "setToolLength");
    if (!entry)
        return 0;
    // A character outside Latin-1 becomes 0 here and so ends in the default branch.
    switch (axis.toLatin1()) {
    case '0':
    case 'x':
        if (entry->xOffset != value)
            entry->xOffset = value;
        return 'x';
    case '1':
    case 'y':
        entry->setYOffset(value);
        return 'y';
    case '2':
    case 'z':
        entry->setLength_(value);
        return 'z';
    case '5':
    case 'c':
        entry->cOffset = value;
        return 'c';
    default:
        qDebug() << "ZelCNC::setToolLength : wrong axis:" << axis;
        return 0;
    }
}

void ZelCNC::setToolLengthU(int tool, QChar axis, double &value)
{
    setToolLength(tool, axis, value);
}

void ZelCNC::setToolLengthPlus(int tool, QChar axis, double value)
{
    KTool *entry = lengthToolEntry(tool, "setToolLengthPlus");
    if (!entry)
        return;
    switch (axis.toLatin1()) {
    case '0':
    case 'x':
        entry->xOffsetPlus = value;
        break;
    case '1':
    case 'y':
        entry->yOffsetPlus = value;
        break;
    case '2':
    case 'z':
        entry->zOffsetPlus = value;
        break;
    default:
        qDebug() << "ZelCNC::setToolLengthPlus: wrong axis:" << axis;
        return;
    }
    // The board holds the correction of the current tool, so a change to that tool is sent at
    // once; other tools get theirs when they are selected. A wrong axis has returned before this.
    if (tool == getIVariable(5400))
        updateToolCorrection();
}

// The common gate of the length setters; `setter` serves only to name the caller in the log.
KTool *ZelCNC::lengthToolEntry(int tool, const char *setter)
{
    // Tool numbers come from G-variables any program may write: only 0 to 99 are tools.
    if (tool < 0 || tool > 99) {
        qDebug().noquote()
            << QStringLiteral("ZelCNC::%1: wrong tool number:").arg(QLatin1String(setter)) << tool;
        return nullptr;
    }
    return toolEntry(tool);
}

void ZelCNC::setToolCorrection(int tool, int kind, double value)
{
    // 0 means that no correction belongs to this tool, and nothing is written.
    const int n = toolCorrectionNumber(tool);
    if (n == 0)
        return;
    if (kind == 0)
        setGVariable(4600 + n, value);
    else if (kind == 2)
        setGVariable(4700 + n, value);
}

int ZelCNC::trcAlgorithm() const
{
    const int type = machineType();
    // The configured algorithm counts for machine types 2 and 3; the others get 1 whatever was
    // read.
    return (type == 2 || type == 3) ? m_trcAlgorithm : 1;
}

// Returns true when the name was one of these settings, whether or not the value was adjusted.
bool ZelCNC::readTrcCfgValue(const QString &name, double value)
{
    if (name == QLatin1String("tool-radius-corner-round-angle")) {
        // Degrees become the remaining part of a full turn in radians: 90 gives 3/2 pi, and 0
        // gives 2 pi.
        m_trcCornerRoundLimit = 2 * M_PI - value * M_PI / 180;
        return true;
    }
    if (name == QLatin1String("cnc-tool-radius-min-round-length")) {
        // The comparison turns a negative value, and NaN as well, into 0.
        m_trcMinRoundLength = value > 0 ? value : 0.0;
        return true;
    }
    if (name == QLatin1String("cnc-trc-algorithm")) {
        m_trcAlgorithm = iround(value);
        return true;
    }
    return false;
}
