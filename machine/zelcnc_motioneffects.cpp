// G-variable writes with an effect on motion: modal states, tool corrections and lengths,
// home positions and work coordinates, limits, tube modes, the job transform, speeds, jog,
// the taught points, encoder synchronisation and the hand wheel.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <core/numeric.h>
#include <core/planegeometry.h>
#include <machine/ktoolmanagerbase.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>

#include <QCoreApplication>
#include <QDebug>
#include <cmath>
#include <cstring>
#include <limits>

// Two values closer than this count as equal for the compared effects.
static const double AngleTolerance = 0.001;
static const double LengthTolerance = 1e-9;
static const int SoftLimitsTimerMs = 1000;
static const int ProgramLine = 6063;
static const int ProgramLines = 6064;
static const int ProgramShare = 6067;
static const int FeedSpeed = 7030;
static const int TubeSelector = 7453;
static const int TeachMode = 8715;
static const int WheelFirst = 9251;
static const int WheelSecond = 9252;
static const double NewWheelFirmware = 17.0;

static QString letter(int axis)
{
    return QString(QLatin1Char(LowerAxisLetters[axis]));
}

// x * 2^24 truncated to an integer, within 64 bits.
static qint64 fixedPoint24(double x)
{
    const double v = std::trunc(x * 16777216.0);
    if (!(v > -9.2e18))
        return std::numeric_limits<qint64>::min();
    if (!(v < 9.2e18))
        return std::numeric_limits<qint64>::max();
    return qint64(v);
}

bool ZelCNC::comparedChange(int n, double x)
{
    return std::fabs(getFVariable(n) - x) >= CompareTolerance;
}

void ZelCNC::comparedStoreLogged(int n, double x)
{
    if (!comparedChange(n, x))
        return;
    qDebug() << "setGVariable: Unknown address:" << n << "  value=" << x;
    setVariable(n, x);
}

void ZelCNC::setItemOrFallback(const QString &name, const QString &fallback, double x)
{
    if (!set123Item(name, x))
        set123Item(fallback, x);
}

void ZelCNC::motionEffect(int n, double x)
{
    const int v = iround(x);
    if (n >= 4001 && n <= 4008) {
        modalStateEffect(n, x);
    } else if (n >= 4600 && n <= 4798) {
        toolCorrectionEffect(n, x);
    } else if (n >= CurrentToolVariable && n <= 5409) {
        toolEffect(n, x);
    } else if (n == 4800) {
        if (std::fabs(x) > 1)
            stopProgram(40);
        setVariable(n, x);
    } else if (n >= 5161 && n <= 5399) {
        offsetEffect(n, x);
    } else if (n >= 5421 && n <= 5440) {
        const bool maximum = n >= 5431;
        setSoftLimit(maximum ? 1 : 0, quint8(n - (maximum ? 5431 : 5421)), x);
        setVariable(n, x);
    } else if (n == 5521) {
        if (!comparedChange(n, x))
            return;
        if (x <= 0.5) {
            sendHardLimits();
        } else {
            for (unsigned code : {0u, 1u, 2u, 3u, 4u, 5u, 45u, 46u, 25u, 26u, 27u, 28u, 29u, 30u})
                clearSenError(code);
            sendHardLimitsOff();
        }
        setVariable(n, x);
    } else if (n == 5528) {
        if (!comparedChange(n, x))
            return;
        if (x > 0.5)
            m_runFlags |= 2;
        else
            m_runFlags &= ~2;
        setVariable(n, v);
    } else if (n == 7005) {
        knife_enabled = v != 0;
        setVariable(n, v);
    } else if (n == 7215) {
        assignRTCPShoulder(x);
        setVariable(n, x);
    } else if (n == 5821 || n == 5822) {
        softLimitOverride(n, x);
    } else if (n == 6083) {
        setVariable(n, x);
        soft_limit_control = v;
        m_softLimitsTimer.start(SoftLimitsTimerMs);
    } else if (n == 7448 || n == TubeSelector || n == 7455 || n == 7456) {
        tubeEffect(n, x);
    } else if (n >= SheetAngle && n <= ProgramAngle) {
        transformEffect(n, x);
    } else if ((n >= FeedSpeed && n <= 7079) || n == 7440 || (n >= 7605 && n <= 7606) ||
               n == 7695 || n == 7650 || n == 7651 || n == 5716 || n == 5717 || n == ProgramLine ||
               n == ProgramLines) {
        speedEffect(n, x);
    } else if (n == 7515 || n == 7517) {
        setVariable(n, x);
        assignToolLength(n == 7515 ? 0 : 2, x);
    } else if (n == 5801 || n == 5802) {
        if (v != 0)
            return;
        KToolManagerBase *tools = toolManager();
        if (n == 5801) {
            if (tools)
                tools->clearCurrentToolWorkTime();
            setVariable(n, x);
            qDebug() << "ToolManager->clearCurrentToolWorkTime();";
        } else {
            if (tools)
                tools->clearSelectedToolWorkTime();
            setVariable(n, x);
            qDebug() << "ToolManager->clearSelectedToolWorkTime();";
        }
    } else {
        jogEffect(n, x);
    }
}

