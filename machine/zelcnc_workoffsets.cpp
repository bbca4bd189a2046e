// Work offsets: the stored copy of every coordinate system in G-variables and items, the G92
// set, the board's work-offset message checked against the stored copy, the view refresh, the
// download of offsets through the interpreter and the G10 L70 lines. GUI thread.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <core/numeric.h>
#include <machine/zelguineighbours.h>
#include <machine/zelviewsbase.h>
#include <motion/csoftlimitschecker.h>
#include <motion/devdrive.h>
#include <motion/zelinterpreter.h>
#include <nc/zeljob.h>

#include <QDebug>
#include <cmath>
#include <cstring>

static const int ActiveSystem = 5220;
// The variable of axis i in system s is 5201 + 20 * s + i. System 1 starts at 5221 and the last
// one used, system 9 with axis 8, is 5389, just below the tool offsets from 5401.
static const int WorkOffsetBase = 5201;
static const int SystemStride = 20;
static const int MachinePositionFirst = 5021;
static const int ToolOffsetFirst = 5401;
static const int ToolDiameter = 5410;
static const int SaveFlag = 5900;
static const int StopPointFirst = 5461;
static const int WorkOffsetSaveDelayMs = 2000;
static const int CornerTieResetMs = 300;
// A message naming the previous tool again this soon after a switch is taken as stale.
static const qint64 PreviousToolMs = 300;
// Counted in board steps, not in units, and applied to both signs.
static const qint32 BoardOffsetLimit = 1000000000;
static const int MaxAxes = 8;
// Follows the two value tables of a board message when two more bytes come with it: the coordinate
// system and the tool number.
static const unsigned char Marker = 'U';
// Stop reasons: work offset above or below the board's range, or a tool offset that does not
// match the table; the coordinate system changed; the board's tool offset.
static const int OffsetAboveReason = 45;
static const int OffsetBelowReason = 46;
static const int SystemChangedReason = 47;
static const int ToolOffsetReason = 49;

static bool validSystem(int s)
{
    return s >= 1 && s <= 9;
}

// Least significant byte first, whatever the host's byte order. The bytes are widened to quint32
// before the shift, because a top byte of 128 or more shifted by 24 would not fit an int. FE FF FF
// FF gives -2.
static qint32 readLe32(const unsigned char *p)
{
    return qint32(quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24);
}

// Length of one board step: 400 pulses per unit give 0.0025. An axis with 0 pulses per unit gives
// 0 instead of a division by zero, so its board values convert to 0.
static double perStep(const ZelCNC &core, int axis)
{
    const double k = core.pulsesPerUnit(axis);
    return k != 0.0 ? 1.0 / k : 0.0;
}

// The one place here that writes an offset to both the G-variable and the profile item. Returns
// true only when the value moved by more than 1e-6; a refused system or axis also returns false,
// so false does not mean that the offset was accepted.
bool ZelCNC::setWorkOffsetX(uchar s, int i, double v)
{
    if (!validSystem(s)) {
        qDebug() << "Illegal Work Coordinates Number:" << s;
        return false;
    }
    if (i < 0 || i > 8) {
        qDebug() << "ZelCNC::setWorkOffsetX: wrong axis:" << i;
        return false;
    }
    const int n = WorkOffsetBase + SystemStride * s + i;
    bool changed = false;
    if (std::fabs(v - getFVariable(n)) > 1e-6) {
        // One bit per axis, collected over several calls until workOffsetUpdateView clears them.
        workOffsetChangedAxes |= 1 << i;
        setVariable(n, v);
        // Has to keep the form that updateWorkCoordinate takes apart: prefix, system number, dash,
        // axis letter.
        const QString name = QString::asprintf("work-coordinates-%d-%c", s, LowerAxisLetters[i]);
        if (!setItem(name, v))
            addItem(name, v);
        // The job is parsed again only while the work status is 0 and no load is under way, and
        // only for a configured axis.
        if (m_workStatus == 0 && isAxisConfigured(i) && KJob && !KJob->loading)
            KJob->reParseFile();
        changed = true;
    }
    // Reached for an unchanged value too. While a save is already pending no other is requested,
    // so a run of changes does not keep pushing the save back.
    setGVariable(SaveFlag, 0);
    if (!m_variablesSaveTimer.isActive())
        saveXmlVConfigDelayed(WorkOffsetSaveDelayMs);
    return changed;
}

