// The action executor: what every action number of the key bindings does on a press and on a
// release, with its parameter.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <machine/naction.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelglobals.h>
#include <machine/zelguineighbours.h>
#include <motion/zel_xhc_t.h>

#include <QDebug>
#include <QMetaObject>

#include <cmath>

namespace
{

const int GVarPendantMultiplier = 8356;
const int ResetAndPlayDelayMs = 300;

// Whether the number acts on a press only: a release of it does nothing. The numbers with a
// release of their own (jogs, simulations) and the unknown ones are not press-only.
bool pressOnly(int action)
{
    return (action >= 100 && action <= 117) || (action >= 120 && action <= 133) || action == 235 ||
           action == 236 || action == 356 || action == 357 || (action >= 400 && action <= 403) ||
           (action >= 407 && action <= 422) || (action >= 500 && action <= 505 && action != 502) ||
           (action >= 550 && action <= 552) || action == 651 || (action >= 660 && action <= 665) ||
           (action >= 700 && action <= 702) || action == 860 || action == 861;
}

bool hasText(const QString *parameter)
{
    return parameter && !parameter->isEmpty();
}

// The message suffix of the G-variable actions 800 to 808.
const char *gvariableSuffix(int action)
{
    static const char *const Suffixes[] = {
        " GVARIABLE_SWITCH", " GVARIABLE_TOGGLE", " GVARIABLE_CHANGE",
        " GVARIABLE_CLEAR",  " GVARIABLE_SET",    " GVARIABLE_VSET",
        " GVARIABLE_VSET",   " GVARIABLE_INC",    " GVARIABLE_DEC"};
    return Suffixes[action - NACTION_GVARIABLE_SWITCH];
}

} // namespace

void ZelCNC::runAdvancedConfig()
{
    openAdvancedConfig(true);
}

void ZelCNC::runBasicConfig()
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (!dialogs || !dialogs->runBasicConfig(true))
        qDebug().noquote() << "ZelCNC::runBasicConfig: no basic settings dialog";
}

void ZelCNC::openAdvancedConfig(bool workScreenSize)
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (dialogs && dialogs->runAdvancedConfig(workScreenSize))
        return;
    // Without the settings window its pages are the settings tab's: the tab is shown.
    qDebug().noquote() << "NAction 121: no settings window, the settings tab shown";
    emit showCfg();
}

bool ZelCNC::toggleRegisteredControl(const char *name)
{
    QObject *control = toggleControls.value(QLatin1String(name)).data();
    if (!control)
        return false;
    QMetaObject::invokeMethod(control, "toggle");
    return true;
}