void ZelCNC::modalStateEffect(int n, double x)
{
    if (!comparedChange(n, x))
        return;
    const int v = iround(x);
    double stored = x;
    switch (n) {
    case 4001:
        if (!((v >= 0 && v <= 3) || (v >= 80 && v <= 89)))
            stored = 0;
        break;
    case 4002:
        if (v < 17 || v > 19)
            stored = 17;
        break;
    case 4003:
        if (v != 90 && v != 91)
            stored = 90;
        break;
    case 4006:
        if (v != 20 && v != 21)
            stored = std::trunc(getItemValue(QStringLiteral("default-linear-unit")));
        break;
    case 4007:
        if (v < 40 || v > 42)
            stored = 40;
        break;
    case 4008:
        if (v != 43 && v != 49)
            stored = 43;
        break;
    default:
        break;
    }
    setVariable(n, stored);
}

void ZelCNC::toolCorrectionEffect(int n, double x)
{
    if (!comparedChange(n, x))
        return;
    const bool xCorrection = n < 4700;
    const int tool = n - (xCorrection ? 4600 : 4700);
    const int current = iround(getFVariable(CurrentToolVariable));
    if (xCorrection)
        qDebug() << "GVAR_TOOL_1_X_CORRECTION    tool" << tool << current;
    if (tool == current && machineType() != Lathe) {
        const int axis = xCorrection ? 0 : 2;
        sendExtVariable(xCorrection ? 250 : 252, iround(x * pulsesPerUnit(axis)));
    }
    setVariable(n, x);
}

void ZelCNC::toolEffect(int n, double x)
{
    const int v = iround(x);
    if (n == CurrentToolVariable) {
        if (KToolManagerBase *tools = toolManager())
            tools->toolChanged(v);
        const int held = iround(getFVariable(CurrentToolVariable));
        if (v == held) {
            setVariable(n, x);
            return;
        }
        previousToolNumber = held;
        setVariable(n, x);
        configureToolNumber();
        return;
    }
    if (!comparedChange(n, x))
        return;
    if (n == 5409) {
        setVariable(n, v);
        return;
    }
    const int tool = iround(getFVariable(CurrentToolVariable));
    if (tool != 0) {
        if (n == 5401 || n == 5403) {
            const QChar axis = n == 5401 ? QLatin1Char('x') : QLatin1Char('z');
            setToolLength(tool, axis, x);
        }
    } else if (std::fabs(x) > LengthTolerance) {
        kmessage(translated("No Tool in toolholder.") + QLatin1Char(' ') +
                     translated("Can't apply Tool length."),
                 1);
    }
    setVariable(n, x);
}

void ZelCNC::offsetEffect(int n, double x)
{
    struct HomeTable {
        int first;
        const char *item;
        const char *line;
    };
    static const HomeTable Homes[] = {
        {5161, "g28-home-position-", "setGVariable: GVAR_OFFSET_G28: "},
        {5181, "g30-home-position-", "setGVariable: GVAR_OFFSET_G30: "},
        {5211, "g92-offset-", "setGVariable: GVAR_OFFSET_G92: "},
    };
    if (n == 5220) {
        if (comparedChange(n, x))
            setVariable(n, iround(x));
        return;
    }
    if (n >= 5221) {
        const int k = (n - 5221) / 20;
        const int i = (n - 5221) % 20;
        if (i <= 8) {
            const QString name =
                QStringLiteral("work-coordinates-%1-").arg(k + 1) + letter(i);
            addItem(name, x);
            qDebug() << "SET  GVAR_OFFSET_G54_DATA" << n << x << name << x;
        }
        comparedStoreLogged(n, x);
        return;
    }
    if (!comparedChange(n, x))
        return;
    for (const HomeTable &home : Homes) {
        if (n >= home.first && n < home.first + 9) {
            const QString name = QLatin1String(home.item) + letter(n - home.first);
            addItem(name, x);
            qDebug().noquote() << home.line << name << "=" << x;
        }
    }
    setVariable(n, x);
}