void ZelCNC::setWorkOffset(uchar s, char axis, double v)
{
    static const char Letters[] = "xyzabc";
    int i = -1;
    // Digits 0 to 5 and the lower-case letters name the same six axes: '2' and 'z' both give 2.
    // The '\0' test is needed because strchr also finds the terminator, which would give index 6.
    if (axis >= '0' && axis <= '5')
        i = axis - '0';
    else if (axis != '\0' && std::strchr(Letters, axis))
        i = int(std::strchr(Letters, axis) - Letters);
    if (i < 0)
        return;
    // With diameter mode on a type 1 machine the X value given here is halved: 50 is passed on as
    // 25. Callers of setWorkOffsetX bypass this step.
    if (i == 0 && machineType() == 1 && latheXDiameter())
        v /= 2;
    setWorkOffsetX(s, i, v);
}

// The result is 0 whether or not anything changed; use setWorkOffsetX where the answer matters.
int ZelCNC::updateWorkOffsetX(uchar s, int i, double v)
{
    setWorkOffsetX(s, i, v);
    return 0;
}

void ZelCNC::updateWorkCoordinate(QString name)
{
    // Must be read before the next statement, since remove() cuts the prefix out of this by-value
    // copy of the name. "work-coordinates-2-y" leaves "2" and "y", hence system 2, axis 'y'. A
    // system that is not a number becomes 0, which setWorkOffsetX refuses.
    const double value = getItemValue(name);
    const QStringList parts =
        name.remove(QStringLiteral("work-coordinates-")).split(QLatin1Char('-'));
    if (parts.size() != 2 || parts.at(1).isEmpty())
        return;
    setWorkOffset(uchar(parts.at(0).toInt()), parts.at(1).at(0).toLatin1(), value);
}

void ZelCNC::g92set(int i, double v)
{
    const int s = getIVariable(ActiveSystem);
    // Outside 1 to 9 the formula would land on the tool offsets and beyond.
    if (!validSystem(s) || i < 0 || i > 8) {
        qDebug() << "ZelCNC::g92set: wrong coordinate system or axis:" << s << i;
        return;
    }
    // Chosen so that the present position reads v: machine position 120, tool offset 10 and v 0
    // store 110. Only the G-variable is written; the item and the changed-axes bits are left
    // alone.
    setGVariable(WorkOffsetBase + SystemStride * s + i,
                 getFVariable(MachinePositionFirst + i) - getFVariable(ToolOffsetFirst + i) - v);
}

// Compares one axis of a board message with the stored values and reports; it corrects nothing.
// Must run before the new offset is stored, or the difference it looks for would be gone. The
// program is stopped only while a job runs.
void ZelCNC::validateWorkOffset(int s, int tool, int i, double offset, double toolOffset)
{
    const bool running = getIVariable(JobRunning) != 0;
    const int active = getIVariable(ActiveSystem);
    if (s != active) {
        kmessage(
            QString::asprintf("Error: Coordinate system changed unexpectedly: %d != %d", active, s),
            1);
        if (running)
            stopProgram(SystemChangedReason);
        return;
    }
    // Tolerance for rounding to whole steps: at 400 pulses per unit it is 0.005.
    const double twoSteps = 2 * perStep(*this, i);
    const double stored = currentWorkOffset(i);
    if (std::fabs(offset - stored) > twoSteps) {
        qDebug() << i << "Offset Changed with flag!!!" << offset << "!=" << stored;
        // Tells workOffsetData, after its axis loop, that a difference was seen. This case neither
        // stops the program nor goes on to the tool offset check.
        m_workOffsetReportCounter = 2;
        return;
    }
    const double table = ZelCNCBase::toolOffset(tool, i, 0);
    if (std::fabs(toolOffset - table) > twoSteps) {
        kmessage(QString::asprintf("Error: Tool Offset changed T%d (%d): %f != %f", tool, i,
                                   toolOffset, table),
                 1);
        if (running)
            stopProgram(ToolOffsetReason);
    }
}

// Size a message must have: n work offsets and n tool offsets of 4 bytes, then optionally the
// marker and its two bytes. Three axes need 24 bytes, or 27 with the marker. The marker is read
// only when the length covers it, so a 25-byte message ending in it asks for 27 and is dropped by
// the caller.
int ZelCNC::workOffsetMessageBytes(const unsigned char *values, unsigned char n, int length)
{
    const int bytes = 8 * qMin(int(n), MaxAxes);
    if (values && length > bytes && values[bytes] == Marker)
        return bytes + 3;
    return bytes;
}