void ZelCNC::applyNAction(int action, bool released, const QString *parameter, bool shifted)
{
    if (released && pressOnly(action))
        return;
    const bool given = hasText(parameter);
    const QString text = parameter ? *parameter : QString();

    if (action >= NACTION_GVARIABLE_SWITCH && action <= NACTION_GVARIABLE_DEC) {
        applyGVariableAction(action, parameter);
        return;
    }

    switch (action) {
    // The job player and the panels.
    case NACTION_PLAYER_PLAY:
        playerPlay();
        return;
    case NACTION_PLAYER_RESET_AND_PLAY:
        if (m_workStatus != 0)
            return;
        resetAndPlayFlag = true;
        resetProgramState(false);
        m_resetAndPlayTimer.start(ResetAndPlayDelayMs);
        return;
    case NACTION_PLAYER_PLAY_BACK:
        goProgram(2);
        return;
    case NACTION_PLAYER_NC_RESET:
        playerNcReset();
        return;
    case NACTION_PLAYER_NC_TIE: {
        if (!given) {
            playerNcTie();
            return;
        }
        bool ok = false;
        const int corner = text.toInt(&ok);
        if (ok && corner >= 1 && corner <= 5)
            playerNcCorner(corner);
        return;
    }
    case NACTION_PLAYER_NC_TIE1:
    case NACTION_PLAYER_NC_TIE2:
    case NACTION_PLAYER_NC_TIE3:
    case NACTION_PLAYER_NC_TIE4:
        playerNcCorner(action - NACTION_PLAYER_NC_TIE1 + 1);
        return;
    case NACTION_PLAYER_SKIP_FORWARD:
        fakeMove(1);
        return;
    case NACTION_PLAYER_SKIP_FORWARD10:
        fakeMove(10);
        return;
    case NACTION_PLAYER_SKIP_BACKWARD:
        fakeMove(-1);
        return;
    case NACTION_PLAYER_SKIP_BACKWARD10:
        fakeMove(-10);
        return;
    case NACTION_PLAYER_BACK_TO_PATH:
        playerBackToPath();
        return;
    case NACTION_PLAYER_PLAY_STEP:
        goProgram(5);
        return;
    case NACTION_PLAYER_PLAY_STEP_BACKWARD:
        goProgram(9);
        return;
    case NACTION_PLAYER_PAUSE:
    case NACTION_PLAYER_STOP:
        playerStop();
        return;
    case NACTION_PLAYER_SIMULATE_FORWARD:
        if (released)
            playerSimulateStop();
        else
            playerSimulateForward();
        return;
    case NACTION_PLAYER_SIMULATE_BACKWARD:
        if (released)
            playerSimulateStop();
        else
            playerSimulateBackward();
        return;
    case NACTION_PLAYER_SIMULATE_STOP:
        playerSimulateStop();
        return;
    case NACTION_ADVANCED_CONFIG:
        openAdvancedConfig(false);
        return;
    case NACTION_SHOW_WIDGET_DIAGNOSE:
        emit showDiag();
        return;
    case NACTION_SHOW_WIDGET_CONFIG:
        emit showCfg();
        return;
    case NACTION_SHOW_WIDGET_EDIT:
        emit showEdit();
        return;
    case NACTION_SHOW_WIDGET_USER:
        if (given)
            emit showUser(text);
        else
            emit showUser();
        return;
    case NACTION_SHOW_WIDGET_WORK:
        emit showWork();
        return;
    case NACTION_SHOW_WIDGET_CENTRING:
        showCentringView();
        return;
    case NACTION_SHOW_WIDGET_ROTATION:
        showRotationView();
        return;
    case NACTION_SHOW_WIDGET_ROTATION_TAB:
        emit showRotation();
        return;
    case NACTION_SHOW_WIDGET_LIB:
        emit showLib();
        return;
    case NACTION_SHOW_WIDGET_LOG:
        emit showLog();
        return;
    case NACTION_SHOW_WIDGET_REPORT:
        emit showReport();
        return;
    case NACTION_SHOW_WIDGET_SUPPORT:
        emit showSupport();
        return;

    // Jogging. X and Y keys steer an open modal popup instead of jogging.
    case NACTION_JOG_0_MINUS:
    case NACTION_JOG_0_PLUS:
    case NACTION_JOG_1_MINUS:
    case NACTION_JOG_1_PLUS: {
        const bool xAxis = action == NACTION_JOG_0_MINUS || action == NACTION_JOG_0_PLUS;
        if (released) {
            if (xAxis)
                xJogStop();
            else
                yJogStop();
            return;
        }
        if (modal()) {
            actionToModal(action, false, false);
            return;
        }
        switch (action) {
        case NACTION_JOG_0_MINUS:
            xminusJogStart();
            break;
        case NACTION_JOG_0_PLUS:
            xplusJogStart();
            break;
        case NACTION_JOG_1_MINUS:
            yminusJogStart();
            break;
        default:
            yplusJogStart();
            break;
        }
        return;
    }
    case NACTION_JOG_0_MINUS_1_MINUS:
        released ? xyJogStop() : xyminusJogStart();
        return;
    case NACTION_JOG_0_MINUS_1_PLUS:
        released ? xyJogStop() : xminusyplusJogStart();
        return;
    case NACTION_JOG_0_PLUS_1_MINUS:
        released ? xyJogStop() : xplusyminusJogStart();
        return;
    case NACTION_JOG_0_PLUS_1_PLUS:
        released ? xyJogStop() : xyplusJogStart();
        return;
    case NACTION_JOG_2_PLUS:
        released ? zJogStop() : zplusJogStart();
        return;
    case NACTION_JOG_2_MINUS:
        released ? zJogStop() : zminusJogStart();
        return;
    case NACTION_JOG_3_PLUS:
        released ? aJogStop() : aplusJogStart();
        return;
    case NACTION_JOG_3_MINUS:
        released ? aJogStop() : aminusJogStart();
        return;
    case NACTION_JOG_4_PLUS:
        released ? bJogStop() : bplusJogStart();
        return;
    case NACTION_JOG_4_MINUS:
        released ? bJogStop() : bminusJogStart();
        return;
    case NACTION_JOG_5_PLUS:
        released ? cJogStop() : cplusJogStart();
        return;
    case NACTION_JOG_5_MINUS:
        released ? cJogStop() : cminusJogStart();
        return;
    case NACTION_JOG_6_PLUS:
        released ? uJogStop() : uplusJogStart();
        return;
    case NACTION_JOG_6_MINUS:
        released ? uJogStop() : uminusJogStart();
        return;
    case NACTION_JOG_7_PLUS:
        released ? vJogStop() : vplusJogStart();
        return;
    case NACTION_JOG_7_MINUS:
        released ? vJogStop() : vminusJogStart();
        return;
    case NACTION_JOG_0_STOP:
        xJogStop();
        return;
    case NACTION_JOG_1_STOP:
        yJogStop();
        return;
    case NACTION_JOG_2_STOP:
        zJogStop();
        return;
    case NACTION_JOG_3_STOP:
        aJogStop();
        return;
    case NACTION_JOG_4_STOP:
        bJogStop();
        return;
    case NACTION_JOG_5_STOP:
        cJogStop();
        return;
    case NACTION_JOG_6_STOP:
        uJogStop();
        return;
    case NACTION_JOG_7_STOP:
        vJogStop();
        return;
    case NACTION_JOG_STOP:
        xyJogStop();
        zJogStop();
        aJogStop();
        bJogStop();
        cJogStop();
        uJogStop();
        vJogStop();
        return;
    case NACTION_JOG_SHIFT_SET:
    case NACTION_JOG_SHIFT_CLEAR:
    case NACTION_JOG_SHIFT_TOGGLE:
        setJogModifier(jogShiftMode, GVarShiftIndicator, action - NACTION_JOG_SHIFT_SET, released);
        return;
    case NACTION_JOG_CTRL_SET:
    case NACTION_JOG_CTRL_CLEAR:
        setJogModifier(jogCtrlMode, GVarCtrlIndicator, action - NACTION_JOG_CTRL_SET, released);
        return;
    case NACTION_JOG_CTRL_TOGGLE:
        setJogModifier(jogCtrlMode, GVarCtrlIndicator, 4, released);
        return;
    case NACTION_JOG_OVERRIDE_INC:
        jogOverSpeedInc();
        return;
    case NACTION_JOG_OVERRIDE_DEC:
        jogOverSpeedDec();
        return;
    case NACTION_JOGLOCK_0_PLUS:
        xJogLockedStart(1);
        return;
    case NACTION_JOGLOCK_0_MINUS:
        xJogLockedStart(-1);
        return;
    case NACTION_JOGLOCK_1_PLUS:
        yJogLockedStart(1);
        return;
    case NACTION_JOGLOCK_1_MINUS:
        yJogLockedStart(-1);
        return;
    case NACTION_JOGUNLOCK_0:
        xJogLockedStop();
        return;
    case NACTION_JOGUNLOCK_1:
        yJogLockedStop();
        return;

    case NACTION_MDI_PLAY:
        mdiPlay();
        return;
    case NACTION_MDI_OPEN:
        mdiPlay2();
        return;
    case NACTION_PENDANT_PLAY:
        showPendant();
        return;

    // The work screen's switches: a registered one is toggled through its own slot only.
    case NACTION_TOGGLE_COORDINATES:
        toggleRegisteredControl("coordinates");
        return;
    case NACTION_TOGGLE_JOG_ENABLE:
        toggleRegisteredControl("jog-enable");
        return;
    case NACTION_TOGGLE_JOG_MODE:
        // The switch's own connection changes the mode; changing it here as well would undo it.
        if (!toggleRegisteredControl("jog-mode"))
            toggleButtonJogMode();
        return;
    case NACTION_TOGGLE_SOFT_LIMITS:
        if (!toggleRegisteredControl("soft-limits"))
            toggleButtonSoftLimits();
        return;
    case NACTION_TOGGLE_MIST:
        if (!toggleRegisteredControl("mist"))
            toggleButtonMist();
        return;
    case NACTION_TOGGLE_FLOOD:
        qDebug().noquote() << "case NACTION_TOGGLE_FLOOD:";
        if (!toggleRegisteredControl("flood"))
            toggleButtonFlood();
        return;
    case NACTION_TOGGLE_SPINDLE:
        if (!toggleRegisteredControl("spindle"))
            toggleButtonSpindle();
        return;
    case NACTION_TOGGLE_SPINDLE_CCW:
        qDebug().noquote() << "case NACTION_TOGGLE_SPINDLE_CCW:"
                           << toggleControls.value(QStringLiteral("ccw-spindle")).data();
        if (!toggleRegisteredControl("ccw-spindle"))
            toggleButtonCCWSpindle();
        return;

    // The pendants.
    case NACTION_PENDANT_WHEEL_INC:
        pendantChangeWheel(1);
        return;
    case NACTION_PENDANT_WHEEL_DEC:
        pendantChangeWheel(-1);
        return;
    case NACTION_PENDANT_MUL_INC:
        qDebug().noquote() << "case NACTION_PENDANT_MUL_INC:";
        if (const int mul = ::xhc.step_mul.load(); mul == 1 || mul == 10 || mul == 100)
            ::xhc.step_mul.store(mul * 10);
        return;
    case NACTION_PENDANT_MUL_DEC:
        qDebug().noquote() << "case NACTION_PENDANT_MUL_DEC:";
        if (const int mul = ::xhc.step_mul.load(); mul == 10 || mul == 100 || mul == 1000)
            ::xhc.step_mul.store(mul / 10);
        return;
    case NACTION_PENDANT_AXIS_LOOP:
        qDebug().noquote() << "case NACTION_PENDANT_AXIS_LOOP:" << released << text;
        return;
    case NACTION_PENDANT_AXIS_X:
    case NACTION_PENDANT_AXIS_Y:
    case NACTION_PENDANT_AXIS_Z:
    case NACTION_PENDANT_AXIS_A:
    case NACTION_PENDANT_AXIS_B:
    case NACTION_PENDANT_AXIS_C:
    case NACTION_PENDANT_AXIS_U:
    case NACTION_PENDANT_AXIS_V:
        pendantChangeAxis(action - NACTION_PENDANT_AXIS_X + 1);
        return;
    case NACTION_PENDANT_AXIS_OFF:
        pendantChangeAxis(0);
        return;
    case NACTION_PENDANT_MUL_0:
    case NACTION_PENDANT_MUL_1:
    case NACTION_PENDANT_MUL_2:
    case NACTION_PENDANT_MUL_3: {
        static const double Steps[] = {0.001, 0.01, 0.1, 1.0};
        const int index = action - NACTION_PENDANT_MUL_0;
        ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
        if (dialogs && PendantWidget && dialogs->pendantVisible(PendantWidget))
            dialogs->changePendantMul(PendantWidget, index);
        updateHardPendantStep(Steps[index]);
        return;
    }
    case NACTION_PENDANT_MUL_LOOP:
        pendantMultiplierLoop(parameter);
        return;
    case NACTION_PENDANT_WORK_COORDINATE_SET_HALF:
        pendantWorkCoordinateSet(1);
        return;
    case NACTION_PENDANT_WORK_COORDINATE_RESET:
        pendantWorkCoordinateSet(0);
        return;

    // Spindle speed and feed override.
    case NACTION_SPEED_SPINDLE_INC:
        spindleSpeedChange(1.0);
        return;
    case NACTION_SPEED_SPINDLE_DEC:
        spindleSpeedChange(-1.0);
        return;
    case NACTION_SPEED_OVERRIDE_INC:
        motionOverSpeedInc();
        return;
    case NACTION_SPEED_OVERRIDE_DEC:
        motionOverSpeedDec();
        return;
    case NACTION_SPEED_OVERRIDE_SET: {
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (parameter && ok)
            setMotionOverspeed2(value);
        return;
    }

    // Job files.
    case NACTION_FILE_OPEN:
        openFile();
        return;
    case NACTION_FILE_OPEN_DXF:
        openDxfFile();
        return;
    case NACTION_FILE_LOAD:
        if (given)
            loadJobFile(text, true, false, false);
        return;

    // Keys for the popups and the focused editors.
    case NACTION_KEY_SPACE:
    case NACTION_KEY_UP:
    case NACTION_KEY_DOWN:
    case NACTION_KEY_LEFT:
    case NACTION_KEY_RIGHT:
    case NACTION_KEY_ESCAPE:
    case NACTION_KEY_ENTER:
    case NACTION_KEY_0:
    case NACTION_KEY_1:
    case NACTION_KEY_2:
    case NACTION_KEY_3:
    case NACTION_KEY_4:
    case NACTION_KEY_5:
    case NACTION_KEY_6:
    case NACTION_KEY_7:
    case NACTION_KEY_8:
    case NACTION_KEY_9:
    case NACTION_KEY_DOT:
    case NACTION_KEY_DELETE:
    case NACTION_KEY_BACKSPACE:
        actionToModal(action, released, false);
        return;
    case NACTION_KEY_SHIFT_PRESS:
    case NACTION_KEY_SHIFT_RELEASE: {
        const bool up = action == NACTION_KEY_SHIFT_RELEASE;
        qDebug().noquote() << (up ? "(111)??sendZelKey(action,false,parameter);"
                                  : "(000)??sendZelKey(action,false,parameter);")
                           << shifted << zelkey_shift << action << text;
        QString copy = text;
        sendZelKey(action, up, parameter ? &copy : nullptr);
        return;
    }
    case NACTION_XKEY_PRESS:
    case NACTION_XKEY_RELEASE:
        if (zelkey_shift == shifted) {
            QString copy = text;
            sendZelKey(action, action == NACTION_XKEY_RELEASE, parameter ? &copy : nullptr);
        }
        return;

    // Number pad prompts, PLC procedures and direct G-code.
    case NACTION_RUN_NUMPAD:
        if (!given)
            return;
        if (text.startsWith(QLatin1String("direct-run:")) ||
            text.startsWith(QLatin1String("direct-plc:")) ||
            text.startsWith(QLatin1String("cnc-gvariable-")))
            numpadBox(text);
        else
            qDebug().noquote() << ">>>NACTION-RUN-NUMPAD:" << text;
        return;
    case NACTION_RUN_PLC: {
        qDebug().noquote() << "case NACTION_RUN_PLC:" << text;
        if (!given) {
            qDebug().noquote() << "Can't run PLC, parameter is empty";
            return;
        }
        const QStringList parts = text.split(QLatin1Char('/'));
        if (parts.size() == 2)
            directPLC(parts.at(0), parts.at(1), true);
        else
            directPLC(parts.at(0), 0, true);
        return;
    }
    case NACTION_RUN_SOFT_PLC:
        if (given)
            runSoftPLCText(text);
        else
            qDebug().noquote() << "(2)Can't run PLC, parameter is empty";
        return;
    case NACTION_RUN_SOFT_PLC_CONFIRM: {
        if (!given)
            return;
        const QStringList parts = text.split(QLatin1Char('$'));
        if (parts.size() == 2)
            confirmSoftPLC(parts.at(0), parts.at(1));
        else
            confirmSoftPLC(QString(), text);
        return;
    }
    case NACTION_RUN_GCODES: {
        if (!given)
            return;
        QStringList lines = text.split(QLatin1Char(';'));
        directRun(&lines);
        return;
    }
    case NACTION_RUN_GCODES_CONFIRM: {
        if (!given)
            return;
        qDebug().noquote() << "NACTION_RUN_GCODES_CONFIRM:" << text;
        const QStringList parts = text.split(QLatin1Char('$'));
        QString question;
        QStringList lines;
        if (parts.size() == 2) {
            question = parts.at(0);
            lines = parts.at(1).split(QLatin1Char(';'));
        } else {
            lines = text.split(QLatin1Char(';'));
        }
        confirmDirectRun(question, lines);
        qDebug().noquote() << "msg=" << question << lines;
        return;
    }

    // Parking, work coordinates, direct outputs, nested actions, files and views.
    case NACTION_PARKING_SAVE: {
        QString prompt =
            tr("Save Current Position as Parking (macro M301). Enter Parking # (0..9)");
        QStringList lines{QStringLiteral("direct-run"),
                          QStringLiteral("#100=%v;G10L80P7210Q%v;M301")};
        numpadBox(prompt, lines);
        return;
    }
    case NACTION_PARKING_MOVE_TO: {
        qDebug().noquote() << "NACTION_PARKING_MOVE_TO:" << text;
        if (!given) {
            QString prompt = tr("Move to Parking Position (macro M300). Enter Parking # (0..9)");
            QStringList lines{QStringLiteral("direct-run"),
                              QStringLiteral("#100=%v;G10L80P7210Q%v;M300")};
            numpadBox(prompt, lines);
            return;
        }
        bool ok = false;
        const int n = text.toInt(&ok, 10);
        if (!ok || n < 1 || n > 10)
            return;
        QString question =
            QStringLiteral("Send machine to Parking Position #%1. Are you sure?").arg(n);
        QStringList lines{QStringLiteral("#7990=%1").arg(n), QStringLiteral("M305")};
        confirmDirectRun(question, lines);
        return;
    }
    case NACTION_WORK_COORDINATE_SET:
    case NACTION_WORK_COORDINATE_RESET: {
        if (selectedAxis < 0 || selectedAxis > 8)
            return;
        const QString letter = QString(QLatin1Char(AxisLetters[selectedAxis]));
        if (action == NACTION_WORK_COORDINATE_SET) {
            QString prompt = tr("Set Work Coordinate ") + letter;
            const QString line = QStringLiteral("G92 ") + letter + QStringLiteral("%v");
            QStringList lines{QStringLiteral("direct-run"), line, line};
            numpadBox(prompt, lines);
        } else {
            QStringList lines{QStringLiteral("G92 ") + letter + QStringLiteral("0")};
            directRun(&lines);
        }
        return;
    }
    case NACTION_HW_DIRECT_BINARY_SET:
    case NACTION_HW_DIRECT_BINARY_CLEAR: {
        bool ok = false;
        const int output = text.toInt(&ok, 0);
        if (given && ok)
            hwDirectBit(action == NACTION_HW_DIRECT_BINARY_SET, output);
        return;
    }
    case NACTION_HW_DIRECT_PWM:
    case NACTION_HW_DIRECT_DAC: {
        if (!given)
            return;
        const QStringList parts = text.split(QLatin1Char('/'));
        if (parts.size() != 2)
            return;
        bool okChannel = false;
        bool okValue = false;
        const int channel = parts.at(0).toInt(&okChannel, 0);
        const int value = parts.at(1).toInt(&okValue, 0);
        if (!okChannel || !okValue)
            return;
        if (action == NACTION_HW_DIRECT_PWM)
            hwDirectPWM(unsigned(channel), value);
        else
            hwDirectDAC(unsigned(channel), value);
        return;
    }
    case NACTION_CNC_ACTION:
        if (given)
            applyAction(text, 0, nullptr, false);
        else
            kmessage(tr("Error:No Parameter for") + QStringLiteral(" CNC_ACTION"), 1);
        return;
    case NACTION_FILE_REFRESH:
        refreshJob();
        return;
    case NACTION_FILE_CLEAR:
        closeFile();
        return;
    case NACTION_VIEW_ZOOM_IN:
        viewZoomIn();
        return;
    case NACTION_VIEW_ZOOM_OUT:
        viewZoomOut();
        return;
    case NACTION_VIEW_FIT:
        fitToView();
        return;
    case NACTION_TOGGLE_VIRTUAL_KEYBOARD:
        toggleVKeyboard();
        return;

    // Named screen panels.
    case NACTION_ZELWIDGET_SHOW:
        qDebug().noquote() << "case NACTION_ZELWIDGET_SHOW:";
        if (given)
            showZelWidget(text, nullptr);
        return;
    case NACTION_ZELWIDGET_HIDE:
        if (given)
            hideZelWidget(text, nullptr);
        return;
    case NACTION_ZELWIDGET_TOGGLE:
        if (given)
            toggleZelWidget(text, nullptr);
        return;

    // Manual cuts and the cutting-ignore mode.
    case NACTION_MANUAL_STRAIGHT_CUT: {
        qDebug().noquote() << "case NACTION_MANUAL_STRAIGHT_CUT:" << text;
        bool ok = false;
        const int index = text.toInt(&ok, 10);
        if (ok)
            manualCut(index);
        return;
    }
    case NACTION_MANUAL_STRAIGHT_CUT0:
        qDebug().noquote() << "case NACTION_MANUAL_STRAIGHT_CUT0:";
        manualCut(0);
        return;
    case NACTION_MANUAL_STRAIGHT_CUT1:
    case NACTION_MANUAL_STRAIGHT_CUT2:
    case NACTION_MANUAL_STRAIGHT_CUT3:
        manualCut(action - NACTION_MANUAL_STRAIGHT_CUT0);
        return;
    case NACTION_CNC_MODE_CUTTING_TOGGLE:
        modeCuttingToggle();
        return;
    case NACTION_JOG_OVERRIDE:
        if (given) {
            QString copy = text;
            jogOverSpeed(&copy);
        }
        return;

    // Numbers without effect, on press and on release.
    case NACTION_TOGGLE_CV_MODE:
    case NACTION_PENDANT_AXIS_INC:
    case NACTION_PENDANT_AXIS_DEC:
    case NACTION_FILE_OPEN_XHC:
    case NACTION_WORK_COORDINATE_HALF:
        return;
    default:
        if (action >= NACTION_PPJOG_STOP && action <= NACTION_PPJOG_0_MINUS_1_PLUS)
            return;
        qDebug().noquote() << "Unknown NAction:" << action;
        return;
    }
}