void ZelCNC::softLimitOverride(int n, double x)
{
    const bool xAxis = n == 5821;
    const int axis = xAxis ? 0 : 1;
    qDebug() << (xAxis ? "(addr==GVAR_SOFT_LIMITS_OVERRIDE_X)//5821"
                       : "(addr==GVAR_SOFT_LIMITS_OVERRIDE_Y)//5822")
             << x;
    if (x >= 0.1) {
        setSoftLimit(0, quint8(axis), 0);
        setSoftLimit(1, quint8(axis), x);
    } else {
        double limits[2] = {-1, -1};
        for (int side = 0; side < 2; ++side) {
            bool ok = false;
            const QString name = QStringLiteral("working-area-%1-")
                                     .arg(side == 0 ? QLatin1String("min") : QLatin1String("max")) +
                                 letter(axis);
            if (!getItem(name))
                continue;
            const double value = getItemValue(name, ok);
            if (!ok)
                continue;
            limits[side] = value;
            setSoftLimit(quint8(side), quint8(axis), value);
        }
        if (xAxis)
            qDebug() << "Reset SoftLimit OVERRIDE::" << limits[0] << limits[1];
    }
    m_softLimitsTimer.start(SoftLimitsTimerMs);
    setVariable(n, x);
}

void ZelCNC::tubeEffect(int n, double x)
{
    const int v = iround(x);
    if (n == 7448) {
        if (v == 88888800 || v == 88888801) {
            tubeTypeCode = 100;
            tubeRotationAxis = v == 88888800 ? 1 : 2;
        }
        comparedStoreLogged(n, x);
        return;
    }
    if (n == TubeSelector) {
        const int old = iround(getFVariable(TubeSelector));
        if (v != old) {
            if (v == 98 || v == 99) {
                updateXYTube(v);
            } else if (v == 96 || v == 97) {
                updateXYTube2(v);
            } else if (v == 0) {
                if (old == 97 || old == 99)
                    setDimension(1, getItemValue(QStringLiteral("cnc-pulses-per-unit-1")));
                else if (old == 96 || old == 98)
                    setDimension(0, getItemValue(QStringLiteral("cnc-pulses-per-unit-0")));
            }
            setCoreConfig();
        }
        setVariable(n, x);
        return;
    }
    setVariable(n, x);
    const int mode = iround(getFVariable(TubeSelector));
    if (mode == 98 || mode == 99)
        updateXYTube(mode);
    else if (mode == 96 || mode == 97)
        updateXYTube2(mode);
}

void ZelCNC::regenerateJob()
{
    if (m_notConfigured)
        return;
    if (std::fabs(nc_transform.angleSheet) < AngleTolerance &&
        std::fabs(nc_transform.anglePrg) < AngleTolerance) {
        generateNoFlip();
        return;
    }
    setVariable(RotationPoint, 2);
    fillFlip();
    generateFlip();
}