void ZelCNC::workOffsetData(const unsigned char *values, unsigned char count, int length)
{
    const int needed = workOffsetMessageBytes(values, count, length);
    if (!values || length < needed) {
        qDebug() << "ZelCNC::workOffsetData: message of" << length << "bytes for" << int(count)
                 << "axes dropped, it needs" << needed;
        return;
    }
    if (m_notConfigured) {
        // Cleared so that the first message handled after configuration counts as the first one
        // and sends the servo records again.
        workOffsetsReceived = false;
        previousToolNumber = getIVariable(CurrentToolVariable);
        sendToolNumber();
        return;
    }
    toolSendCount = 0;
    int n = count;
    if (n > MaxAxes) {
        qDebug() << "(200)currentWorkOffsetData():  Illegal axis number:" << MaxAxes;
        n = MaxAxes;
    }
    const bool running = getIVariable(JobRunning) != 0;
    // Taken before the marker block can overwrite the variable. That is how validateWorkOffset
    // notices a change: with 1 here and 2 from the board it reports 2 != 1.
    const int s = getIVariable(ActiveSystem);
    int c = getIVariable(CurrentToolVariable);
    if (length > 8 * n && values[8 * n] == Marker) {
        setGVariable(ActiveSystem, values[8 * n + 1]);
        configureToolSoftLimits();
        c = values[8 * n + 2];
        const int current = getIVariable(CurrentToolVariable);
        if (toolNumberSent && c != current) {
            const qint64 now = workOffsetClock();
            const bool recent = m_toolSwitchSeen && now - m_toolSwitchMs <= PreviousToolMs;
            // Renewed by a stale message as well, so the window slides. After a switch from 3 to 5
            // at 1000 ms, a message naming 3 at 1200 is ignored, and another at 1400 too, being
            // only 200 ms after the last.
            m_toolSwitchMs = now;
            m_toolSwitchSeen = true;
            if (!recent || c != previousToolNumber) {
                // The board has taken the tool already: no new send, the corrections follow.
                previousToolNumber = current;
                setVariable(CurrentToolVariable, c);
                updateToolCorrection();
            } else {
                qDebug() << "ERROR::TRYING==TO==SET==PREVIOUS==TOOL" << c << previousToolNumber
                         << current;
            }
        }
    }
    setGVariable(ToolDiameter, 2 * toolRadius(c));

    const bool diameter = machineType() == 1 && latheXDiameter();
    for (int i = 0; i < n; ++i) {
        qint32 w = readLe32(values + 4 * i);
        const qint32 t = readLe32(values + 4 * n + 4 * i);
        if (w > BoardOffsetLimit || w < -BoardOffsetLimit) {
            kmessage(QString::asprintf("Error: wrong Work Offset Data (%d): %d, ", i, w), 1);
            const bool above = w > 0;
            if (running)
                stopProgram(above ? OffsetAboveReason : OffsetBelowReason);
            // Clamped rather than skipped, so the remaining checks and the other axes are still
            // handled: 1200000000 becomes 1000000000.
            w = above ? BoardOffsetLimit : -BoardOffsetLimit;
        }
        const double unit = perStep(*this, i);
        double offset = w * unit;
        double tool = t * unit;
        if (i == 0 && diameter) {
            offset *= 2;
            tool *= 2;
        }
        // Whatever the board reports for an unconfigured axis, 0 is compared and stored.
        if (!isAxisConfigured(i))
            offset = 0.0;
        validateWorkOffset(s, c, i, offset, tool);
        if (validSystem(s))
            setWorkOffsetX(uchar(s), i, offset);
        else
            qDebug() << "Illegal Work Coordinates Number:" << s;

        const double table = ZelCNCBase::toolOffset(c, i, 0);
        // With length compensation cancelled the Z tool offset variable keeps its value instead of
        // taking the table's. The work offset of the axis has already been stored above.
        if (i == 2 && getIVariable(LengthOffsetMode) == LengthCancelled)
            continue;
        const double old = getFVariable(ToolOffsetFirst + i);
        if (std::fabs(old - table) > unit) {
            // A difference is an error only when the tool is still the configured one; after a
            // tool change it is expected. A pending length_offset_changed excuses the Z axis once.
            // In either case the variable then takes the table value.
            if (c == lastConfiguredTool) {
                if (i == 2 && length_offset_changed) {
                    length_offset_changed = 0;
                } else {
                    kmessage(QString::asprintf("Error: Tool Offset changed unexpectedly %f <<>> "
                                               "%f, ",
                                               table, old),
                             1);
                    if (running)
                        stopProgram(OffsetBelowReason);
                }
            }
            setGVariable(ToolOffsetFirst + i, table);
        }
    }

    // Cleared even if the Z axis did not use it, so the excuse never reaches the next message.
    length_offset_changed = 0;
    bool configured = false;
    const int marker = m_workOffsetReportCounter;
    // Above 1 means validateWorkOffset saw a changed offset in this message. At 1 the tool should
    // be the configured one, otherwise the tool number is configured again.
    if (marker > 1) {
        m_workOffsetReportCounter = 0;
    } else if (marker == 1) {
        if (c == lastConfiguredTool) {
            configured = true;
        } else {
            if (getIVariable(LengthOffsetMode) != LengthCancelled)
                qDebug() << "Tool changed, but the same offsets?" << lastConfiguredTool
                         << "!=" << c;
            configureToolNumber();
        }
    }
    if (!configured && c != lastConfiguredTool) {
        qDebug() << "Update Tool Number++Offsets";
        lastConfiguredTool = c;
    }

    // Comes after the axis loop so that the test runs with the new offsets in place.
    if (m_softLimitsChecker)
        m_softLimitsChecker->test(1);
    if (!workOffsetsReceived) {
        workOffsetsReceived = true;
        // The servo records belong to the configuration, which the simulator does not take.
        if (!linkedToSimulator())
            sendQX5PidData();
    }
    if (!toolNumberSent)
        configureToolNumber();
    if (m_ncCornerTie) {
        m_ncCornerTie = false;
        m_cornerTieResetTimer.start(CornerTieResetMs);
    }
    // The redraw is left to the timer instead of being done inside the message handling.
    m_workOffsetViewTimer.start(WorkOffsetViewMs);
}