void ZelCNC::runSoftPLCText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() == 2) {
        bool ok = false;
        const int value = parts.at(1).toInt(&ok, 10);
        if (ok)
            startSoftPLC(parts.at(0), value);
        else
            startSoftPLC(parts.at(0));
    } else if (!parts.at(0).isEmpty()) {
        startSoftPLC(parts.at(0));
    }
}

// A jog modifier (Shift or Ctrl) on (change 0), off (1) or inverted (4) on press and kept on
// release; its mirror is written from it and held jog keys take the new speed.
void ZelCNC::setJogModifier(bool &modifier, int mirror, int change, bool released)
{
    if (change == 0 || change == 1)
        modifier = change == 0;
    else if (!released)
        modifier = !modifier;
    setVariable(mirror, modifier ? 1.0 : 0.0);
    repeatJogHotKey();
}

void ZelCNC::applyGVariableAction(int action, const QString *parameter)
{
    const QString suffix = QLatin1String(gvariableSuffix(action));
    if (!hasText(parameter)) {
        kmessage(tr("Error:No Parameter for") + suffix, 1);
        return;
    }
    const QString &text = *parameter;
    const auto wrong = [&]() { kmessage(tr("Error:Wrong Parameter for") + suffix, 1); };

    // The actions that take "number/value".
    if (action == NACTION_GVARIABLE_SWITCH || action == NACTION_GVARIABLE_CHANGE ||
        action == NACTION_GVARIABLE_VSET || action == NACTION_GVARIABLE_VBOX) {
        if (action == NACTION_GVARIABLE_VBOX)
            qDebug().noquote() << "case NACTION_GVARIABLE_VBOX:" << text;
        const QStringList parts = text.split(QLatin1Char('/'));
        if (parts.size() != 2)
            return;
        bool ok = false;
        const int n = parts.at(0).toInt(&ok, 10);
        if (!ok) {
            wrong();
            return;
        }
        if (action == NACTION_GVARIABLE_SWITCH) {
            QVector<double> values;
            for (const QString &entry : parts.at(1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                bool converts = false;
                const double v = entry.toDouble(&converts);
                if (converts)
                    values << v;
            }
            if (values.isEmpty())
                return;
            const double current = getFVariable(n);
            double next = values.first();
            for (int i = 0; i < values.size(); ++i) {
                if (std::fabs(values.at(i) - current) <= 1e-6) {
                    next = values.at((i + 1) % values.size());
                    break;
                }
            }
            setGVariable(n, next);
            return;
        }
        bool converts = false;
        const double value = parts.at(1).toDouble(&converts);
        if (!converts) {
            wrong();
            return;
        }
        setGVariable(n, action == NACTION_GVARIABLE_CHANGE ? getFVariable(n) + value : value);
        return;
    }

    bool ok = false;
    const int n = text.toInt(&ok, 10);
    switch (action) {
    case NACTION_GVARIABLE_TOGGLE:
        if (ok)
            setGVariable(n, getIVariable(n) ^ 1);
        else
            wrong();
        return;
    case NACTION_GVARIABLE_CLEAR:
        if (ok)
            setGVariable(n, 0);
        else
            wrong();
        return;
    case NACTION_GVARIABLE_SET:
        if (ok)
            setGVariable(n, 1);
        else
            wrong();
        qDebug().noquote() << "case NACTION_GVARIABLE_SET:Parameter" << text;
        return;
    default: { // 807 and 808
        if (!ok) {
            qDebug().noquote() << "case NACTION_GVARIABLE_INC:" << text;
            wrong();
            return;
        }
        const double step = (n >= 1 && n <= 15999) ? double(variableStep(n)) : 1.0;
        setGVariable(n, getFVariable(n) + (action == NACTION_GVARIABLE_INC ? step : -step));
        return;
    }
    }
}

void ZelCNC::pendantMultiplierLoop(const QString *parameter)
{
    qDebug().noquote() << "case NACTION_PENDANT_MUL_LOOP:" << (parameter ? *parameter : QString());
    if (ZelPendant *wheel = pendantHard(0))
        wheel->loopMul();
    if (hasText(parameter)) {
        const QStringList parts = parameter->split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (!parts.isEmpty()) {
            QVector<int> values;
            for (const QString &part : parts) {
                bool ok = false;
                const int v = part.toInt(&ok);
                if (ok)
                    values << v;
            }
            qDebug().noquote() << "MUL_LOOP::" << parts;
            qDebug().noquote() << ">>>MUL_LOOP::" << values;
            if (values.isEmpty())
                return;
            const int at = qMax(0, values.indexOf(::xhc.step_mul.load()));
            const int chosen = values.at((at + 1) % values.size());
            ::xhc.step_mul.store(chosen);
            setGVariable(GVarPendantMultiplier, chosen);
            return;
        }
    }
    stepWirelessMultiplier();
}

void ZelCNC::stepWirelessMultiplier()
{
    switch (::xhc.step_mul.load()) {
    case 1:
        ::xhc.step_mul.store(10);
        break;
    case 10:
        ::xhc.step_mul.store(100);
        break;
    case 100:
        ::xhc.step_mul.store(1000);
        break;
    default:
        ::xhc.step_mul.store(1);
        break;
    }
}