void ZelCNC::transformEffect(int n, double x)
{
    const int v = iround(x);
    if (n == SheetAngle || n == ProgramAngle) {
        if (std::fabs(getFVariable(n) - x) <= AngleTolerance)
            return;
        if (n == SheetAngle) {
            nc_transform.setAngleSheet(x);
            setVariable(n, x);
            nc_transform.setAnglePrg(getFVariable(ProgramAngle));
        } else {
            nc_transform.setAnglePrg(x);
            setVariable(n, x);
            nc_transform.setAngleSheet(getFVariable(SheetAngle));
        }
        publishTransform();
        regenerateJob();
        return;
    }
    if (n >= 8196 && n <= 8198) {
        const int old = iround(getFVariable(n));
        setVariable(n, x);
        if (!m_notConfigured && v != old) {
            fillFlip();
            generateFlip();
        }
        return;
    }
    if (n != RotationPoint) {
        comparedStore(n, x);
        return;
    }
    qDebug() << "+(addr==GVAR_NC_ROTATION_POINT) //8199" << nc_transform.sheetPoint1Set
             << nc_transform.sheetPoint2Set;
    if (!isRunningAllowed(1, true, false, false))
        return;
    qDebug() << "(addr==GVAR_NC_ROTATION_POINT) //8199" << v << nc_transform.sheetPoint1Set
             << nc_transform.sheetPoint2Set;
    const ZelXPoint position = machinePosition();
    if (v == 1) {
        nc_transform.setSheetPoint1(position.x, position.y);
        publishTransform();
        setGVariable(8210, position.x);
        setGVariable(8211, position.y);
    } else if (v == 2) {
        nc_transform.setSheetPoint2(position.x, position.y);
        publishTransform();
        setGVariable(8212, position.x);
        setGVariable(8213, position.y);
        if (nc_transform.sheetPoint1Set) {
            qDebug() << "ANGLE_BEFORE:" << nc_transform.angleSheet;
            nc_transform.setAngleSheet(sheetAngleCorrected(nc_transform.angleSheet));
            publishTransform();
            qDebug() << ">>>>ANGLE_AFTER:" << nc_transform.angleSheet;
            setVariable(SheetAngle, nc_transform.angleSheet);
            fillFlip();
            generateFlip();
        }
    } else {
        nc_transform.setSheetPoint1(position.x, position.y);
        nc_transform.sheetX2 = position.x;
        nc_transform.sheetY2 = position.y;
        nc_transform.sheetPoint1Set = false;
        nc_transform.sheetPoint2Set = false;
        publishTransform();
        generateNoFlip();
    }
    setVariable(n, x);
}

double ZelCNC::sheetAngleCorrected(double angle)
{
    if (angle > 135)
        return angle - 180;
    if (angle < -135)
        return angle + 180;
    if (angle > 45)
        return angle - 90;
    if (angle < -45)
        return angle + 90;
    return angle;
}

void ZelCNC::speedEffect(int n, double x)
{
    const int v = iround(x);
    switch (n) {
    case 7605:
    case 7695:
        setVariable(7605, x);
        if (x > 5) {
            setVariable(FeedSpeed, x);
            setItemOrFallback(QStringLiteral("motion-feed-speed-xy"),
                              QStringLiteral("motion-feedspeed-xy"), x);
            qDebug() << "(3)##########UPDATE: motion-feed-speed" << x;
            sendPLCEvents(0);
        }
        setVariable(n, x);
        return;
    case 7606:
        setVariable(n, x);
        return;
    case 7650:
        creep_speed_time = x;
        setVariable(n, x);
        return;
    case 7651:
        creep_speed_percentage = x;
        setVariable(n, x);
        return;
    case 5716:
        setVariable(5716, x);
        setVariable(5717, 1024 * x);
        return;
    case 5717:
        setVariable(5717, 1024 * getFVariable(5716));
        return;
    case ProgramLine:
        if (v == iround(getFVariable(ProgramLine)))
            return;
        setVariable(ProgramLine, x);
        if (getFVariable(ProgramLines) == 0.0)
            qDebug() << "setGVariable: 6067 not computed, no program line count";
        else
            setVariable(ProgramShare, x / getFVariable(ProgramLines));
        return;
    case ProgramLines:
        if (v == iround(getFVariable(ProgramLines)))
            return;
        setVariable(ProgramShare, 0);
        setVariable(ProgramLines, x);
        return;
    default:
        break;
    }
    if (!comparedChange(n, x))
        return;
    if (n == 7070) {
        setVariable(n, v);
        jogStepFlag = v != 0 ? 1 : 0;
        return;
    }
    if (n == 7071 || n == 7073 || n == 7074) {
        setVariable(n, x);
        sendHardPendantOverspeed();
        return;
    }
    if (n == 7079) {
        setMotionOverspeedG0(x);
        setMotionOverspeed(effectiveFeedOverride);
        return;
    }
    if (n == 7440) {
        const int type = machineType();
        if (type == 2 || type == 3 || type == 4) {
            qDebug() << "case GVAR_CURRENT_FEEDRATE://7440//" << x;
            if (x > 1 && std::fabs(getFVariable(n) - x) > 1)
                sendPLCEvents(int(x));
        }
        setVariable(n, x);
        return;
    }
    if (n > 7069) {
        setVariable(n, x);
        return;
    }
    setVariable(n, x);
    set123Item(QStringLiteral("cnc-gvariable-%1").arg(n), x);
    sendHardPendantSpeed();
    if (n == FeedSpeed) {
        setItemOrFallback(QStringLiteral("motion-feed-speed-xy"),
                          QStringLiteral("motion-feedspeed-xy"), x);
        qDebug() << "(4)##########UPDATE: motion-feed-speed";
        sendPLCEvents(0);
    } else if (n == 7031 || n == 7032) {
        sendPLCEvents(0);
    } else if (n == 7040) {
        setItemOrFallback(QStringLiteral("motion-linear-rapid-speed"),
                          QStringLiteral("motion-rapidspeed"), x);
    } else if (n == 7050) {
        setItemOrFallback(QStringLiteral("motion-linear-jog-speed"),
                          QStringLiteral("motion-jogspeed"), x);
    }
}