void ZelCNC::workOffsetUpdateView()
{
    // Stopped first, so that a direct call also cancels a refresh still pending.
    m_workOffsetViewTimer.stop();
    if (ZelViewsBase *views = zelGuiNeighbours().views) {
        if (m_devDrive)
            m_devDrive->workOffsetsChanged = true;
        views->WorkOffsetChanged();
        ZelXPoint stop;
        for (int k = 0; k < 4; ++k)
            stop.set(k, getFVariable(StopPointFirst + k));
        views->moveMarker(0, stop);
        views->setViewWorkOffset(currentWorkOffset(0), currentWorkOffset(1));
    }
    // Cleared last, so the bits are still set while the views are told; cleared without views as
    // well.
    workOffsetChangedAxes = 0;
}

// Opens a download: begin, then sendG10L2 for the systems wanted, then end. Without an interpreter
// the three calls do nothing.
void ZelCNC::sendG10L2_begin()
{
    qDebug() << "ZelCNC::sendG10L2_begin()";
    if (m_interpreter)
        m_interpreter->sendProgramStart();
}

void ZelCNC::sendG10L2(int s, const ZelXPoint &offsets)
{
    if (m_interpreter)
        m_interpreter->sendG10L2(s, offsets);
}

void ZelCNC::sendG10L2_end()
{
    qDebug() << "ZelCNC::sendG10L2_end()";
    if (!m_interpreter)
        return;
    // The M02 has to go out before the program end closes the download.
    m_interpreter->sendM02(false);
    m_interpreter->sendProgramEnd();
}

// One G10 L70 line for axis i through the direct run, logged as a warning.
static void sendG10L70(ZelCNC &core, const char *caption, const char *format, short i, double v)
{
    if (i < 0 || i > 8) {
        qDebug() << caption << "wrong axis:" << i;
        return;
    }
    // The format must take a character and then a double, in that order. Three decimals are sent,
    // so 12.3456 goes out as 12.346.
    const QString line = QString::asprintf(format, LowerAxisLetters[i], v);
    qWarning() << caption << i << v << line;
    QStringList lines{line};
    core.directRun(&lines);
}

void ZelCNC::sendG10L70P0(short axis, double offset)
{
    sendG10L70(*this, "sendG10L70P0: ", "G10L70P0 %c %1.3f", axis, offset);
}

// The P word names variable 5220, the active system's number, so the line itself refers to the
// system instead of having it filled in here.
void ZelCNC::sendG10L70Px(short axis, double offset)
{
    sendG10L70(*this, "sendG10L70P#5220: ", "G10L70P#5220 %c %1.3f", axis, offset);
}