void ZelCNC::jogEffect(int n, double x)
{
    const int v = iround(x);
    if (n == 5522) {
        if (comparedChange(n, x))
            setJogSize(x);
    } else if (n == 5527) {
        if (!comparedChange(n, x))
            return;
        qDebug() << "[5527]=" << x;
        emit ncMessage(v);
        setVariable(n, x);
    } else if (n == 8340) {
        axisPlusJog(v);
    } else if (n >= 8355 && n <= 8358) {
        if (v == getIVariable(n))
            return;
        setVariable(n, x);
        sendHardPendant();
    } else if (n == 8522) {
        sendExtVariable(8522, v);
        qDebug() << "GVAR_AXPLUS_SET_ZERO" << v;
        comparedStoreLogged(n, x);
    } else if (n == 8714) {
        if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs) {
            if (v != 0)
                dialogs->showZelWidget(QStringLiteral("teach-mode-widget"));
            else
                dialogs->hideZelWidget(QStringLiteral("teach-mode-widget"));
        }
        comparedStoreLogged(n, x);
    } else if (n == 8720) {
        teachCommand(v);
    } else if (n >= 9200 && n <= 9215) {
        setVariable(n, x);
        if (!m_notConfigured)
            syncEncPosition(n - 9200, n - 9200);
    } else if (n >= 9250 && n <= WheelSecond) {
        handWheelEffect(n, x);
    } else {
        comparedStore(n, x);
    }
}

void ZelCNC::teachCommand(int v)
{
    const int mode = iround(getFVariable(TeachMode));
    if (v == 199) {
        taughtPoints.clear();
        taughtPointsChanged = true;
    } else if (v == 999) {
        generateTeachList();
    } else if (v == 100 && mode == 3) {
        taughtPoints.append(machinePosition());
        taughtPointsChanged = true;
    } else if (v == 100 && mode == 7) {
        ZelXPoint point;
        for (int i = 0; i < 6; ++i)
            point.set(i, getFVariable(8721 + i));
        taughtPoints.append(point);
        qDebug() << "TEACH=CURRENT<<p" << point.x << point.y;
        taughtPointsChanged = true;
    }
}

void ZelCNC::sendWheelValue(unsigned short code, double value)
{
    unsigned short words[5] = {code, 0, 0, 0, 0};
    if (firmwareVersion() >= NewWheelFirmware) {
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i)
            words[1 + i] = quint16(bits >> (16 * i));
    } else {
        // The low 48 bits of the fixed-point value; the fourth word stays 0.
        const quint64 fixed = quint64(fixedPoint24(value));
        for (int i = 0; i < 3; ++i)
            words[1 + i] = quint16(fixed >> (16 * i));
    }
    setZelSlaveVariables(MainBoardSlave, MailboxVariable, 31, words);
}

void ZelCNC::handWheelEffect(int n, double x)
{
    setVariable(n, x);
    if (n == 9250) {
        const int v = iround(x);
        sendExtVariable(337, v);
        qDebug() << "if (addr==GVAR_XWHEEL_MODE)" << v;
        return;
    }
    const bool newFirmware = firmwareVersion() >= NewWheelFirmware;
    if (n == WheelFirst) {
        sendWheelValue(336, x);
        if (!newFirmware)
            return;
        const double divisor = std::fabs(x);
        if (divisor == 0.0)
            qDebug() << "setGVariable: record 338 not sent, 9251 is 0";
        else
            sendWheelValue(338, getFVariable(WheelSecond) / divisor);
        return;
    }
    if (!newFirmware) {
        sendWheelValue(338, x);
        return;
    }
    const double divisor = std::fabs(getFVariable(WheelFirst));
    if (divisor == 0.0)
        qDebug() << "setGVariable: record 338 not sent, 9251 is 0";
    else
        sendWheelValue(338, x / divisor);
}
